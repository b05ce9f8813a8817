#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "velarun/qtsettings/KeychainSecretStore.h"

namespace velarun {
namespace {

// Without a reachable keychain nothing is stored anywhere and nothing waits long: the upload
// then keeps the password for the run only.
TEST(KeychainSecretStoreTest, WithoutAKeychainNothingIsKeptAndNothingHangs) {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velarun-test-bus", 1);
    KeychainSecretStore keychain(std::chrono::milliseconds(3000));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(keychain.writeSecret("VelarunTestSecret", "never stored"));
    EXPECT_FALSE(keychain.readSecret("VelarunTestSecret").has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
}

}  // namespace
}  // namespace velarun
