/*
 * Keeps secrets in a map and can act as a missing keychain: with available false, reads find
 * nothing, and writes fail and leave the map as it is.
 */
#pragma once

#include <map>
#include <optional>
#include <string>

#include "velarun/platform/SecretStore.h"

namespace velarun::testing {

// A keychain in memory, or none at all.
class MemorySecretStore : public SecretStore {
public:
    bool available = true;
    std::map<std::string, std::string> secrets;

    std::optional<std::string> readSecret(const std::string& name) override {
        const auto it = secrets.find(name);
        if (!available || it == secrets.end()) return std::nullopt;
        return it->second;
    }
    bool writeSecret(const std::string& name, const std::string& secret) override {
        if (!available) return false;
        secrets[name] = secret;
        return true;
    }
};

}  // namespace velarun::testing
