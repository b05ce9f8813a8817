/*
 * Formats the cannot-write message from the path and the system text for `error`, falling back to
 * EIO's text when error is 0.
 */
#include "velarun/cli/WriteFailure.h"

#include <cerrno>
#include <cstring>

#include "velarun/export/ExportTexts.h"
#include "velarun/model/Format.h"

namespace velarun::cli {

std::string cannotWriteText(const std::string& path, int error) {
    return format(export_texts::kCannotWriteFile, path.c_str(), std::strerror(error != 0 ? error : EIO));
}

}  // namespace velarun::cli
