#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "libs/files/SafeFile.h"

namespace velarun {

// A file the programs write. A replaced file is written whole or not at all: it takes the place
// of an existing file only when commit() succeeds, and a file dropped unfinished leaves the old
// one as it was. A continued file (a recording) grows at its end. Text files end their lines with
// CR LF, as the programs that read them expect: in text mode every "\n" becomes CR LF; binary
// mode writes the bytes as they are.
class OutputFile {
public:
    enum class Mode { Text, Binary };
    // What becomes of a file that exists already.
    enum class Existing { Replace, Continue };

    bool open(const std::string& path, Mode mode, Existing existing = Existing::Replace);
    bool isOpen() const { return file_.isOpen(); }
    // False when not everything could be written.
    bool write(std::string_view text);
    bool write(std::span<const std::uint8_t> bytes);
    // Writes the text and a CR LF line end.
    bool writeLine(std::string_view text);
    // Hands the buffered bytes to the system; false when anything could not be written.
    bool flush() { return file_.flush(); }
    // Puts the file in place (a continued file is closed); false when anything could not be
    // written.
    bool commit() { return file_.commit(); }
    // The errno of the first failure, 0 when none.
    int error() const { return file_.error(); }

private:
    files::SafeFile file_;
    Mode mode_ = Mode::Text;
};

// Writes a whole text file (CR LF line ends); false (with the errno in `error` when given) when
// it cannot be opened or written, and an existing file of that name then stays.
bool writeTextFile(const std::string& path, std::string_view text, int* error = nullptr);

}  // namespace velarun
