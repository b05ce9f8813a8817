#pragma once

#include "libs/input/TextLineReader.h"
#include "velarun/load/LoadContext.h"

namespace velarun {

// The text loop shared by the line-oriented formats: hands over every line that does not start
// with NUL, TAB, LF, CR, "#" or "%".
template <typename LineHandler>
void forEachTextLine(InputFile& file, LoadContext& ctx, LineHandler&& handle) {
    TextLineReader lines(file);
    while (!ctx.stopReading) {
        const char* line = lines.next();
        if (line == nullptr) break;
        const char first = line[0];
        if (first == '\0' || first == '\t' || first == '\n' || first == '\r' || first == '#' || first == '%')
            continue;
        handle(line);
    }
}

}  // namespace velarun
