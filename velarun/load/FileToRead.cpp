/*
 * Pairs each path, in order, with the reader its extension selects: the first path is looked up by
 * its whole extension, every later path by extension prefix among track readers.
 */
#include "velarun/load/FileToRead.h"

#include "velarun/model/SourceFormat.h"

namespace velarun {

std::vector<FileToRead> filesToRead(const std::vector<std::string>& paths) {
    std::vector<FileToRead> files;
    files.reserve(paths.size());
    for (const std::string& path : paths) {
        const std::string_view extension = extensionOf(path);
        const ReaderRow* reader =
            files.empty() ? readerForWholeExtension(extension) : trackReaderForExtensionPrefix(extension);
        files.push_back({path, reader});
    }
    return files;
}

}  // namespace velarun
