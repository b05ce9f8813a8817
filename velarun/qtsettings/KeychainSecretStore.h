#pragma once

#include <chrono>
#include <string>

#include "velarun/platform/SecretStore.h"

namespace velarun {

// Secrets in the desktop's keychain (Secret Service or KWallet), service "Velarun". Never falls
// back to a file: without a keychain reads find nothing and writes fail. A keychain that does
// not answer within the time limit counts as none.
class KeychainSecretStore : public SecretStore {
public:
    explicit KeychainSecretStore(std::chrono::milliseconds timeLimit = std::chrono::milliseconds(10000))
        : timeLimit_(timeLimit) {}

    std::optional<std::string> readSecret(const std::string& name) override;
    bool writeSecret(const std::string& name, const std::string& secret) override;

private:
    std::chrono::milliseconds timeLimit_;
};

}  // namespace velarun
