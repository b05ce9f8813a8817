/*
 * Wraps a SafeFile: open makes a fresh file or continues an existing one, and text writes turn
 * each "\n" into CR LF by writing the pieces between newlines separately. writeTextFile opens,
 * writes and commits in one step.
 */
#include "libs/text/OutputFile.h"

namespace velarun {

bool OutputFile::open(const std::string& path, Mode mode, Existing existing) {
    mode_ = mode;
    return existing == Existing::Continue ? file_.openToContinue(path) : file_.open(path);
}

bool OutputFile::write(std::string_view text) {
    if (mode_ == Mode::Binary) return file_.write(text);
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        if (!file_.write(text.substr(0, newline))) return false;
        if (newline == std::string_view::npos) break;
        if (!file_.write("\r\n")) return false;
        text.remove_prefix(newline + 1);
    }
    // Also reached for empty text, which writes nothing; success then depends only on whether the
    // file is open.
    return file_.isOpen();
}

bool OutputFile::write(std::span<const std::uint8_t> bytes) { return file_.write(bytes); }

bool OutputFile::writeLine(std::string_view text) { return write(text) && file_.write("\r\n"); }

bool writeTextFile(const std::string& path, std::string_view text, int* error) {
    OutputFile file;
    const bool written = file.open(path, OutputFile::Mode::Text) && file.write(text) && file.commit();
    if (error != nullptr) *error = file.error();
    return written;
}

}  // namespace velarun
