/*
 * Maps return codes to printed names by a linear search of the code table; the two codes outside
 * the table, and any other code, get names of their own.
 */
#include "libs/returncodes/ReturnCode.h"

#include "libs/returncodes/ReturnCodeTexts.h"

namespace orvosync {

std::span<const CodeName> CodeTable() { return text::kCodeTable; }

std::string_view ReturnCodeName(int code) {
    for (const CodeName& entry : text::kCodeTable) {
        if (entry.code == code) return entry.name;
    }
    if (code == ERROR_ACCESS_CODE) return text::kAccessDeniedName;
    if (code == ERROR_PARTIAL_READ) return text::kPartialReadName;
    return text::kUnknownCodeName;
}

}  // namespace orvosync
