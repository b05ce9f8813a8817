/*
 * A port and device chooser over a PortChoice. Each selection is passed to the choice, and
 * refresh() then rebuilds the controls from it, so the choice holds all the state. The read and
 * set-up callbacks receive that same choice. Reading always ends with accept, while set-up leaves
 * the dialog open.
 */
#include "velarun/ui/dialogs/PortDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "velarun/devices/DownloadTexts.h"

namespace velarun::ui {

namespace texts = download_texts;

PortDialog::PortDialog(PortChoice& choice, Action read, Action setUp, QWidget* parent)
    : QDialog(parent),
      choice_(choice),
      read_(std::move(read)),
      setUp_(std::move(setUp)),
      ports_(new QComboBox(this)),
      consoleTool_(new QRadioButton(texts::kConsoleToolDevice, this)),
      garmin_(new QRadioButton(texts::kGarminDevice, this)),
      mtk_(new QRadioButton(texts::kMtkDevice, this)),
      devices_(new QButtonGroup(this)),
      link_(new QLabel(this)),
      status_(new QLabel(this)),
      readButton_(new QPushButton(this)),
      setUpButton_(new QPushButton(texts::kSetUp, this)) {
    setWindowTitle(texts::kDialogTitle);
    ports_->setObjectName("port");
    consoleTool_->setObjectName("ov7090");
    garmin_->setObjectName("garmin");
    mtk_->setObjectName("mtk");
    link_->setObjectName("link");
    status_->setObjectName("status");
    readButton_->setObjectName("read");
    setUpButton_->setObjectName("setup");
    for (const std::string& name : choice_.portNames()) ports_->addItem(QString::fromStdString(name));
    // Button ids are the DeviceType values, so the id from idClicked casts straight back to a type
    // in chooseDevice.
    devices_->addButton(consoleTool_, static_cast<int>(DeviceType::ConsoleTool));
    devices_->addButton(garmin_, static_cast<int>(DeviceType::Garmin));
    devices_->addButton(mtk_, static_cast<int>(DeviceType::Mtk));
    // Being the default button, it is triggered by Enter.
    readButton_->setDefault(true);
    auto* cancel = new QPushButton(texts::kCancel, this);
    cancel->setObjectName("cancel");

    auto* choices = new QGridLayout;
    choices->addWidget(ports_, 0, 0);
    choices->addWidget(consoleTool_, 0, 1);
    choices->addWidget(garmin_, 1, 1);
    choices->addWidget(mtk_, 2, 1);
    choices->addWidget(link_, 1, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(readButton_);
    buttons->addWidget(setUpButton_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(buttons);
    layout->addWidget(status_);

    connect(ports_, &QComboBox::activated, this, &PortDialog::choosePort);
    connect(devices_, &QButtonGroup::idClicked, this, &PortDialog::chooseDevice);
    connect(readButton_, &QPushButton::clicked, this, &PortDialog::readDevice);
    connect(setUpButton_, &QPushButton::clicked, this, [this] {
        // Does nothing without a set-up callback; refresh also keeps the button disabled in that
        // case.
        if (setUp_) setUp_(choice_);
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    refresh();
}

void PortDialog::setStatus(const QString& text) {
    status_->setText(text);
    // repaint draws at once rather than waiting for the event loop, so the text appears even while
    // work blocks the window's thread.
    status_->repaint();
}

void PortDialog::choosePort(int index) {
    choice_.choosePort(index);
    refresh();
}

void PortDialog::chooseDevice(int type) {
    choice_.chooseDeviceType(static_cast<DeviceType>(type));
    refresh();
}

void PortDialog::readDevice() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The read runs on the window's thread, and the dialog is accepted afterwards whatever the
    // outcome.
    if (read_) read_(choice_);
    QApplication::restoreOverrideCursor();
    refresh();
    accept();
}

void PortDialog::refresh() {
    // setCurrentIndex does not emit activated, so showing the chosen port does not call choosePort
    // again.
    ports_->setCurrentIndex(choice_.chosenPort());
    consoleTool_->setEnabled(choice_.consoleToolEnabled());
    mtk_->setEnabled(choice_.mtkEnabled());
    // A device type with no button leaves the ticks unchanged.
    if (QAbstractButton* ticked = devices_->button(static_cast<int>(choice_.deviceType()))) ticked->setChecked(true);
    link_->setText(QString::fromStdString(choice_.linkSettings()));
    readButton_->setText(QString::fromStdString(choice_.buttonCaption()));
    // Enabled only when the choice allows set-up and a callback exists to run it.
    setUpButton_->setEnabled(choice_.setUpEnabled() && static_cast<bool>(setUp_));
}

}  // namespace velarun::ui
