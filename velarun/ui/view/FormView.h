#pragma once

#include <array>

#include <QWidget>

#include "velarun/model/AnalysisSettings.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QSplitter;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace velarun::ui {

class BestSpeedModel;
class Document;
class PointListModel;

// The form of one document: file tree, point list, result controls with the best-speed list,
// option and display switches, and the places of the two plots. Every control writes into the
// document and asks it to analyse again; after each change the form reads the document anew.
class FormView : public QWidget {
    Q_OBJECT
public:
    explicit FormView(Document& document, QWidget* parent = nullptr);

    Document& document() { return document_; }

    // The plots take the places kept for them (the view owns them from then on).
    void setTrackPlot(QWidget* plot);
    void setSpeedPlot(QWidget* plot);

    // Reads everything from the document again: after loading and every analysis.
    void refresh();

    // Marks the points of the selected rows (used by the point list and the tests).
    void markRows(const QList<int>& rows);
    // The result mode (a result category); reruns the analysis when its results are missing.
    void selectResultMode(int category);

signals:
    // The point the plots highlight (the last marked one).
    void highlightedPointChanged(int pointIndex);
    // The best-speed row the plots show (-1 for none).
    void selectedRunChanged(int row);
    // A display switch or the unit changed: the plots draw again.
    void displayChanged();

private:
    QWidget* buildLeftSide();
    QWidget* buildResults();
    QWidget* buildRightSide();
    QWidget* buildDisplay();
    QCheckBox* optionSwitch(const char* text, bool AnalysisSettings::*setting, bool withGates = true);

    void refreshTree();
    void refreshLists();
    void refreshFields();
    void refreshSwitches();
    void treeItemChanged(QTreeWidgetItem* item);
    void pointSelectionChanged();
    void deletePoints();
    void durationEdited();
    void distanceEdited();
    void userWindowChanged(int category, double window);
    void displaySwitched();
    void unitChosen(double factor);

    Document& document_;
    PointListModel* pointModel_ = nullptr;
    BestSpeedModel* bestModel_ = nullptr;
    bool refreshing_ = false;

    QLineEdit* timeLimits_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QTableView* pointList_ = nullptr;
    QCheckBox* filters_ = nullptr;
    QLineEdit* totals_ = nullptr;
    QLineEdit* firmware_ = nullptr;
    QPushButton* deletePoints_ = nullptr;
    QButtonGroup* modes_ = nullptr;
    QLineEdit* distance_ = nullptr;
    QLineEdit* duration_ = nullptr;
    QCheckBox* doppler_ = nullptr;
    QCheckBox* projection_ = nullptr;
    QCheckBox* interpolation_ = nullptr;
    QCheckBox* altitude_ = nullptr;
    QCheckBox* constrain_ = nullptr;
    QCheckBox* oneLeg_ = nullptr;
    QTableView* bestList_ = nullptr;
    QSpinBox* rows_ = nullptr;
    std::array<QLineEdit*, 3> averages_{};
    QSplitter* plots_ = nullptr;
    QCheckBox* tracks_ = nullptr;
    QCheckBox* points_ = nullptr;
    QCheckBox* dop_ = nullptr;
    QCheckBox* vicinity_ = nullptr;
    QCheckBox* overlay_ = nullptr;
    QCheckBox* sats_ = nullptr;
    QCheckBox* accuracy_ = nullptr;
    QCheckBox* hdop_ = nullptr;
    std::array<QRadioButton*, 3> units_{};
    QSpinBox* replayStep_ = nullptr;
    QLabel* replayDelay_ = nullptr;
};

}  // namespace velarun::ui
