#pragma once

#include <string>
#include <string_view>

namespace velarun {

// The login as the ranking services expect it: "'" "@" "_" become "%27" "%40" "%5F", every
// other character stays.
std::string PercentEncodeLogin(std::string_view text);

// A query value: every byte but A-Z a-z 0-9 "-" "." "_" "~" as "%" and two upper-case hex
// digits, so that no value can end its key or add another.
std::string percentEncodeValue(std::string_view text);

// A text from outside the program that goes into the form-encoded document: its "%" become
// "%25", so that the service's form decoding gives it back unchanged.
std::string escapePercent(std::string_view text);

// The printed document as the value of a form field: "&" and "+" would end the field or turn
// into a blank, so they become "%26" and "%2B"; the document's own escapes stay.
std::string formEncodeDocument(std::string_view printed);

}  // namespace velarun
