/*
 * Runs the whole results upload through an Upload object, whose run method goes through the
 * checks, the destination, the login, the switch to upload settings and the preview. It then
 * either sends a league query by GET or a result document by POST. The UploadSettingsSwitch made
 * in run reanalyses with upload settings and puts the user's settings back on every way out
 * through its destructor, and BusyScope does the same for the dialogs' busy state. A dry run stops
 * before sending and hands the body or query address to the dryRun callback.
 */
#include "velarun/export/upload/UploadResults.h"

#include <fstream>
#include <sstream>

#include "velarun/analysis/Categories.h"
#include "velarun/analysis/DetermineMaxSpeed.h"
#include "velarun/analysis/gates/GateAnalysis.h"
#include "velarun/export/upload/LeagueQuery.h"
#include "velarun/export/upload/PreviewText.h"
#include "velarun/export/upload/UploadFacts.h"
#include "velarun/export/upload/UploadSettingsSwitch.h"
#include "velarun/export/upload/UploadTexts.h"
#include "velarun/model/Format.h"
#include "velarun/platform/ProgramFolders.h"

namespace velarun {

using namespace upload_texts;

namespace {

// Server replies are cut to this many characters before they are shown.
constexpr std::size_t kMaxReplyCharacters = 9999;
// Row count for the projected analysis pass in buildDocument.
constexpr int kUploadRows = 5;
constexpr int kMinimumPoints = 3;

// Where a target's upload goes and which page shows the user's uploads afterwards.
struct Destination {
    std::string uploadAddress;
    std::string uploadsPage;  // empty: none
    std::string shownAddress;  // the preview's first line
};

// Sets the busy state on construction and clears it on destruction, so each return from run clears
// it; copying is deleted so it is cleared once.
class BusyScope {
public:
    explicit BusyScope(UploadDialogs& dialogs) : dialogs_(dialogs) { dialogs_.setBusy(true); }
    ~BusyScope() { dialogs_.setBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    UploadDialogs& dialogs_;
};

// The gate part needs more than 3 gate points, several gates and no entry gate.
bool gatePartApplies(const Session& session) {
    const GateSetup& gates = session.gates;
    return gates.gatePointCount > 3 && gates.multipleGates && !gates.entryGate;
}

// The passes of a fresh gate analysis; nothing when it found none.
std::optional<GatePasses> gatePasses(Session& session, const AppSettings& app, UserInterface& ui) {
    // The analysis rewrites the gate rows, so row 0 is read afterwards; a run, at least one
    // crossing and a filled best row are all needed.
    const GateAnalysisOutcome outcome = AnalyseGates(session, app, app.maxRows, ui, false);
    const BestRun& best = session.results.bestRuns.at(kCategoryGates, 0);
    if (!outcome.ran || outcome.crossingInstants.empty() || best.empty()) return std::nullopt;
    GatePasses passes;
    passes.averageSpeedKmh = best.speed;
    passes.maxSpeedKmh = gateRunMaxSpeed(session, best.endIndex, best.durationMs);
    passes.gateIds.assign(session.gates.gateIds.begin(), session.gates.gateIds.end());
    passes.crossingTimesMs = outcome.crossingInstants;
    passes.crossingId = session.gates.crossingId;
    return passes;
}

class Upload {
public:
    Upload(Session& session, AppSettings& app, UploadTarget target, UploadServices& services)
        : session_(session), app_(app), target_(target), services_(services), ui_(services.ui) {}

    bool run() {
        if (session_.pointCount() < kMinimumPoints || session_.fileCount < 1 || !anyPointUsed(session_)) {
            ui_.showMessage(kNoData);
            return false;
        }
        // Read here because switchOn below overwrites useDopplerSpeeds.
        twoDevices_ = twoDeviceMode(session_);
        // Several files are accepted only as the two-logger case.
        if (session_.fileCount > 1 && !twoDevices_) {
            ui_.showMessage(kSingleFilesOnly);
            return false;
        }
        BusyScope busy(services_.dialogs);
        const std::optional<Destination> destination = findDestination();
        if (!destination) return false;
        // The request is made before the login dialog, so a missing connection is reported without
        // asking for a login.
        const std::unique_ptr<HttpRequest> request = services_.http.newRequest();
        if (!request) {
            ui_.showMessage(kCannotConnect);
            return false;
        }
        const bool dryRun = static_cast<bool>(services_.dryRun);
        // force false opens the dialog only when something is missing; a dry run does not require
        // a password.
        if (!EnsureUploadCredentials(login_, false, services_.credentials, !dryRun)) return false;

        // From here every return, including a rejected preview and both league paths, restores the
        // user's settings through the destructor.
        UploadSettingsSwitch settings(session_, app_, [this](int rows) { reanalyse(rows); });
        settings.switchOn(target_);
        const std::string preview =
            UploadPreviewText(session_, app_, target_, destination->shownAddress, twoDevices_);
        if (!services_.dialogs.confirmPreview(preview)) return false;
        // Read after switchOn, so it comes from the analysis with upload settings.
        const std::int64_t startTimeMs = sessionStartTimeMs(session_);

        if (isLeague(target_)) {
            const std::string& base = destination->uploadAddress;
            // A dry run puts kHiddenPassword in place of the real password.
            const std::string address = LeagueQueryAddress(session_, target_, base, login_.login,
                                                           dryRun ? kHiddenPassword : login_.password, twoDevices_,
                                                           !dryRun);
            if (dryRun) {
                services_.dryRun(address);
                return true;
            }
            return sendLeague(*request, address, base);
        }

        const std::string body = buildDocument(startTimeMs, dryRun);
        if (dryRun) {
            services_.dryRun(body);
            return true;
        }
        const HttpReply reply = request->post(destination->uploadAddress, kFormContentType, body);
        const bool sent = reportPost(reply, *destination);
        // Restored explicitly before the uploads page opens; the destructor then finds nothing
        // switched and does nothing.
        settings.restore();
        if (sent && !destination->uploadsPage.empty()) ui_.openExternally(destination->uploadsPage);
        return sent;
    }

private:
    void reanalyse(int rows) {
        AnalysisServices analysis{ui_, services_.clock, nullptr};
        DetermineMaxSpeed(session_, app_, rows, analysis);
        // Gate analysis runs with at least 2 gate points, though the gate part of the document
        // needs more than 3.
        if (session_.gates.gatePointCount >= 2) AnalyseGates(session_, app_, app_.maxRows, ui_, false);
    }

