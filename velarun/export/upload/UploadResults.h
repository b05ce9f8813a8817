#pragma once

#include <functional>
#include <optional>
#include <string>

#include "velarun/export/upload/ResultDocument.h"
#include "velarun/export/upload/UploadCredentials.h"
#include "velarun/export/upload/UploadTarget.h"
#include "velarun/model/AppSettings.h"
#include "velarun/model/Session.h"
#include "velarun/platform/Clock.h"
#include "velarun/platform/HttpClient.h"

namespace velarun {

// Everything the upload needs beyond the document.
struct UploadServices {
    UserInterface& ui;
    UploadDialogs& dialogs;
    HttpClient& http;
    CredentialServices& credentials;
    Clock& clock;
    UploadConfig config;
    // The per-user folder that holds the custom website file; nothing when it is unknown.
    std::optional<std::string> dataFolder;
    // Set for a dry run: receives the body (for a league the query address) instead of sending.
    std::function<void(const std::string&)> dryRun;
};

// The whole results upload of a document to one target: checks, login, upload settings,
// preview, document or league query, sending, reply, and the user's settings back. True when
// the target accepted the upload (or the dry run produced its body).
bool UploadResults(Session& session, AppSettings& app, UploadTarget target, UploadServices& services);

// The two addresses of the custom website file: where to post and, when given, the page of the
// user's uploads. Nothing when the file cannot be read or holds no word.
struct CustomWebsite {
    std::string uploadAddress;
    std::string uploadsPage;
};
std::optional<CustomWebsite> ReadCustomWebsite(const std::string& path);

}  // namespace velarun
