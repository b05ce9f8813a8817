/*
 * Builds the document form and keeps its widgets in step with the document both ways. Control
 * handlers write into the session, the settings or the display switches and then ask the document
 * to analyse again. The document's changed signal calls refresh, which rewrites every control from
 * the document. The refreshing_ flag is set around such rewrites so the signals they raise return
 * early instead of writing back or starting another analysis. Marking, the best-speed row and
 * display changes leave through signals to the plots, which take the placeholders kept in the
 * right splitter.
 */
#include "velarun/ui/view/FormView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "velarun/load/PointEditing.h"
#include "velarun/model/Format.h"
#include "velarun/model/OneDataSet.h"
#include "velarun/model/SpeedUnits.h"
#include "velarun/model/UtcTime.h"
#include "velarun/ui/app/UiTexts.h"
#include "velarun/ui/document/Document.h"
#include "velarun/ui/models/BestSpeedModel.h"
#include "velarun/ui/models/PointListModel.h"
#include "velarun/ui/models/ResultFields.h"
#include "velarun/ui/platform/QtUserInterface.h"

namespace velarun::ui {

namespace {

// Result categories index the per-category arrays of the settings and results, and are also the
// button ids of the mode group.
constexpr int kCategoryGates = 0;
constexpr int kCategoryMaximum = 1;
constexpr int kCategoryUserDistance = 6;
constexpr int kCategoryUserDuration = 13;
// Categories from 14 on ("@250" and up) are the alpha categories; refreshSwitches shows their
// radius on the HDoP switch.
constexpr int kFirstAlpha = 14;
// Factors in the order of the unit radio buttons; refreshSwitches finds the checked button by
// comparing the session's unitFactor with these.
constexpr double kUnitFactors[3] = {kKmhPerKnot, 1.0, 1.609344};  // knots, km/h, mph

// Result mode buttons in the order of the form, with their categories.
struct ModeButton {
    const char* text;
    int category;
};
// Laid out six per row in this order: the nameless user distance and duration entries land at
// slots 10 and 11 (row 1, columns 4 and 5), Gates at slot 16 (row 2, column 4).
constexpr ModeButton kModeButtons[] = {
    {"2sec", 7},   {"10sec", 8},  {"30min", 9},  {"1hour", 10},  {"12hrs", 11},   {"24hrs", 12},
    {"100m", 2},   {"250m", 3},   {"500m", 4},   {"1852m", 5},   {"", kCategoryUserDistance},
    {"", kCategoryUserDuration},  {"@250", 14},  {"@500", 15},   {"@1km", 16},    {"Maximum", 1},
    {"Gates", kCategoryGates},
};

// Tree item data: which item of the tree it is.
constexpr int kItemKindRole = Qt::UserRole;
// Index of the file or segment; the root item has none, so it reads back as 0.
constexpr int kItemIndexRole = Qt::UserRole + 1;

QLineEdit* readOnlyField(const char* name) {
    auto* field = new QLineEdit;
    field->setReadOnly(true);
    field->setObjectName(name);
    return field;
}

QCheckBox* checkBox(const char* text, const char* name) {
    auto* box = new QCheckBox(QString::fromUtf8(text));
    box->setObjectName(name);
    return box;
}

// Exactly two gate points; the Constrain switch is enabled only then.
bool twoGates(const Session& session) { return session.gates.gatePointCount == 2; }

// The gates category needs gates and one device at a time.
bool gatesShowable(const Session& session) { return session.gates.gatePointCount >= 2 && !session.averageTwoUnits; }

}  // namespace

// Builds the whole form, then connects to the document before the first refresh so every later
// document change rewrites the controls.
FormView::FormView(Document& document, QWidget* parent) : QWidget(parent), document_(document) {
    pointModel_ = new PointListModel(this);
    bestModel_ = new BestSpeedModel(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Timezone UTC")));
    top->addSpacing(16);
    top->addWidget(new QLabel(tr("Timelimits [hhmm]:")));
    timeLimits_ = readOnlyField("timeLimits");
    top->addWidget(timeLimits_);
    top->addStretch();

    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(buildLeftSide());
    split->addWidget(buildRightSide());
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(split, 1);

    connect(&document_, &Document::changed, this, &FormView::refresh);
    refresh();
}

QWidget* FormView::buildLeftSide() {
    tree_ = new QTreeWidget;
    tree_->setObjectName("fileTree");
    tree_->setHeaderHidden(true);
    // Check changes go to the document as tree changes; those raised while refreshTree builds the
    // items are dropped by the refreshing_ guard.
    connect(tree_, &QTreeWidget::itemChanged, this, &FormView::treeItemChanged);

    pointList_ = new QTableView;
    pointList_->setObjectName("PointList");
    pointList_->setModel(pointModel_);
    pointList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    pointList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    pointList_->verticalHeader()->hide();
    pointList_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    pointList_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Every selection change in the point list re-marks points through markRows.
    connect(pointList_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FormView::pointSelectionChanged);

    auto* lists = new QSplitter(Qt::Vertical);
    lists->addWidget(tree_);
    lists->addWidget(pointList_);
    lists->setStretchFactor(1, 2);

    filters_ = checkBox("Filters", "Filters");
    // Filters rerun the full analysis, gates included.
    connect(filters_, &QCheckBox::toggled, this, [this](bool on) {
        if (refreshing_) return;
        document_.mutableSession().analysis.filtersOn = on;
        document_.reanalyse();
    });
    totals_ = readOnlyField("totals");
    firmware_ = readOnlyField("firmware");
    deletePoints_ = new QPushButton(tr("Delete Point(s)"));
    deletePoints_->setObjectName("deletePoints");
    connect(deletePoints_, &QPushButton::clicked, this, &FormView::deletePoints);
    auto* middle = new QHBoxLayout;
    middle->addWidget(filters_);
    middle->addWidget(totals_, 2);
    middle->addWidget(firmware_, 1);
    middle->addWidget(deletePoints_);

    auto* side = new QWidget;
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lists, 3);
    layout->addLayout(middle);
    layout->addWidget(buildResults(), 2);
    return side;
}

// Creates a check box named after its text that writes one boolean of the analysis settings
// through the member pointer. With withGates false the switch reruns only reanalyseWithoutGates,
// leaving the gate results as they are.
QCheckBox* FormView::optionSwitch(const char* text, bool AnalysisSettings::*setting, bool withGates) {
    QCheckBox* box = checkBox(text, text);
    connect(box, &QCheckBox::toggled, this, [this, setting, withGates](bool on) {
        if (refreshing_) return;
        document_.mutableSession().analysis.*setting = on;
        if (withGates)
            document_.reanalyse();
        else
            document_.reanalyseWithoutGates();
    });
    return box;
}

QWidget* FormView::buildResults() {
    auto* group = new QGroupBox(tr("Results"));
    modes_ = new QButtonGroup(this);
    modes_->setExclusive(true);
    auto* buttons = new QGridLayout;
    int slot = 0;
    // Each button's id is its category, so idClicked passes the category straight to
    // selectResultMode.
    for (const ModeButton& mode : kModeButtons) {
        auto* button = new QPushButton(QString::fromUtf8(mode.text));
        button->setCheckable(true);
        button->setObjectName(QString("mode%1").arg(mode.category));
        modes_->addButton(button, mode.category);
        const int row = slot / 6;
        const int column = slot % 6;
        // A user entry gets a narrow button with an edit field beside it in one grid cell; the
        // reference stores the new field into distance_ or duration_, which the connections after
        // the loop need.
        if (mode.category == kCategoryUserDistance || mode.category == kCategoryUserDuration) {
            QLineEdit*& field = mode.category == kCategoryUserDistance ? distance_ : duration_;
            field = new QLineEdit;
            field->setObjectName(mode.category == kCategoryUserDistance ? "distance" : "duration");
            field->setMaximumWidth(70);
            auto* pair = new QHBoxLayout;
            button->setMaximumWidth(24);
            pair->addWidget(button);
            pair->addWidget(field);
            buttons->addLayout(pair, row, column);
        } else {
            buttons->addWidget(button, row, column);
        }
        ++slot;
    }
    connect(modes_, &QButtonGroup::idClicked, this, &FormView::selectResultMode);
    connect(distance_, &QLineEdit::editingFinished, this, &FormView::distanceEdited);
    connect(duration_, &QLineEdit::editingFinished, this, &FormView::durationEdited);

    doppler_ = optionSwitch("Doppler", &AnalysisSettings::useDopplerSpeeds);
    projection_ = optionSwitch("Projection", &AnalysisSettings::projectedSpeeds);
    interpolation_ = optionSwitch("Interpolation", &AnalysisSettings::interpolate);
    // Offered only outside the gates category, these two leave the gate results alone.
    altitude_ = optionSwitch("Altitude", &AnalysisSettings::useAltitude, false);
    constrain_ = optionSwitch("Constrain", &AnalysisSettings::constrainToGates, false);
    oneLeg_ = optionSwitch("1/Leg", &AnalysisSettings::oneRunPerLeg);
    auto* options = new QHBoxLayout;
    for (QCheckBox* box : {doppler_, projection_, interpolation_, altitude_, constrain_, oneLeg_})
        options->addWidget(box);
    options->addStretch();

    bestList_ = new QTableView;
    bestList_->setObjectName("BestSpeedList");
    bestList_->setModel(bestModel_);
    bestList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    bestList_->setSelectionMode(QAbstractItemView::SingleSelection);
    bestList_->verticalHeader()->hide();
    bestList_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    bestList_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Reports the current best-speed row to the plots, -1 when the current index is cleared.
    connect(bestList_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { emit selectedRunChanged(current.isValid() ? current.row() : -1); });

    rows_ = new QSpinBox;
    rows_->setObjectName("rows");
    rows_->setRange(10, 100);
    rows_->setSingleStep(5);
    // The row count is an application setting, not a session one, and a change reruns the
    // analysis.
    connect(rows_, &QSpinBox::valueChanged, this, [this](int rows) {
        if (refreshing_) return;
        document_.app().maxRows = rows;
        document_.reanalyse();
    });
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(rows_);
    bottom->addWidget(new QLabel(tr("rows")));
    bottom->addStretch();
    const char* averageNames[] = {"Avg 2:", "Avg 3:", "Avg 5:"};
    // The three fields hold the averages over 2, 3 and 5 runs in this order; refreshLists asks the
    // best-speed model with those counts.
    for (std::size_t k = 0; k < averages_.size(); ++k) {
        bottom->addWidget(new QLabel(averageNames[k]));
        averages_[k] = readOnlyField(averageNames[k]);
        averages_[k]->setMaximumWidth(80);
        bottom->addWidget(averages_[k]);
    }

    auto* layout = new QVBoxLayout(group);
    layout->addLayout(buttons);
    layout->addLayout(options);
    layout->addWidget(bestList_, 1);
    layout->addLayout(bottom);
    return group;
}

QWidget* FormView::buildRightSide() {
    plots_ = new QSplitter(Qt::Vertical);
    plots_->setObjectName("plots");
    // Placeholders for the track plot (index 0) and the speed plot (index 1) until setTrackPlot
    // and setSpeedPlot swap them out.
    for (const char* name : {"Trackpoint Plot", "Speed over Time"}) {
        auto* placeholder = new QLabel(QString::fromUtf8(name));
        placeholder->setAlignment(Qt::AlignCenter);
        placeholder->setMinimumSize(200, 120);
        placeholder->setStyleSheet("background: #dcdcdc; color: #808080;");
        plots_->addWidget(placeholder);
    }
    plots_->setStretchFactor(0, 3);
    plots_->setStretchFactor(1, 2);

    auto* side = new QWidget;
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plots_, 1);
    layout->addWidget(buildDisplay());
    return side;
}

