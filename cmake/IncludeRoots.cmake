# Include roots: a library sees only its own folders and those of the libraries it links.
#
# Sources include by path from the top of the tree ("velarun/model/Session.h"). Giving every target
# the top of the tree would let any layer include any other, so each target gets a folder of its
# own in the build tree made of symbolic links to just its source folders. A target then finds the
# headers of its own folders and, through its PUBLIC links, those of the layers below it; an
# include of a layer above it is a missing file and the build fails.

# velarun_include_root(target folder...): folders are paths below the top of the source tree.
function(velarun_include_root target)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  foreach(folder IN LISTS ARGN)
    if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder})
      message(FATAL_ERROR "include root of ${target}: no folder ${folder}")
    endif()
    set(link ${root}/${folder})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${link})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# velarun_layer(name FOLDERS folder... LINKS library...): the static library velarun_<name> built
# from every .cpp under the folders, with those folders as its include root, linking the layers
# (and outside libraries) below it.
function(velarun_layer name)
  cmake_parse_arguments(LAYER "" "" "FOLDERS;LINKS" ${ARGN})
  set(sources)
  foreach(folder IN LISTS LAYER_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(velarun_${name} STATIC ${sources})
  velarun_include_root(velarun_${name} ${LAYER_FOLDERS})
  target_link_libraries(velarun_${name} PUBLIC ${LAYER_LINKS})
endfunction()
