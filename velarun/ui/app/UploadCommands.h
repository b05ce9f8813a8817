#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QObject>

#include "velarun/export/upload/UploadCredentials.h"
#include "velarun/export/upload/UploadTarget.h"
#include "velarun/platform/HttpClient.h"
#include "velarun/platform/SecretStore.h"
#include "velarun/platform/SettingsStore.h"
#include "velarun/ui/platform/QtUploadDialogs.h"

class QAction;

namespace velarun::ui {

class MainWindow;

// Where the upload commands keep the login and how they reach the services.
struct UploadBackends {
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<SecretStore> keychain;
    std::unique_ptr<HttpClient> http;

    // The program's settings file, the desktop keychain and the network.
    static UploadBackends program();
};

// The send-results commands and "Set E-Mail-Address and Password..." in the file menu and the
// view's context menu. The upload runs while the person waits (wait cursor), as the services
// answer within the request's time limits; the document's views are refreshed afterwards.
class UploadCommands : public QObject {
    Q_OBJECT
public:
    UploadCommands(MainWindow& window, UploadBackends backends);
    ~UploadCommands() override;

    // The command of a target (or of the login when none is given).
    QAction* action(std::optional<UploadTarget> target) const;

private:
    void addCommands();
    void send(UploadTarget target);
    void setLogin();

    MainWindow& window_;
    UploadBackends backends_;
    QtUploadDialogs dialogs_;
    PasswordKeeper passwords_;
    std::vector<std::pair<std::optional<UploadTarget>, QAction*>> actions_;
};

}  // namespace velarun::ui