QWidget* FormView::buildDisplay() {
    auto* group = new QGroupBox(tr("Display"));
    tracks_ = checkBox("Tracks", "Tracks");
    points_ = checkBox("Pnts", "Pnts");
    dop_ = checkBox("Dop.", "Dop.");
    vicinity_ = checkBox("Vic.", "Vic.");
    overlay_ = checkBox("Ovl.", "Ovl.");
    sats_ = checkBox("Sats", "Sats");
    accuracy_ = checkBox("Acc", "Acc");
    hdop_ = checkBox("HDoP", "HDoP");
    auto* switches = new QHBoxLayout;
    for (QCheckBox* box : {tracks_, points_, dop_, vicinity_, overlay_, sats_, accuracy_, hdop_}) {
        switches->addWidget(box);
        // Every display switch ends in displaySwitched, which reads all of them at once.
        connect(box, &QCheckBox::toggled, this, [this, box](bool on) {
            if (refreshing_) return;
            // "Vic." and "Ovl." exclude each other.
            QCheckBox* other = box == vicinity_ ? overlay_ : box == overlay_ ? vicinity_ : nullptr;
            // Unchecking the other box under refreshing_ makes its own handler return early, so
            // displaySwitched runs once, after both boxes hold their final state.
            if (on && other != nullptr) {
                refreshing_ = true;
                other->setChecked(false);
                refreshing_ = false;
            }
            displaySwitched();
        });
    }
    switches->addStretch();

    auto* units = new QButtonGroup(this);
    auto* bottom = new QHBoxLayout;
    const char* unitNames[] = {"knots", "km/h", "mph"};
    for (std::size_t k = 0; k < units_.size(); ++k) {
        units_[k] = new QRadioButton(unitNames[k]);
        units_[k]->setObjectName(unitNames[k]);
        units->addButton(units_[k]);
        bottom->addWidget(units_[k]);
        const double factor = kUnitFactors[k];
        // toggled fires for the button turned off as well; only the one turned on sets the unit.
        connect(units_[k], &QRadioButton::toggled, this, [this, factor](bool on) {
            if (on && !refreshing_) unitChosen(factor);
        });
    }
    bottom->addSpacing(16);
    auto* replay = new QTimer(this);
    // Direction of the replay, shared by the three buttons and the timer: 1 forward, -1 backward.
    auto replayStep = std::make_shared<int>(1);
    for (const char* text : {"<", "Stop", ">"}) {
        auto* button = new QPushButton(text);
        button->setMaximumWidth(50);
        bottom->addWidget(button);
        const std::string name = text;
        connect(button, &QPushButton::clicked, this, [this, replay, replayStep, name] {
            if (name == "Stop") {
                replay->stop();
                return;
            }
            *replayStep = name == ">" ? 1 : -1;
            // The interval is the Speed value times 50 ms, at least 1 ms: 4 gives 200 ms, matching
            // the "0.20s" label, and 0 gives 1 ms.
            replay->start(std::max(1, replayStep_->value() * 50));
        });
    }
    // Each tick moves the first marked point one step and makes it the only marked point; the
    // timer stops when nothing is marked or the next index falls outside 0 to pointCount-1.
    connect(replay, &QTimer::timeout, this, [this, replay, replayStep] {
        Session& session = document_.mutableSession();
        if (session.markedPoints.empty()) return replay->stop();
        // Computed in long long so the bounds check sees the sum before it is narrowed back to
        // int.
        const long long next = static_cast<long long>(session.markedPoints.front()) + *replayStep;
        if (next < 0 || next >= static_cast<long long>(session.pointCount())) return replay->stop();
        session.markedPoints = {static_cast<int>(next)};
        emit highlightedPointChanged(static_cast<int>(next));
    });
    bottom->addWidget(new QLabel(tr("Speed:")));
    replayStep_ = new QSpinBox;
    replayStep_->setRange(0, 20);
    replayStep_->setValue(4);
    replayDelay_ = new QLabel;
    const auto showDelay = [this](int step) { replayDelay_->setText(QString::fromStdString(format("%.2fs", step * 0.05))); };
    connect(replayStep_, &QSpinBox::valueChanged, this, showDelay);
    showDelay(replayStep_->value());
    bottom->addWidget(replayStep_);
    bottom->addWidget(replayDelay_);
    bottom->addStretch();

    auto* layout = new QVBoxLayout(group);
    layout->addLayout(switches);
    layout->addLayout(bottom);
    return group;
}

