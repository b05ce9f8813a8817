#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/Analysis.h"
#include "support/LocalHttpServer.h"
#include "support/MemorySettingsStore.h"
#include "support/ScriptedUserInterface.h"
#include "velarun/export/upload/UploadResults.h"
#include "velarun/system/CurlHttpClient.h"

namespace velarun::testing {

// A person at the upload's dialogs: answers the login dialog as told (the shown texts when
// nothing is told, "Cancel" when told so) and "Send" unless told otherwise.
class ScriptedUploadDialogs : public UploadDialogs {
public:
    std::optional<UploadLogin> loginAnswer;
    bool cancelLogin = false;
    bool send = true;
    int loginShown = 0;
    std::vector<std::string> previews;
    std::function<void()> onPreview;  // called as the preview is shown

    std::optional<UploadLogin> editLogin(const UploadLogin& current) override {
        ++loginShown;
        if (cancelLogin) return std::nullopt;
        return loginAnswer ? *loginAnswer : current;
    }
    bool confirmPreview(const std::string& preview) override {
        previews.push_back(preview);
        if (onPreview) onPreview();
        return send;
    }
};

// A network library that cannot make a request.
class NoHttpClient : public HttpClient {
public:
    std::unique_ptr<HttpRequest> newRequest() override { return nullptr; }
};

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

// Everything an upload needs, pointed at a local server: every service's host is the server.
struct UploadRig {
    LocalHttpServer server;
    ScriptedUserInterface ui;
    ScriptedUploadDialogs dialogs;
    MemorySettingsStore settings;
    MemorySecretStore keychain;
    PasswordKeeper passwords{&keychain, ui};
    CredentialServices credentials{settings, passwords, dialogs, ui};
    CurlHttpClient http{CurlHttpClient::Limits{std::chrono::milliseconds(2000), std::chrono::milliseconds(2000), 9999}};
    FakeClock clock;
    UploadServices services{ui, dialogs, http, credentials, clock, {}, std::nullopt, {}};

    UploadRig() {
        settings.values["VE3ZUserName"] = std::string("rider_1@example.org");
        keychain.secrets["VE3ZPassWord"] = "s3cr&t pass";
        UploadConfig& config = services.config;
        config.homePage = "https://home.example";
        config.speedSurfingHost = config.kiteSurfingHost = config.iceSailingHost = server.base();
        config.leagueNorthHost = config.leagueIslandHost = server.base() + "/league";
    }
};

}  // namespace velarun::testing
