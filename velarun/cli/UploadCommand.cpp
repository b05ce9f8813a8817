/*
 * Adds the upload subcommand. The files are loaded and analysed, the gate options are applied, and
 * the results go to the named target through UploadResults. Nothing interactive waits for a
 * person: the stored login is kept, the preview is printed and accepted, and a password read from
 * standard input replaces the keychain for this run. With --dry-run the services also receive a
 * callback that prints on stdout each body handed to it.
 */
#include <cstdio>
#include <iostream>
#include <memory>

#include "velarun/cli/CliMessages.h"
#include "velarun/cli/Commands.h"
#include "velarun/cli/GateOptions.h"
#include "velarun/cli/Loading.h"
#include "velarun/export/upload/UploadResults.h"
#include "velarun/platform/ProgramFolders.h"
#include "velarun/qtsettings/KeychainSecretStore.h"
#include "velarun/qtsettings/QtSettingsStore.h"
#include "velarun/system/CurlHttpClient.h"
#include "velarun/system/SystemClock.h"

namespace velarun::cli {

namespace {

struct UploadOptions {
    AnalysedLoadOptions files;
    GateOptions gates;
    std::string target;
    bool dryRun = false;
    bool passwordFromStdin = false;
};

// Nobody to ask at a terminal: the stored login stands as entered, and the preview is confirmed
// after it has been shown.
class TerminalUploadDialogs : public UploadDialogs {
public:
    std::optional<UploadLogin> editLogin(const UploadLogin& current) override { return current; }
    bool confirmPreview(const std::string& preview) override {
        std::fputs(preview.c_str(), stdout);
        return true;
    }
};

// A password given on standard input for this run; it is never stored.
class RunPassword : public SecretStore {
public:
    explicit RunPassword(std::string password) : password_(std::move(password)) {}
    // Every name asked for gets the same password. writeSecret returns false, so nothing is
    // written through this store.
    std::optional<std::string> readSecret(const std::string&) override { return password_; }
    bool writeSecret(const std::string&, const std::string&) override { return false; }

private:
    std::string password_;
};

std::string firstLineOfInput() {
    std::string line;
    std::getline(std::cin, line);
    // Drops a trailing carriage return so that a line ended with CR LF yields the password alone.
    // An empty or missing line yields an empty password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

bool upload(const UploadOptions& options, Session& session, TerminalUserInterface& ui) {
    const std::optional<UploadTarget> target = targetFromName(options.target);
    AppSettings app = commandProgramSettings(options.files.analysis);
    QtSettingsStore settings;
    KeychainSecretStore keychain;
    // The store is handed to the PasswordKeeper as a pointer, so it is held in this scope until
    // upload returns.
    std::unique_ptr<RunPassword> given;
    if (options.passwordFromStdin) given = std::make_unique<RunPassword>(firstLineOfInput());
    // When a password was read from standard input, it takes the keychain's place for every secret
    // asked for.
    PasswordKeeper passwords(given ? static_cast<SecretStore*>(given.get()) : &keychain, ui);
    TerminalUploadDialogs dialogs;
    CredentialServices credentials{settings, passwords, dialogs, ui};
    CurlHttpClient http;
    SystemClock clock;
    UploadServices services{ui, dialogs, http, credentials, clock, ReadUploadConfig(settings), userDataFolder(),
                            {}};
    if (options.dryRun)
        services.dryRun = [](const std::string& body) {
            std::fputs(body.c_str(), stdout);
            // Adds a newline when the body lacks one, so the next output starts on its own line.
            if (body.empty() || body.back() != '\n') std::fputs("\n", stdout);
        };
    // The --target validator accepts only names that targetFromName knows, so target holds a value
    // here.
    return UploadResults(session, app, *target, services);
}

}  // namespace

void addUploadCommand(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<UploadOptions>();
    CLI::App* command = app.add_subcommand("upload", "send the results of a session to a ranking service or league");
    options->files.addTo(*command);
    options->gates.addTo(*command);
    command
        ->add_option("--target", options->target,
                     "GPSSpeedSurfing, GPSKiteSurfing, GPSIceSailing, SpeedLeagueNorth, SpeedLeagueIsland or custom")
        ->required()
        ->check(CLI::Validator(
            [](const std::string& name) { return targetFromName(name) ? std::string() : "unknown upload target"; },
            "NAME"));
    command->add_flag("--dry-run", options->dryRun,
                      "print the preview and the body that would be sent (password as ***); send nothing");
    command->add_flag("--password-stdin", options->passwordFromStdin,
                      "read the password from the first line of standard input instead of the keychain");
    command->callback([options, &exitCode] {
        runOnAnalysedSession(options->files, exitCode, [&](Session& session, TerminalUserInterface& ui) {
            const AppSettings settings = commandProgramSettings(options->files.analysis);
            // reanalyse is handed to the gate options as the way to run the whole analysis again
            // with the command's settings. A false from apply skips the upload, and the work then
            // reports failure.
            const bool applied = options->gates.apply(session, settings, ui, [&](Session& analysed) {
                reanalyse(options->files, analysed, ui);
            });
            return applied && upload(*options, session, ui);
        });
    });
}

}  // namespace velarun::cli
