#pragma once

#include "velarun/load/InputFile.h"
#include "velarun/load/LoadContext.h"

namespace velarun {

inline constexpr int kLineBufferSize = 1024;

// The text loop shared by the line-oriented formats: reads lines of at most 1023 characters
// and hands over every line that does not start with NUL, TAB, LF, CR, "#" or "%".
template <typename LineHandler>
void forEachTextLine(InputFile& file, LoadContext& ctx, LineHandler&& handle) {
    char line[kLineBufferSize];
    while (!ctx.stopReading && file.readLine(line, kLineBufferSize)) {
        const char first = line[0];
        if (first == '\0' || first == '\t' || first == '\n' || first == '\r' || first == '#' || first == '%')
            continue;
        handle(line);
    }
}

}  // namespace velarun
