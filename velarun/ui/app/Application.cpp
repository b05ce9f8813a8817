#include "velarun/ui/app/Application.h"

#include <chrono>
#include <clocale>
#include <iostream>

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QMessageBox>

#include "velarun/model/SettingsIo.h"
#include "velarun/qtsettings/QtSettingsStore.h"
#include "velarun/system/CurlHttpClient.h"
#include "velarun/ui/app/CommandLine.h"
#include "velarun/ui/app/GateCommands.h"
#include "velarun/ui/app/MainWindow.h"
#include "velarun/ui/app/ScreenshotDriver.h"
#include "velarun/ui/app/UiTexts.h"
#include "velarun/ui/app/UploadCommands.h"
#include "velarun/ui/platform/QtUserInterface.h"

namespace velarun::ui {

namespace {
const auto programStart = std::chrono::steady_clock::now();
}

double secondsSinceStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - programStart).count();
}

void useCNumericLocale() {
    // QApplication takes the person's locale for the C library; the core's printf formats and
    // Qt's own number widgets both must write a point.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
}

int runVelarun(int argc, char** argv) {
    if (const auto answered = answerInformationalOption(argc, argv, std::cout)) return *answered;
    QApplication application(argc, argv);
    QApplication::setApplicationName(texts::kProgramName);
    QApplication::setOrganizationName(texts::kProgramName);
    // The installed desktop entry and icon (packaging/): the window's icon and, on Wayland, the
    // entry the compositor shows for the window.
    QApplication::setDesktopFileName(texts::kDesktopEntryName);
    QApplication::setWindowIcon(QIcon::fromTheme(texts::kDesktopEntryName));
    useCNumericLocale();

    QtSettingsStore store;
    if (!store.isUsable()) {
        QMessageBox::critical(nullptr, texts::kProgramName, texts::kCannotInitialize);
        return 1;
    }
    AppSettings app;
    LoadSettings(store, app);

    QtUserInterface ui(nullptr);
    MainWindow window(app, ui);
    new UploadCommands(window, UploadBackends::program());
    new GateCommands(window, std::make_unique<QtSettingsStore>(), std::make_unique<CurlHttpClient>());
    if (const auto placement = store.readWindowPlacement())
        window.restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(*placement)));
    else
        window.resize(1280, 860);
    window.show();

    ScreenshotDriver::answerMessagesIfAsked(&window);
    const QStringList arguments = QApplication::arguments().mid(1);
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        if (argument == "--" && !optionsEnded) {
            optionsEnded = true;  // the end of the options: a file may be called "--help"
            continue;
        }
        files.push_back(argument.toStdString());
    }
    // Files named together open as one document, as chosen together in the open dialog.
    if (!files.empty()) window.openFiles(files);

    ScreenshotDriver::startIfAsked(window);
    const int code = application.exec();

    SaveSettings(store, app);
    store.writeWindowPlacement(window.saveGeometry().toBase64().toStdString());
    return code;
}

}  // namespace velarun::ui