// replaceWidget hands back the placeholder it took out of the splitter, which is deleted; the
// splitter takes the plot in its place.
void FormView::setTrackPlot(QWidget* plot) { delete plots_->replaceWidget(0, plot); }

void FormView::setSpeedPlot(QWidget* plot) { delete plots_->replaceWidget(1, plot); }

// Everything is rewritten under refreshing_, so the signals of the controls being set change
// nothing in the document.
void FormView::refresh() {
    refreshing_ = true;
    refreshTree();
    refreshLists();
    refreshFields();
    refreshSwitches();
    refreshing_ = false;
}

void FormView::refreshTree() {
    const Session& session = document_.session();
    const SegmentTreeChecks& checks = document_.treeChecks();
    // Rebuilt from scratch on each refresh; with no points the tree stays empty.
    tree_->clear();
    if (session.pointCount() == 0) return;
    const auto check = [](bool on) { return on ? Qt::Checked : Qt::Unchecked; };
    auto* root = new QTreeWidgetItem(tree_, {texts::kTreeRoot});
    root->setData(0, kItemKindRole, static_cast<int>(TreeChange::Item::Root));
    root->setCheckState(0, check(checks.root));
    std::vector<QTreeWidgetItem*> files;
    for (int f = 0; f < session.fileCount; ++f) {
        const auto index = static_cast<std::size_t>(f);
        // A file without a recorded path shows the no-filename text.
        const QString name = index < session.filePaths.size()
                                 ? QFileInfo(QString::fromStdString(session.filePaths[index])).fileName()
                                 : QString(texts::kNoFilename);
        auto* item = new QTreeWidgetItem(root, {name});
        item->setData(0, kItemKindRole, static_cast<int>(TreeChange::Item::File));
        item->setData(0, kItemIndexRole, f);
        item->setCheckState(0, check(index < checks.files.size() && checks.files[index]));
        // Each file gets its own colour when several are loaded, as in the plots.
        if (session.fileCount > 1) item->setForeground(0, QColor::fromHsv((f * 67) % 360, 200, 160));
        files.push_back(item);
    }
    for (std::size_t s = 0; s < session.segments.size(); ++s) {
        // A segment with a negative file index goes under file 0, and one whose file has no item
        // goes under the root.
        const int file = std::max(session.fileOfSegment(s), 0);
        QTreeWidgetItem* parent = static_cast<std::size_t>(file) < files.size() ? files[static_cast<std::size_t>(file)] : root;
        auto* item = new QTreeWidgetItem(parent, {QString::fromStdString(session.segments[s].name)});
        item->setData(0, kItemKindRole, static_cast<int>(TreeChange::Item::Segment));
        item->setData(0, kItemIndexRole, static_cast<int>(s));
        // Check vectors shorter than the tree leave the extra items unchecked.
        item->setCheckState(0, check(s < checks.segments.size() && checks.segments[s]));
    }
    root->setExpanded(true);
    // A single file is opened so its segments show at once.
    if (files.size() == 1) files.front()->setExpanded(true);
}

