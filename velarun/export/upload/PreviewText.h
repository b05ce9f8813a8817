#pragma once

#include <string>

#include "velarun/export/upload/UploadTarget.h"
#include "velarun/model/AppSettings.h"
#include "velarun/model/Session.h"

namespace velarun {

// The text the person confirms before an upload: where it goes, how the speeds were computed,
// the filters, the totals, the 10 s runs and the best run of every other category. `address`
// is the address shown in the first line.
std::string UploadPreviewText(const Session& session, const AppSettings& app, UploadTarget target,
                              const std::string& address, bool twoDevices);

}  // namespace velarun
