#pragma once

#include <map>
#include <optional>
#include <string>

#include "velarun/platform/SecretStore.h"
#include "velarun/platform/SettingsStore.h"
#include "velarun/platform/UploadDialogs.h"
#include "velarun/platform/UserInterface.h"

namespace velarun {

// The upload password: in the system keychain, or for this run only when there is none (the
// person is told so once). It is never written to the settings.
class PasswordKeeper {
public:
    PasswordKeeper(SecretStore* keychain, UserInterface& ui) : keychain_(keychain), ui_(ui) {}

    std::optional<std::string> read(const std::string& name);
    void write(const std::string& name, const std::string& secret);

private:
    SecretStore* keychain_;
    UserInterface& ui_;
    std::map<std::string, std::string> forThisRun_;
    bool told_ = false;
};

// What the login needs: the settings (e-mail address), the password keeper and the dialog.
struct CredentialServices {
    SettingsStore& settings;
    PasswordKeeper& passwords;
    UploadDialogs& dialogs;
    UserInterface& ui;
};

// Makes sure an e-mail address and a password are known, asking for them when either is
// missing or `force` is set. True when both are known (and then stored).
// `passwordNeeded` false accepts a missing password (a dry run shows "***" in its place).
bool EnsureUploadCredentials(UploadLogin& login, bool force, CredentialServices& services,
                             bool passwordNeeded = true);

}  // namespace velarun
