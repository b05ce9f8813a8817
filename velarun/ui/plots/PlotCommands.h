#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <QObject>

class QAction;
class QKeySequence;
class QMenu;
class QWidget;

namespace velarun {

class DocumentPlots;
class UserInterface;
struct ImageServices;

// The plot commands of the window's menus, acting on the plots of the active document: the grid
// sizes, the line style, speed or altitude, the polar and satellite windows, the background
// picture and saving a plot as a picture.
class PlotCommands : public QObject {
    Q_OBJECT
public:
    PlotCommands(UserInterface& ui, ImageServices& images, std::function<DocumentPlots*()> active, QWidget* window);

    // "Gridsize", "T&oggle Linestyle", "Speed <-> Altitude", the two diagram windows and the picture
    // commands, in that order.
    void addTo(QMenu& menu);
    // Enables and checks the items for the active document (call before a menu shows).
    void updateStates();
    std::vector<QAction*> actions() const;

    QAction* loadImage() const { return loadImage_; }
    QAction* registerImage() const { return registerImage_; }
    QAction* showPolar() const { return showPolar_; }
    QAction* showSatellites() const { return showSatellites_; }
    QAction* savePlot() const { return savePlot_; }
    // The single keys that act on the plots from anywhere in the window (N, B, K, L, "<", ">",
    // A); O and P are the keys of their menu items.
    const std::vector<QAction*>& keys() const { return keys_; }

private:
    // Runs the command on the active document's plots, when there is one.
    template <typename Command>
    void connectCommand(QAction* action, Command command);
    // A command without a menu item, reached by its key.
    template <typename Command>
    void addKey(QWidget* window, const QKeySequence& key, const char* name, Command command);
    // A: the satellite counts the NMEA file holds for the highlighted point.
    void checkSatellites(DocumentPlots& plots);

    UserInterface& ui_;
    ImageServices& images_;
    std::function<DocumentPlots*()> active_;
    QMenu* gridMenu_;
    std::vector<std::pair<QAction*, double>> gridItems_;
    QAction* lineStyle_;
    QAction* speedAltitude_;
    QAction* showPolar_;
    QAction* showSatellites_;
    QAction* loadImage_;
    QAction* registerImage_;
    QAction* savePlot_;
    std::vector<QAction*> keys_;
};

}  // namespace velarun
