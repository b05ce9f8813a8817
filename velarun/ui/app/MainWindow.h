#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QMainWindow>

#include "velarun/model/AppSettings.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace velarun::ui {

class Document;
class FormView;
class PortDialogRunner;
class QtUserInterface;
class WindowPlotCommands;

// The frame: one sub-window per document in an MDI area, the menus and the status bar. Menus are
// built in one place, one function per menu; a feature adds its commands to menu(...) and, when
// they depend on the document, registers an enabling rule with addRule().
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    enum class Menu { File, Extras, Window, Help };

    MainWindow(AppSettings& app, QtUserInterface& ui, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Opens the files as one new document; false when nothing was opened.
    bool openFiles(const std::vector<std::string>& paths);

    // The active document's view and document, or null.
    FormView* activeView() const;
    Document* activeDocument() const;
    QList<FormView*> views() const;

    QMenu* menu(Menu which) const { return menus_.at(which); }
    // The view's context menu holds these actions as well (in this order).
    void addToContextMenu(QAction* action) { contextActions_.push_back(action); }
    // An action that is enabled only when the rule holds for the active document.
    void addRule(QAction* action, std::function<bool(const Document&)> rule);
    // Re-evaluates every rule (after each change of the active document).
    void updateCommands();

    // How the download commands reach the loggers (the port dialog, its seams and timings).
    PortDialogRunner& portDialogs() { return *portDialogs_; }

    QtUserInterface& userInterface() { return ui_; }
    AppSettings& appSettings() { return app_; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QAction* command(Menu which, const char* text, void (MainWindow::*slot)(), const QKeySequence& key = {});
    void buildFileMenu();
    void buildExtrasMenu();
    void buildPlotCommands();
    void buildWindowMenu();
    void buildHelpMenu();
    void showContextMenu(FormView* view, const QPoint& at);
    // Gives the document its view in a new sub-window and makes it the active one.
    void showDocument(Document* document);

    void open();
    void saveTrackpoints();
    void saveResults();
    void downloadTrackpoints();
    void downloadWaypoints();
    void loadWaypoints();
    void logNmeaData();
    void kmlOverlay();
    void filterSettings();
    void setTimeLimits();
    void resetTimeLimits();
    void showBestSpeedList();
    void showRanking();
    void about();

    AppSettings& app_;
    QtUserInterface& ui_;
    QMdiArea* area_ = nullptr;
    std::map<Menu, QMenu*> menus_;
    std::vector<QAction*> contextActions_;
    std::vector<std::pair<QAction*, std::function<bool(const Document&)>>> rules_;
    std::unique_ptr<WindowPlotCommands> plotCommands_;
    std::unique_ptr<PortDialogRunner> portDialogs_;
};

}  // namespace velarun::ui
