/*
 * Adds the result-upload commands to the main window's file menu and context menu, and runs them.
 * The constructor builds the password keeper from the keychain backend. addCommands then inserts a
 * login entry and one entry per target before the menu's final separator and Exit, and registers
 * an enabling rule with the window for each target. send gathers its services from the backends on
 * each call, uploads the active document's session and then emits the document's changed signal.
 */
#include "velarun/ui/app/UploadCommands.h"

#include <QAction>
#include <QMenu>

#include "velarun/export/upload/UploadResults.h"
#include "velarun/model/OneDataSet.h"
#include "velarun/platform/ProgramFolders.h"
#include "velarun/qtsettings/KeychainSecretStore.h"
#include "velarun/qtsettings/QtSettingsStore.h"
#include "velarun/system/CurlHttpClient.h"
#include "velarun/system/SystemClock.h"
#include "velarun/ui/app/MainWindow.h"
#include "velarun/ui/dialogs/UploadDialogTexts.h"
#include "velarun/ui/document/Document.h"
#include "velarun/ui/platform/QtUserInterface.h"

namespace velarun::ui {

using namespace upload_dialog_texts;

namespace {

// Pairs a target with its menu text; the text may carry a shortcut after a tab.
struct TargetCommand {
    UploadTarget target;
    const char* text;
};

// This order is the order of the entries in both menus, all of them after the login entry.
constexpr TargetCommand kTargetCommands[] = {
    {UploadTarget::SpeedSurfing, kSendSpeedSurfing}, {UploadTarget::KiteSurfing, kSendKiteSurfing},
    {UploadTarget::IceSailing, kSendIceSailing},     {UploadTarget::CustomWebsite, kSendCustom},
    {UploadTarget::LeagueNorth, kSendLeagueNorth},   {UploadTarget::LeagueIsland, kSendLeagueIsland},
};

}  // namespace

// Each call creates fresh instances, which the UploadCommands then owns through the unique
// pointers.
UploadBackends UploadBackends::program() {
    return {std::make_unique<QtSettingsStore>(), std::make_unique<KeychainSecretStore>(),
            std::make_unique<CurlHttpClient>()};
}

// passwords_ is built from backends_.keychain after backends_ has taken over the moved pointers.
// This works because backends_ is declared before passwords_; the parameter backends is already
// emptied by then.
UploadCommands::UploadCommands(MainWindow& window, UploadBackends backends)
    : QObject(&window),
      window_(window),
      backends_(std::move(backends)),
      dialogs_(&window),
      passwords_(backends_.keychain.get(), window.userInterface()) {
    addCommands();
}

UploadCommands::~UploadCommands() = default;

void UploadCommands::addCommands() {
    QMenu* file = window_.menu(MainWindow::Menu::File);
    // Before the last entry ("Exit") and its separator.
    const QList<QAction*> existing = file->actions();
    // With Open, Save, a separator and Exit, the size is 4 and index 2 (the separator) is chosen.
    // With fewer than two entries, before is null and insertAction appends at the end.
    QAction* before = existing.size() >= 2 ? existing[existing.size() - 2] : nullptr;
    auto add = [&](const char* text, std::optional<UploadTarget> target) {
        const QString caption = QString::fromUtf8(text);
        // Only the text before the tab becomes the label and the object name; a text such as
        // "X\tCtrl+U" also gives the shortcut Ctrl+U.
        auto* action = new QAction(caption.section('\t', 0, 0), file);
        action->setObjectName(caption.section('\t', 0, 0));
        if (caption.contains('\t')) action->setShortcut(QKeySequence(caption.section('\t', 1)));
        file->insertAction(before, action);
        // The context menu receives the actions in creation order, the login first.
        window_.addToContextMenu(action);
        actions_.emplace_back(target, action);
        return action;
    };
    // Inserted before any new entry, so the separator ends up above the whole upload group.
    file->insertSeparator(before);
    QAction* login = add(kSetLogin, std::nullopt);
    connect(login, &QAction::triggered, this, &UploadCommands::setLogin);
    for (const TargetCommand& command : kTargetCommands) {
        QAction* action = add(command.text, command.target);
        const UploadTarget target = command.target;
        connect(action, &QAction::triggered, this, [this, target] { send(target); });
        // Every target takes the results of one data set; the upload refuses anything else.
        window_.addRule(action,
                        [](const Document& d) { return d.session().pointCount() > 0 && isOneDataSet(d.session()); });
    }
    // Evaluates the rules just added against the current document, without waiting for the next
    // change of the active document.
    window_.updateCommands();
}

// A linear search; nullopt matches the login entry, which was stored with nullopt as its target.
QAction* UploadCommands::action(std::optional<UploadTarget> target) const {
    for (const auto& [t, action] : actions_)
        if (t == target) return action;
    return nullptr;
}

void UploadCommands::send(UploadTarget target) {
    Document* document = window_.activeDocument();
    // With no active document nothing is uploaded and nothing is emitted.
    if (document == nullptr) return;
    QtUserInterface& ui = window_.userInterface();
    // The credentials and services are assembled afresh for every send, and the upload
    // configuration is re-read from the settings each time.
    CredentialServices credentials{*backends_.settings, passwords_, dialogs_, ui};
    SystemClock clock;
    UploadServices services{ui,    dialogs_, *backends_.http, credentials, clock, ReadUploadConfig(*backends_.settings),
                            userDataFolder(), {}};
    // The upload works on the session in place, and changed is emitted afterwards whatever the
    // outcome.
    UploadResults(document->mutableSession(), window_.appSettings(), target, services);
    emit document->changed();
}

void UploadCommands::setLogin() {
    CredentialServices credentials{*backends_.settings, passwords_, dialogs_, window_.userInterface()};
    UploadLogin login;
    // login is a local and is discarded when this returns; anything kept must go through the
    // stores reached by credentials.
    EnsureUploadCredentials(login, true, credentials);
}

}  // namespace velarun::ui