void FormView::refreshLists() {
    pointModel_->refresh(&document_, document_.display());
    bestModel_->refresh(&document_, document_.display());
    // k 0, 1 and 2 ask for the averages of 2, 3 and 5 runs.
    for (std::size_t k = 0; k < averages_.size(); ++k)
        averages_[k]->setText(bestModel_->average(k == 0 ? 2 : k == 1 ? 3 : 5));
    const Session& session = document_.session();
    // Scrolls to the first marked point when the model's rows start at or before it; row = point -
    // firstPoint, e.g. point 120 with firstPoint 100 is row 20.
    if (!session.markedPoints.empty()) {
        const auto first = static_cast<std::size_t>(session.markedPoints.front());
        if (first >= pointModel_->firstPoint())
            pointList_->scrollTo(pointModel_->index(static_cast<int>(first - pointModel_->firstPoint()), 0));
    }
}

void FormView::refreshFields() {
    const Session& session = document_.session();
    timeLimits_->setText(QString::fromStdString(session.timeLimitText));
    const AnalysisExtent& extent = session.results.extent;
    // Zero or negative total time gives 0 km/h instead of a division by zero.
    const double hours = extent.totalTimeSec > 0 ? extent.totalTimeSec / 3600.0 : 0.0;
    // Minutes and seconds come from the whole seconds: 3725 s shows as "62:5min", the seconds
    // without padding.
    totals_->setText(QString::fromStdString(
        format("%lld:%lldmin %.3fkm %.2fkm/h", static_cast<long long>(extent.totalTimeSec / 60),
               static_cast<long long>(extent.totalTimeSec % 60), extent.totalLengthKm,
               hours > 0.0 ? extent.totalLengthKm / hours : 0.0)));
    firmware_->setText(QString::fromStdString(session.identity.firmware[0]));
    // The firmware field is hidden while the first device's firmware is unknown.
    firmware_->setVisible(session.identity.firmware[0] != kUnknownIdentity);
    distance_->setText(QString::fromStdString(distanceFieldText(session.analysis.categoryWindow[kCategoryUserDistance])));
    duration_->setText(QString::fromStdString(durationFieldText(session.analysis.categoryWindow[kCategoryUserDuration])));
    rows_->setValue(document_.app().maxRows);
    deletePoints_->setEnabled(!session.markedPoints.empty());
}

