#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace velarun {

// A file the programs write. Text files end their lines with CR LF, as the programs that read
// them expect: in text mode every "\n" becomes CR LF; binary mode writes the bytes as they are.
class OutputFile {
public:
    enum class Mode { Text, Binary };
    // What becomes of a file that exists already.
    enum class Existing { Replace, Continue };

    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool open(const std::string& path, Mode mode, Existing existing = Existing::Replace);
    bool isOpen() const { return file_ != nullptr; }
    // False when not everything could be written.
    bool write(std::string_view text);
    bool write(std::span<const std::uint8_t> bytes);
    // Writes the text and a CR LF line end.
    bool writeLine(std::string_view text);
    // Both false when buffered output could not be written.
    bool flush();
    bool close();

private:
    bool writeLineEnd();

    std::FILE* file_ = nullptr;
    Mode mode_ = Mode::Text;
};

// Writes a whole text file (CR LF line ends); false when it cannot be opened or written.
bool writeTextFile(const std::string& path, std::string_view text);

}  // namespace velarun
