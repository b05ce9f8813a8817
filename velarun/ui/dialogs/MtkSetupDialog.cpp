/*
 * A dialog that owns a serial port, an MtkLink over it and an MtkSetup over the link, and mirrors
 * the setup's view into its controls. Each user action runs one MtkSetup call through
 * runDeviceWork, off the window's thread, and then refresh() copies the updated view back into the
 * lists, labels and check boxes. Connect runs before the dialog is shown; done and the destructor
 * close the setup.
 */
#include "velarun/ui/dialogs/MtkSetupDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "velarun/ui/dialogs/BlockingWork.h"

namespace velarun {

MtkSetupDialog::MtkSetupDialog(UserInterface& ui, const MtkTimings& timings, QWidget* parent)
    : QDialog(parent), port_(ui), link_(port_, ui, timings), setup_(std::make_unique<MtkSetup>(link_)) {
    setWindowTitle("MTK Set-Up");
    build();
}

// Closes here too, for a dialog destroyed without done having run.
MtkSetupDialog::~MtkSetupDialog() { setup_->Close(); }

bool MtkSetupDialog::Connect(const std::string& devicePath) {
    bool connected = false;
    // The worker writes the flag, and it is read only after runDeviceWork has joined that worker.
    runDeviceWork(this, [&] { connected = setup_->Open(devicePath); });
    // Refreshed whether or not Open succeeded, so the controls show the setup's current view
    // either way.
    refresh();
    return connected;
}

QComboBox* MtkSetupDialog::addList(QGridLayout* grid, int row, const char* caption, std::span<const MtkChoice> choices) {
    grid->addWidget(new QLabel(caption, this), row, 0);
    auto* list = new QComboBox(this);
    list->setObjectName(caption);
    // Items follow the order of choices, so a combo index equals a position in choices; that index
    // goes to the Choose call and comes back through the view.
    for (const MtkChoice& choice : choices) list->addItem(choice.text);
    grid->addWidget(list, row, 1);
    return list;
}

void MtkSetupDialog::build() {
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // Puts a caption in column 2 and a selectable, named value label in column 3 of the given row.
    const auto addText = [this, grid](int row, const char* caption) {
        grid->addWidget(new QLabel(caption, this), row, 2);
        auto* value = new QLabel(this);
        value->setObjectName(caption);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(value, row, 3);
        return value;
    };
    logTime_ = addList(grid, 0, "Log Time", kMtkLogTimes);
    logSpeed_ = addList(grid, 1, "Log Speed", kMtkLogSpeeds);
    logRange_ = addList(grid, 2, "Log Range", kMtkLogRanges);
    logMode_ = addList(grid, 3, "Log Mode", kMtkLogModes);
    records_ = addText(0, "Records");
    bytesUsed_ = addText(1, "Bytes Used");
    firmware_ = addText(2, "Firmware");
    item9_ = addText(3, "Log Info");
    layout->addLayout(grid);

    auto* rates = new QGridLayout;
    const char* names[] = {"RMC", "GGA", "GSA", "GSV"};
    // Each rate takes three columns: its name at r*3, its value at r*3+1 and its arrows at r*3+2,
    // so RMC uses columns 0 to 2 and GSV uses 9 to 11. Position r is sent as the MtkRate and shown
    // from v.rates[r].
    for (int r = 0; r < 4; ++r) {
        rates->addWidget(new QLabel(names[r], this), 0, r * 3);
        rates_[static_cast<std::size_t>(r)] = new QLabel(this);
        rates->addWidget(rates_[static_cast<std::size_t>(r)], 0, r * 3 + 1);
        auto* up = new QToolButton(this);
        up->setArrowType(Qt::UpArrow);
        auto* down = new QToolButton(this);
        down->setArrowType(Qt::DownArrow);
        auto* arrows = new QVBoxLayout;
        arrows->addWidget(up);
        arrows->addWidget(down);
        rates->addLayout(arrows, 0, r * 3 + 2);
        const auto rate = static_cast<MtkRate>(r);
        connect(up, &QToolButton::clicked, this, [this, rate] {
            runDeviceWork(this, [this, rate] { setup_->StepRate(rate, +1); });
            refresh();
        });
        connect(down, &QToolButton::clicked, this, [this, rate] {
            runDeviceWork(this, [this, rate] { setup_->StepRate(rate, -1); });
            refresh();
        });
    }
    layout->addLayout(rates);

    auto* checks = new QHBoxLayout;
    logEnable_ = new QCheckBox("Log enable", this);
    waasEnable_ = new QCheckBox("WAAS enable", this);
    auto* erase = new QPushButton("Erase", this);
    checks->addWidget(logEnable_);
    checks->addWidget(waasEnable_);
    checks->addStretch(1);
    checks->addWidget(erase);
    layout->addLayout(checks);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // activated and clicked fire only on user input, so the setCurrentIndex and setChecked calls
    // in refresh never send a change back to the logger.
    connect(logTime_, &QComboBox::activated, this, [this](int p) { run(&MtkSetup::ChooseLogTime, p); });
    connect(logSpeed_, &QComboBox::activated, this, [this](int p) { run(&MtkSetup::ChooseLogSpeed, p); });
    connect(logRange_, &QComboBox::activated, this, [this](int p) { run(&MtkSetup::ChooseLogRange, p); });
    connect(logMode_, &QComboBox::activated, this, [this](int p) { run(&MtkSetup::ChooseLogMode, p); });
    connect(logEnable_, &QCheckBox::clicked, this, [this](bool on) {
        runDeviceWork(this, [this, on] { setup_->SetLogging(on); });
        refresh();
    });
    connect(waasEnable_, &QCheckBox::clicked, this, [this](bool on) {
        runDeviceWork(this, [this, on] { setup_->SetWaas(on); });
        refresh();
    });
    connect(erase, &QPushButton::clicked, this, [this] {
        runDeviceWork(this, [this] { setup_->Erase(); });
        refresh();
    });
}

// The shared path for the four lists: the member pointer picks the Choose method, and the list
// position is its argument.
void MtkSetupDialog::run(void (MtkSetup::*action)(int), int argument) {
    runDeviceWork(this, [this, action, argument] { (setup_.get()->*action)(argument); });
    refresh();
}

void MtkSetupDialog::refresh() {
    const MtkSetupView& v = setup_->view();
    records_->setText(QString::fromStdString(v.records));
    bytesUsed_->setText(QString::fromStdString(v.bytesUsed));
    firmware_->setText(QString::fromStdString(v.firmware));
    item9_->setText(QString::fromStdString(v.item9));
    logTime_->setCurrentIndex(v.logTime);
    logSpeed_->setCurrentIndex(v.logSpeed);
    logRange_->setCurrentIndex(v.logRange);
    logMode_->setCurrentIndex(v.logMode);
    logEnable_->setChecked(v.logEnabled);
    waasEnable_->setChecked(v.waasEnabled);
    // Reads four entries of v.rates, one for each label in rates_.
    for (std::size_t r = 0; r < rates_.size(); ++r) rates_[r]->setText(QString::number(v.rates[r]));
}

void MtkSetupDialog::done(int result) {
    // Closed before the base class ends the dialog, so OK, Escape and the close box all end by
    // closing the setup.
    setup_->Close();
    QDialog::done(result);
}

}  // namespace velarun
