#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "libs/input/InputFile.h"
#include "velarun/load/LoadContext.h"
#include "velarun/load/RecordReader.h"
#include "velarun/model/Session.h"
#include "velarun/model/SourceFormat.h"
#include "velarun/platform/UserInterface.h"

namespace velarun {

// How the loader reads the files of a format.
enum class ReaderKind {
    // A RecordReader fills the loader's workspace fix by fix.
    Records,
    // Reads the whole opened file and writes its points and segments itself.
    Document,
    // Reads a whole log into the session in place of the track-file loop; only as the first
    // file of a load, and only that file.
    WholeLog,
};

using RecordReaderMaker = std::unique_ptr<RecordReader> (*)();
// False when the file could not be read; the loader then shows the row's failure message and
// gives up the load.
using DocumentReader = bool (*)(InputFile& file, const std::string& path, LoadContext& ctx);
using WholeLogLoader = bool (*)(const std::string& path, Session& session, UserInterface& ui);
// Point capacity to start with when this format is the first file (0: the default); asked only
// of regular files, as it reads the file once more.
using CapacityHint = std::int64_t (*)(const std::string& path);

inline constexpr std::size_t kMaxExtensions = 2;

// One format the program reads: how files of it are recognised and read, and what
// `velarun-cli formats` says about it.
struct ReaderRow {
    // Stored for every file read in this format; a whole log has none.
    std::optional<SourceFormat> code;
    // Lower case, without the dot, in the order they are listed; unused slots are empty.
    std::array<std::string_view, kMaxExtensions> extensions{};
    const char* name = "";
    ReaderKind kind = ReaderKind::Records;
    RecordReaderMaker makeRecordReader = nullptr;
    DocumentReader readDocument = nullptr;
    const char* failureMessage = nullptr;
    WholeLogLoader loadWholeLog = nullptr;
    // Opened in binary mode; every other format is read as text lines.
    bool binary = false;
    // Whether the reader only reads forward, so that a pipe or a device can be read as a
    // stream; the others need a regular file.
    bool streams = true;
    CapacityHint initialCapacity = nullptr;
    // What its files carry beyond positions and times.
    bool deviceSpeeds = false;
    bool speedErrors = false;
    bool satellites = false;
};

// Every format this build reads, by format code, then the logs read as a whole.
std::span<const ReaderRow> readerTable();

// The row of an extension (without the dot) compared whole and without case, a whole log
// included: how the first file of a load is recognised. Null when none.
const ReaderRow* readerForWholeExtension(std::string_view extension);

// The track format whose extension begins `extension`, without case, so that "gpx2" still
// reads as GPX: how the reading loop recognises each file. Null when none; never a whole log.
const ReaderRow* trackReaderForExtensionPrefix(std::string_view extension);

// The row's extensions in listing order.
std::vector<std::string_view> extensionsOf(const ReaderRow& row);

}  // namespace velarun
