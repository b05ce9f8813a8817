#pragma once

#include <string>
#include <vector>

#include "velarun/load/ReaderTable.h"

namespace velarun {

// One file of a load and the reader its name selects, worked out once and carried to the
// reading loop.
struct FileToRead {
    std::string path;
    const ReaderRow* reader = nullptr;  // null when its extension selects none
};

// The files of a load with their readers: the first file by its whole extension (a whole log
// included), every later one by the leading characters of its extension, as the reading loop
// has always recognised them.
std::vector<FileToRead> filesToRead(const std::vector<std::string>& paths);

}  // namespace velarun