void FormView::refreshSwitches() {
    const Session& session = document_.session();
    const AnalysisSettings& settings = session.analysis;
    const int mode = settings.currentCategory;
    // A category without a button leaves the previously checked button as it is.
    if (QAbstractButton* button = modes_->button(mode)) button->setChecked(true);
    // The Gates mode needs at least two gate points and no averaging of two units.
    modes_->button(kCategoryGates)->setEnabled(gatesShowable(session));
    filters_->setChecked(settings.filtersOn);
    doppler_->setChecked(settings.useDopplerSpeeds);
    projection_->setChecked(settings.projectedSpeeds);
    interpolation_->setChecked(settings.interpolate);
    altitude_->setChecked(settings.useAltitude);
    constrain_->setChecked(settings.constrainToGates);
    oneLeg_->setChecked(settings.oneRunPerLeg);
    // Which options apply depends on the mode: Constrain needs exactly two gates outside Gates,
    // Interpolation categories 2 to 13, Altitude any but Gates, 1/Leg and Projection categories 1
    // to 8.
    constrain_->setEnabled(twoGates(session) && mode != kCategoryGates);
    interpolation_->setEnabled(mode >= 2 && mode <= kCategoryUserDuration);
    altitude_->setEnabled(mode != kCategoryGates);
    oneLeg_->setEnabled(mode >= kCategoryMaximum && mode <= 8);
    projection_->setEnabled(mode >= kCategoryMaximum && mode <= 8);

    const DisplaySwitches& display = document_.display();
    tracks_->setChecked(session.view.tracks);
    sats_->setChecked(session.view.sats);
    points_->setChecked(display.points);
    dop_->setChecked(display.doppler);
    // The label reads SDoP when the session has speed accuracy values.
    dop_->setText(session.hasSpeedAccuracy ? "SDoP" : "Dop.");
    vicinity_->setChecked(display.vicinity);
    overlay_->setChecked(display.overlay);
    accuracy_->setChecked(display.accuracy);
    hdop_->setChecked(display.hdop);
    // In the alpha categories the switch shows the alpha radius in whole metres, truncated: 50.7
    // shows as "50m".
    hdop_->setText(mode >= kFirstAlpha ? QString::fromStdString(format("%dm", static_cast<int>(settings.alphaRadius)))
                                       : QString("HDoP"));
    for (std::size_t k = 0; k < units_.size(); ++k)
        units_[k]->setChecked(std::abs(settings.unitFactor - kUnitFactors[k]) < 1e-9);
}

