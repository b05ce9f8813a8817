#include "libs/text/OutputFile.h"

namespace velarun {

OutputFile::~OutputFile() { close(); }

bool OutputFile::open(const std::string& path, Mode mode, Existing existing) {
    close();
    file_ = std::fopen(path.c_str(), existing == Existing::Continue ? "ab" : "wb");
    mode_ = mode;
    return file_ != nullptr;
}

bool OutputFile::write(std::string_view text) {
    if (file_ == nullptr) return false;
    if (mode_ == Mode::Binary) return std::fwrite(text.data(), 1, text.size(), file_) == text.size();
    bool ok = true;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::string_view piece = text.substr(0, newline);
        ok = std::fwrite(piece.data(), 1, piece.size(), file_) == piece.size() && ok;
        if (newline == std::string_view::npos) break;
        ok = writeLineEnd() && ok;
        text.remove_prefix(newline + 1);
    }
    return ok;
}

bool OutputFile::write(std::span<const std::uint8_t> bytes) {
    return file_ != nullptr && (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size());
}

bool OutputFile::writeLine(std::string_view text) {
    const bool written = write(text);
    return file_ != nullptr && writeLineEnd() && written;
}

bool OutputFile::writeLineEnd() { return std::fwrite("\r\n", 1, 2, file_) == 2; }

bool OutputFile::flush() { return file_ != nullptr && std::fflush(file_) == 0; }

bool OutputFile::close() {
    if (file_ == nullptr) return true;
    const bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    return ok;
}

bool writeTextFile(const std::string& path, std::string_view text) {
    OutputFile file;
    if (!file.open(path, OutputFile::Mode::Text)) return false;
    const bool written = file.write(text);
    return file.close() && written;
}

}  // namespace velarun
