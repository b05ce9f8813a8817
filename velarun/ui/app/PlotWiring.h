#pragma once

#include <functional>
#include <memory>

class QMainWindow;
class QMenu;

namespace velarun {
class DocumentPlots;
class PlotCommands;
class UserInterface;
struct AppSettings;
struct ImageServices;
}  // namespace velarun

namespace velarun::ui {

class Document;
class FormView;

// Puts a document's plots into the two places of its view and ties them to the document, the view
// and the window: analysis results, display switches, the highlighted point, the picked run,
// time limits set in the speed plot, status texts and Ctrl+F.
DocumentPlots* attachPlots(FormView& view, Document& document, AppSettings& app, QMainWindow& window);

// The plots of a view (null when it has none).
DocumentPlots* plotsOf(FormView* view);

// The window's plot commands (menus and the context menu) with what loading a picture needs.
class WindowPlotCommands {
public:
    WindowPlotCommands(QMainWindow& window, UserInterface& ui, AppSettings& app,
                       std::function<FormView*()> activeView);
    ~WindowPlotCommands();
    PlotCommands& commands();
    // What loading a background picture needs (also the match after a track is opened).
    ImageServices& images();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace velarun::ui