void FormView::treeItemChanged(QTreeWidgetItem* item) {
    if (refreshing_) return;
    TreeChange change;
    // Kind and index come from the roles set in refreshTree.
    change.item = static_cast<TreeChange::Item>(item->data(0, kItemKindRole).toInt());
    change.index = item->data(0, kItemIndexRole).toInt();
    document_.changeTreeCheck(change, item->checkState(0) == Qt::Checked);
}

void FormView::markRows(const QList<int>& rows) {
    Session& session = document_.mutableSession();
    session.markedPoints.clear();
    // Rows map to point indices through the model, whose rows may start after point 0; sorting
    // makes back() the highest marked point.
    for (int row : rows) session.markedPoints.push_back(static_cast<int>(pointModel_->pointOfRow(row)));
    std::sort(session.markedPoints.begin(), session.markedPoints.end());
    deletePoints_->setEnabled(!session.markedPoints.empty());
    // An empty selection clears the marking and disables delete without a status text or highlight
    // signal.
    if (session.markedPoints.empty()) return;
    const auto last = static_cast<std::size_t>(session.markedPoints.back());
    // Status text and highlight follow the last, highest marked point.
    document_.ui().setStatusText(pointStatusText(session, last));
    emit highlightedPointChanged(static_cast<int>(last));
}

