/*
 * Keeps the upload login: the address goes in the settings and the password in a keychain, with a
 * per-run map used when there is no keychain or it refuses a write. EnsureUploadCredentials reads
 * both, opens the login dialog only when something is missing or forced, and stores what was
 * entered.
 */
#include "velarun/export/upload/UploadCredentials.h"

#include "velarun/export/upload/UploadTexts.h"

namespace velarun {

using namespace upload_texts;

std::optional<std::string> PasswordKeeper::read(const std::string& name) {
    const auto kept = forThisRun_.find(name);
    // A per-run copy wins over the keychain, so a password whose keychain write failed is still
    // read back.
    if (kept != forThisRun_.end()) return kept->second;
    if (keychain_ == nullptr) return std::nullopt;
    return keychain_->readSecret(name);
}

void PasswordKeeper::write(const std::string& name, const std::string& secret) {
    if (keychain_ != nullptr && keychain_->writeSecret(name, secret)) {
        // After a successful keychain write the per-run copy is dropped so it cannot shadow the
        // stored one.
        forThisRun_.erase(name);
        return;
    }
    forThisRun_[name] = secret;
    if (!told_) ui_.showMessage(kPasswordKeptForRun);
    // Set after every fallback write, so the message appears only on the first.
    told_ = true;
}

bool EnsureUploadCredentials(UploadLogin& login, bool force, CredentialServices& services, bool passwordNeeded) {
    login.login = services.settings.readString(kLoginValue).value_or("");
    login.password = passwordNeeded ? services.passwords.read(kPasswordSecret).value_or("") : "";
    const bool complete = !login.login.empty() && (!login.password.empty() || !passwordNeeded);
    if (complete && !force) return true;
    const std::optional<UploadLogin> entered = services.dialogs.editLogin(login);
    if (!entered) return false;
    if (entered->login.empty() || (entered->password.empty() && passwordNeeded)) {
        services.ui.showMessage(kLoginNotSet);
        return false;
    }
    login = *entered;
    services.settings.writeString(kLoginValue, login.login);
    // An empty password, possible when none is needed, is not written, which leaves any stored one
    // in place.
    if (!login.password.empty()) services.passwords.write(kPasswordSecret, login.password);
    return true;
}

}  // namespace velarun