    std::optional<Destination> findDestination() {
        if (target_ == UploadTarget::CustomWebsite) {
            if (!services_.dataFolder) {
                ui_.showMessage(kNoProgramFolder);
                return std::nullopt;
            }
            // The server file sits directly in the data folder; the file's first address is also
            // the preview's first line.
            const std::string path = *services_.dataFolder + "/" + kServerFileName;
            const std::optional<CustomWebsite> site = ReadCustomWebsite(path);
            if (!site) {
                ui_.showMessage(format(kCannotOpenServerFile, path.c_str()));
                return std::nullopt;
            }
            return Destination{site->uploadAddress, site->uploadsPage, site->uploadAddress};
        }
        const std::string& host = services_.config.hostOf(target_);
        if (host.empty()) {
            ui_.showMessage(format(kNoAddressSet, targetName(target_), hostSettingOf(target_)));
            return std::nullopt;
        }
        // A league posts to the host itself, has no uploads page, and its preview shows the home
        // page.
        if (isLeague(target_)) return Destination{host, "", services_.config.homePage};
        const std::string address = host + kServiceUploadPath;
        return Destination{address, host + kServiceUploadsPage, address};
    }

    // Order matters: linear items come from the results of the switched settings, then the gate
    // part, then projectedSpeeds is turned on and the analysis reruns with kUploadRows before the
    // projected items are added.
    std::string buildDocument(std::int64_t startTimeMs, bool dryRun) {
        const DocumentFacts facts{login_.login, login_.password, dryRun, services_.config.homePage, startTimeMs,
                                  twoDevices_};
        ResultDocument document(session_, facts);
        document.addLinearItems(session_);
        // The gate part comes from a gate analysis of this pass (the projected pass clears the
        // gate rows), though it stands after the projected items.
        if (gatePartApplies(session_))
            if (const std::optional<GatePasses> passes = gatePasses(session_, app_, ui_))
                document.setGatePart(session_, *passes);
        // These changes stay until the switch restores the saved analysis.
        session_.analysis.projectedSpeeds = true;
        session_.analysis.currentCategory = kCategoryGates;
        AnalysisServices analysis{ui_, services_.clock, nullptr};
        DetermineMaxSpeed(session_, app_, kUploadRows, analysis);
        document.addProjectedItems(session_);
        return document.finish(session_, app_);
    }

    // When the text is shorter than the limit, substr returns all of it.
    static std::string keptReply(const std::string& text) { return text.substr(0, kMaxReplyCharacters); }

    bool reportPost(const HttpReply& reply, const Destination& destination) {
        const std::string text = keptReply(reply.text);
        // On failure the error comes first, then any reply text.
        if (!reply.succeeded()) {
            ui_.showMessage(kTransmissionError);
            if (!text.empty()) ui_.showMessage(text);
            return false;
        }
        ui_.showMessage(format(kUploadedTo, destination.uploadAddress.c_str()));
        ui_.showMessage(text);
        return true;
    }

    bool sendLeague(HttpRequest& request, const std::string& address, const std::string& base) {
        const HttpReply reply = request.get(address);
        const std::string text = keptReply(reply.text);
        if (!reply.succeeded()) {
            ui_.showMessage(kTransmissionError);
            if (!text.empty()) ui_.showMessage(text);
            return false;
        }
        // A non-empty league reply is shown as it is and still counts as sent; only an empty reply
        // opens the confirmation page.
        if (!text.empty()) {
            ui_.showMessage(text);
            return true;
        }
        ui_.showMessage(kLeagueOk);
        ui_.openExternally(LeagueConfirmationAddress(base, login_.login));
        return true;
    }

    Session& session_;
    AppSettings& app_;
    UploadTarget target_;
    UploadServices& services_;
    UserInterface& ui_;
    // Filled by EnsureUploadCredentials in run.
    UploadLogin login_;
    bool twoDevices_ = false;
};

}  // namespace

bool UploadResults(Session& session, AppSettings& app, UploadTarget target, UploadServices& services) {
    return Upload(session, app, target, services).run();
}

std::optional<CustomWebsite> ReadCustomWebsite(const std::string& path) {
    // Reads the file into memory and parses it in the classic locale. The first
    // whitespace-separated word is the post address and the second, when present, the uploads
    // page; without one uploadsPage stays empty, which run treats as no page.
    std::ifstream file(path);
    if (!file) return std::nullopt;
    std::stringstream contents;
    contents << file.rdbuf();
    std::istringstream words(contents.str());
    words.imbue(std::locale::classic());
    CustomWebsite site;
    if (!(words >> site.uploadAddress)) return std::nullopt;
    words >> site.uploadsPage;
    return site;
}

}  // namespace velarun
