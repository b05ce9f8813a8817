#pragma once

#include <string>

#include "velarun/export/upload/UploadTarget.h"
#include "velarun/model/Session.h"

namespace velarun {

// The address that hands a session's best runs to a speed league: the base address, the
// league's page and its keys. `password` is put in as given (a dry run passes "***"), every
// other value percent-encoded.
std::string LeagueQueryAddress(const Session& session, UploadTarget league, const std::string& baseAddress,
                               const std::string& login, const std::string& password, bool twoDevices,
                               bool encodePassword = true);

// The league's page that confirms an upload to the user.
std::string LeagueConfirmationAddress(const std::string& baseAddress, const std::string& login);

}  // namespace velarun
