/*
 * Window over an NmeaLogger. It builds the port, baud, unit, recording and live-value controls,
 * passes each user action to the logger and then refreshes from the logger's view and texts.
 * Sentences come from the reader thread through the hand-over object, whose notify callback queues
 * handlePendingSentence onto this window's thread, where the sentence is fed to the logger.
 * Shutdown runs once, in done or else in the destructor, and shutDown_ records it.
 */
#include "velarun/ui/dialogs/NmeaLogDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "velarun/devices/nmealog/NmeaLogTexts.h"

namespace velarun {

namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

NmeaLogDialog::NmeaLogDialog(UserInterface& ui, std::vector<serial::PortEntry> ports, int& comPort,
                             const std::string& folder, QWidget* parent)
    : QDialog(parent), logger_(std::make_unique<NmeaLogger>(ui, ports, comPort, folder)) {
    setWindowTitle(nmea_log_texts::kCaption);
    build(ports, comPort);
    // The reader waits until its sentence is handled here, on the window's thread.
    logger_->link().handOver().setNotify([this] {
        // With this as the context, invokeMethod posts the call to the window's event queue, and
        // the notify callback returns at once.
        QMetaObject::invokeMethod(this, [this] { handlePendingSentence(); }, Qt::QueuedConnection);
    });
    // Shows the logger's starting state before any sentence arrives.
    refresh();
}

NmeaLogDialog::~NmeaLogDialog() {
    // Skipped when done has already shut the logger down.
    if (!shutDown_) logger_->Shutdown();
}

QLabel* NmeaLogDialog::addValue(QGridLayout* grid, int row, int column, const char* caption) {
    grid->addWidget(new QLabel(caption, this), row, column);
    auto* value = new QLabel(this);
    value->setObjectName(caption);
    value->setMinimumWidth(90);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(value, row, column + 1);
    return value;
}

void NmeaLogDialog::build(const std::vector<serial::PortEntry>& ports, int comPort) {
    auto* layout = new QVBoxLayout(this);

    auto* link = new QHBoxLayout;
    link->addWidget(new QLabel("Port", this));
    portList_ = new QComboBox(this);
    for (const std::string& entry : serial::PortChoiceTexts(ports, false)) portList_->addItem(text(entry));
    // comPort counts from 1, so setting 3 selects index 2. Zero or a value past the list keeps the
    // first entry.
    if (comPort >= 1 && comPort <= portList_->count()) portList_->setCurrentIndex(comPort - 1);
    link->addWidget(portList_, 1);
    link->addWidget(new QLabel("Baud", this));
    baudList_ = new QComboBox(this);
    for (unsigned baud : kNmeaLogBauds) baudList_->addItem(QString::number(baud));
    baudList_->setCurrentIndex(logger_->baudIndex());
    link->addWidget(baudList_);
    layout->addLayout(link);

    auto* units = new QHBoxLayout;
    knots_ = new QRadioButton(nmea_log_texts::kKnots, this);
    kmh_ = new QRadioButton(nmea_log_texts::kKmh, this);
    // Checked before the toggled connection below exists, so this starting state is not sent to
    // the logger.
    knots_->setChecked(true);
    units->addWidget(knots_);
    units->addWidget(kmh_);
    units->addStretch(1);
    startButton_ = new QPushButton(nmea_log_texts::kStart, this);
    startButton_->setObjectName("start");
    recordButton_ = new QPushButton(nmea_log_texts::kRecord, this);
    recordButton_->setObjectName("record");
    quitButton_ = new QPushButton(nmea_log_texts::kQuit, this);
    units->addWidget(startButton_);
    units->addWidget(recordButton_);
    units->addWidget(quitButton_);
    layout->addLayout(units);

    auto* values = new QGridLayout;
    fix_ = addValue(values, 0, 0, "Fix");
    time_ = addValue(values, 0, 2, "Time");
    speed_ = addValue(values, 1, 0, "Speed");
    max_ = addValue(values, 1, 2, "Max");
    max10s_ = addValue(values, 1, 4, "Max10s");
    latitude_ = addValue(values, 2, 0, "Latitude");
    longitude_ = addValue(values, 2, 2, "Longitude");
    altitude_ = addValue(values, 2, 4, "Altitude");
    sats_ = addValue(values, 3, 0, "Sats");
    satIds_ = addValue(values, 3, 2, "Sat-IDs");
    hdop_ = addValue(values, 3, 4, "HDoP");
    cog_ = addValue(values, 4, 0, "COG");
    layout->addLayout(values);

    auto* recording = new QGroupBox(this);
    auto* recordRow = new QHBoxLayout(recording);
    const char* kinds[] = {"RMC", "GGA", "GSA", "GSV"};
    for (std::size_t k = 0; k < recordChecks_.size(); ++k) {
        recordChecks_[k] = new QCheckBox(kinds[k], recording);
        // Ticked before the connection exists, so the logger is not told now; later changes reach
        // it through toggled.
        recordChecks_[k]->setChecked(true);
        recordRow->addWidget(recordChecks_[k]);
        connect(recordChecks_[k], &QCheckBox::toggled, this, [this, k](bool on) {
            // Check box k passes NmeaKind value k.
            logger_->SetRecordFlag(static_cast<NmeaKind>(k), on);
        });
    }
    fileName_ = new QLabel(recording);
    recorded_ = new QLabel(recording);
    recordRow->addWidget(fileName_, 1);
    recordRow->addWidget(recorded_);
    layout->addWidget(recording);

    connect(startButton_, &QPushButton::clicked, this, [this] {
        logger_->PressStartReset();
        refresh();
    });
    connect(recordButton_, &QPushButton::clicked, this, [this] {
        logger_->PressRecord();
        refresh();
    });
    connect(quitButton_, &QPushButton::clicked, this, &QDialog::accept);
    // Only knots_ is connected: choosing km/h unchecks knots_, and that toggle sends
    // SetKnots(false).
    connect(knots_, &QRadioButton::toggled, this, [this](bool on) {
        logger_->SetKnots(on);
        refresh();
    });
    connect(portList_, &QComboBox::activated, this, [this](int position) {
        logger_->ChoosePort(position);
        refresh();
    });
    connect(baudList_, &QComboBox::activated, this, [this](int position) {
        logger_->ChooseBaud(position);
        refresh();
    });
}

void NmeaLogDialog::handlePendingSentence() {
    // The view is refreshed only when handlePending returns true; otherwise the window is left as
    // it is.
    if (logger_->link().handOver().handlePending([this](const std::string& s) { logger_->HandleSentence(s); })) {
        refresh();
    }
}

void NmeaLogDialog::refresh() {
    const NmeaLoggerView& v = logger_->view();
    startButton_->setText(text(v.startCaption));
    startButton_->setEnabled(v.startEnabled);
    recordButton_->setText(text(v.recordCaption));
    recordButton_->setEnabled(v.recordEnabled);
    // Only the enabled state comes from the view; the ticks stay as the user set them.
    for (std::size_t k = 0; k < recordChecks_.size(); ++k) recordChecks_[k]->setEnabled(v.recordFlagEnabled[k]);
    fileName_->setText(text(v.fileName));
    recorded_->setText(text(v.recordedCount));
    // The live values come from texts(), apart from the button and recording state in view().
    const NmeaLiveTexts& t = logger_->texts();
    fix_->setText(text(t.fix));
    time_->setText(text(t.time));
    speed_->setText(text(t.speed));
    max_->setText(text(t.max));
    max10s_->setText(text(t.max10s));
    latitude_->setText(text(t.latitude));
    longitude_->setText(text(t.longitude));
    altitude_->setText(text(t.altitude));
    sats_->setText(text(t.sats));
    satIds_->setText(text(t.satIds));
    hdop_->setText(text(t.hdop));
    cog_->setText(text(t.cog));
}

void NmeaLogDialog::done(int result) {
    // Quit, the close box and Escape all end here: reader ended, port closed, file complete.
    if (!shutDown_) {
        // The wait cursor shows while Shutdown runs on the window's thread.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        logger_->Shutdown();
        QApplication::restoreOverrideCursor();
        shutDown_ = true;
        // Shows the state after shutdown before the base class ends the dialog.
        refresh();
    }
    QDialog::done(result);
}

}  // namespace velarun
