#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "libs/input/InputFile.h"
#include "velarun/load/LoadContext.h"
#include "velarun/model/SourceFormat.h"

namespace velarun {

// A reader that delivers one fix at a time: it fills ctx.fix and calls ctx.commitFix() (or
// writes the record and calls ctx.commitDirectRecord()). It stops at the end of the file,
// on a fatal framing error of its format, or when ctx.stopReading is set. A fresh reader is
// made for every file, so no state leaks from one file into the next.
class RecordReader {
public:
    virtual ~RecordReader() = default;
    virtual void read(InputFile& file, LoadContext& ctx) = 0;
};

// How the loader reads one format.
struct FormatReader {
    // Record-oriented formats.
    std::unique_ptr<RecordReader> (*makeRecordReader)() = nullptr;
    // Formats parsed as a whole document from the opened file, which write their points
    // themselves. False when the file could not be read; the loader then shows
    // `failureMessage` and gives up the load.
    bool (*readDocument)(InputFile& file, const std::string& path, LoadContext& ctx) = nullptr;
    const char* failureMessage = nullptr;
    // Point capacity to start with when this format is the first file (0: the default); asked
    // only of regular files, as it reads the file once more.
    std::int64_t (*initialCapacity)(const std::string& path) = nullptr;
    // Whether the reader only reads forward, so that a pipe or a device can be read as a
    // stream; the others need a regular file.
    bool streams = true;
};

// The reader of a format; nullptr when this build has none for it.
const FormatReader* readerFor(SourceFormat format);

// Reads a whole log of a format outside the list of track formats (".log" files) into an
// empty session in place of the usual pipeline; nullptr when this build has none.
using AlternateLoader = bool (*)(const std::string& path, Session& session, UserInterface& ui);
AlternateLoader alternateLoaderFor(const std::string& extension);

}  // namespace velarun
