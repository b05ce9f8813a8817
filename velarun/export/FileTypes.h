#pragma once

#include <span>
#include <vector>

#include "velarun/export/ExportTexts.h"
#include "velarun/platform/UserInterface.h"

namespace velarun {

// A dialog's type list from its entries.
inline std::vector<FileType> fileTypes(std::span<const export_texts::TypeEntry> entries) {
    std::vector<FileType> types;
    for (const auto& entry : entries) types.push_back({entry.description, entry.patterns});
    return types;
}

}  // namespace velarun
