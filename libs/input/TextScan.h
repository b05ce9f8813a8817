#pragma once

namespace velarun {

// Number conversions for text formats, with the rules of the C "%lf" and "%d" conversions
// (leading blanks skipped, an optional sign) but independent of the locale: the decimal
// separator is always ".". They return the position after the number, or nullptr when no
// number could be read (the value is then left as it was).
const char* scanDouble(const char* text, double& value);
const char* scanInt(const char* text, int& value);

// The same on the characters from `text` up to `end`, for callers that know where a field ends.
const char* scanDouble(const char* text, const char* end, double& value);
const char* scanInt(const char* text, const char* end, int& value);

}  // namespace velarun