void FormView::pointSelectionChanged() {
    if (refreshing_) return;
    QList<int> rows;
    for (const QModelIndex& index : pointList_->selectionModel()->selectedRows()) rows << index.row();
    markRows(rows);
}

void FormView::deletePoints() {
    // With nothing marked there is nothing to delete and no reanalysis.
    if (document_.session().markedPoints.empty()) return;
    DeleteMarkedPoints(document_.mutableSession());
    document_.reanalyse();
}

void FormView::selectResultMode(int category) {
    Session& session = document_.mutableSession();
    AnalysisSettings& settings = session.analysis;
    settings.currentCategory = category;
    const auto index = static_cast<std::size_t>(category);
    const bool searched = session.results.searched[index];
    // With several files each mode's ranking is computed across the files when it is chosen.
    const bool ranking = !filesCountAsOne(session);
    if (category == kCategoryGates) {
        // The gate analysis fills the category (and its ranking) whenever it is chosen.
        document_.analyseGates();
        return;
    }
    // Marks the category as wanted so the analysis fills it.
    settings.categoryRequested[index] = true;
    // Reruns the analysis when the category has no results yet or has to be ranked across several
    // files; otherwise only the controls are refreshed.
    if (!searched || ranking) {
        document_.reanalyse();
        return;
    }
    refresh();
}

void FormView::durationEdited() {
    if (refreshing_) return;
    const WindowEntry entry = readDurationField(duration_->text().toStdString());
    // An entry that does not parse keeps the typed text and shows the parser's message.
    if (!entry.window) {
        document_.ui().showMessage(entry.message);
        return;
    }
    // The field gets the normalised text of the parsed entry.
    duration_->setText(QString::fromStdString(entry.text));
    userWindowChanged(kCategoryUserDuration, *entry.window);
}

void FormView::distanceEdited() {
    if (refreshing_) return;
    const WindowEntry entry = readDistanceField(distance_->text().toStdString());
    if (!entry.window) {
        document_.ui().showMessage(entry.message);
        return;
    }
    distance_->setText(QString::fromStdString(entry.text));
    userWindowChanged(kCategoryUserDistance, *entry.window);
}

void FormView::userWindowChanged(int category, double window) {
    AnalysisSettings& settings = document_.mutableSession().analysis;
    const auto index = static_cast<std::size_t>(category);
    // An unchanged window does nothing, so leaving the field without an edit starts no analysis.
    if (settings.categoryWindow[index] == window) return;
    settings.categoryWindow[index] = window;
    // The results of the old window are no longer valid.
    settings.categoryRequested[index] = false;
    // Only the shown category reruns the analysis now; for any other the request flag stays
    // cleared.
    if (settings.currentCategory != category) return;
    settings.categoryRequested[index] = true;
    document_.reanalyse();
}

void FormView::displaySwitched() {
    Session& session = document_.mutableSession();
    DisplaySwitches& display = document_.display();
    // Tracks and Sats live in the session's view; the rest are display switches held by the
    // document.
    session.view.tracks = tracks_->isChecked();
    session.view.sats = sats_->isChecked();
    display.points = points_->isChecked();
    display.doppler = dop_->isChecked();
    display.vicinity = vicinity_->isChecked();
    display.overlay = overlay_->isChecked();
    display.accuracy = accuracy_->isChecked();
    display.hdop = hdop_->isChecked();
    // Only the lists are refreshed, under refreshing_, so selection signals raised while the
    // models refresh do not re-mark points.
    refreshing_ = true;
    refreshLists();
    refreshing_ = false;
    emit displayChanged();
}

// The unit changes only how speeds are shown, so the form is refreshed and the plots redraw
// without a new analysis.
void FormView::unitChosen(double factor) {
    document_.mutableSession().analysis.unitFactor = factor;
    refresh();
    emit displayChanged();
}

}  // namespace velarun::ui
