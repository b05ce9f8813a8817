# Fuzz targets of the readers that share one source: fuzz_<name> reads its input as a file
# with the extension it stands for; fuzz_<name>_seeds writes small valid files of the format
# as its starting corpus. The Magellan log is read in place of the track formats (LoadFiles).
foreach(pair sbn:sbn sbp:sbp bin:bin ubx:ubx ubz:ubz oao:oao tk1:tk1 tk2:tk2 gpy:gpy rnx:rnx pos:pos magellan:log)
  string(REPLACE ":" ";" parts ${pair})
  list(GET parts 0 name)
  list(GET parts 1 extension)
  velarun_add_fuzzer(${name} load_fuzz.cpp)
  target_compile_definitions(fuzz_${name} PRIVATE VELARUN_FUZZ_EXTENSION="${extension}")
  velarun_add_fuzz_seeds(${name} load_seeds.cpp)
  target_compile_definitions(fuzz_${name}_seeds PRIVATE VELARUN_FUZZ_EXTENSION="${extension}")
endforeach()
target_compile_definitions(fuzz_magellan PRIVATE VELARUN_FUZZ_ALTERNATE_LOADER)
