#pragma once

#include <optional>
#include <string>

namespace velarun {

// Secrets (the upload password) kept by the system's keychain, never in a settings file.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // Nothing when no secret is stored under the name or no keychain can be reached.
    virtual std::optional<std::string> readSecret(const std::string& name) = 0;
    // False when the keychain cannot keep it (none available, or it refused).
    virtual bool writeSecret(const std::string& name, const std::string& secret) = 0;
};

}  // namespace velarun
