/*
 * Lists the waypoints one per row and lets the user mark the current row as start or finish. Each
 * mark rebuilds the list so that the chosen rows carry their marks, and start() and finish() give
 * the zero-based indices. The dialog keeps a reference to the caller's vector, so that vector must
 * outlive it. Save Waypoints runs the caller's callback when there is one.
 */
#include "velarun/ui/dialogs/WaypointGatesDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "velarun/model/Format.h"
#include "velarun/ui/dialogs/GateTexts.h"
#include "velarun/ui/dialogs/OkCancelButtons.h"

namespace velarun::ui {

namespace texts = gate_texts;

WaypointGatesDialog::WaypointGatesDialog(const std::vector<Waypoint>& waypoints, std::function<void()> saveWaypoints,
                                         QWidget* parent)
    : QDialog(parent), waypoints_(waypoints) {
    setWindowTitle(texts::kWaypointGatesCaption);
    list_ = new QListWidget;
    list_->setObjectName("waypoints");
    // A fixed-pitch font keeps the formatted fields of each line aligned.
    list_->setFont(QFont("Courier New"));
    auto* startButton = new QPushButton(texts::kStartButton);
    startButton->setObjectName("start");
    auto* finishButton = new QPushButton(texts::kFinishButton);
    finishButton->setObjectName("finish");
    auto* saveButton = new QPushButton(texts::kSaveWaypointsButton);
    saveButton->setObjectName("saveWaypoints");
    connect(startButton, &QPushButton::clicked, this, [this] { take(start_); });
    connect(finishButton, &QPushButton::clicked, this, [this] { take(finish_); });
    // An empty callback makes this button do nothing.
    connect(saveButton, &QPushButton::clicked, this, [saveWaypoints] {
        if (saveWaypoints) saveWaypoints();
    });
    QDialogButtonBox* box = okCancelButtons(this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(startButton);
    buttons->addWidget(finishButton);
    buttons->addWidget(saveButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    layout->addWidget(box);
    resize(520, 360);
    fill();
}

// When no row is current (-1), the choice stays unchanged. fill() clears the list, which loses the
// current row, so the row is set again afterwards.
void WaypointGatesDialog::take(std::optional<int>& which) {
    const int row = list_->currentRow();
    if (row < 0) return;
    which = row;
    fill();
    list_->setCurrentRow(row);
}

void WaypointGatesDialog::fill() {
    list_->clear();
    // Rows are shown numbered from 1, while the stored indices start at 0. One waypoint can be
    // both start and finish and then carries both marks.
    for (std::size_t k = 0; k < waypoints_.size(); ++k) {
        const Waypoint& w = waypoints_[k];
        std::string line = format(texts::kWaypointLine, static_cast<int>(k) + 1, w.name.c_str(), w.longitude,
                                  w.latitude, w.altitude);
        if (start_ == static_cast<int>(k)) line += texts::kStartMark;
        if (finish_ == static_cast<int>(k)) line += texts::kFinishMark;
        list_->addItem(QString::fromStdString(line));
    }
}

}  // namespace velarun::ui
