#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace velarun {

// A file the program writes. In text mode every "\n" becomes CR LF in the file, as the files
// are read by programs that expect it; binary mode writes the bytes as they are.
class OutputFile {
public:
    enum class Mode { Text, Binary };

    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool open(const std::string& path, Mode mode);
    bool isOpen() const { return file_ != nullptr; }
    // False when not everything could be written.
    bool write(std::string_view text);
    bool write(std::span<const std::uint8_t> bytes);
    // False when buffered output could not be written.
    bool close();

private:
    std::FILE* file_ = nullptr;
    Mode mode_ = Mode::Text;
};

// Writes a whole text file (CR LF line ends); false when it cannot be opened or written.
bool writeTextFile(const std::string& path, std::string_view text);

}  // namespace velarun
