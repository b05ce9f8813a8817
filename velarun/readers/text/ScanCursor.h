#pragma once

namespace velarun {

// Reads the values of a text line in the manner of a C scanf format, conversion by
// conversion, independent of the locale. Once a conversion fails every later one fails
// too, so a chain of reads tells at its end whether the line gave all its values.
class ScanCursor {
public:
    explicit ScanCursor(const char* text) : next_(text) {}

    ScanCursor& real(double& value);     // "%lf"
    ScanCursor& integer(int& value);     // "%d"
    ScanCursor& character(char& value);  // "%c": the next character, blanks included
    ScanCursor& literal(char expected);  // a character of the format; a blank skips blanks
    bool ok() const { return next_ != nullptr; }

private:
    const char* next_;
};

}  // namespace velarun
