#pragma once

#include <optional>

#include "velarun/readers/fit/FitDecoder.h"
#include "velarun/readers/fit/FitDeveloperFields.h"
#include "velarun/readers/fit/FitMessageStream.h"

namespace velarun {

// The track point of one record message, or nothing when it has no time or no position.
std::optional<FitRecord> fitRecordFromMessage(const FitMessage& record, const FitDeveloperFields& developerFields);

}  // namespace velarun
