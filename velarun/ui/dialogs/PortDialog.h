#pragma once

#include <QDialog>

#include <functional>

#include "velarun/devices/PortChoice.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace velarun::ui {

// "Select COM/USB-Port": the port and the kind of logger to download from. The rules live in
// PortChoice; the read button runs the download the caller gives and then closes with OK.
class PortDialog : public QDialog {
    Q_OBJECT
public:
    using Action = std::function<void(PortChoice&)>;

    // `read` runs the chosen device's download; `setUp` opens the MTK logger's settings (the
    // button stays closed without one).
    PortDialog(PortChoice& choice, Action read, Action setUp = {}, QWidget* parent = nullptr);

    // The status line under the choices: the command being run and the progress of a transfer.
    void setStatus(const QString& text);

private:
    void choosePort(int index);
    void chooseDevice(int type);
    void readDevice();
    void refresh();

    PortChoice& choice_;
    Action read_;
    Action setUp_;
    QComboBox* ports_;
    QRadioButton* consoleTool_;
    QRadioButton* garmin_;
    QRadioButton* mtk_;
    QButtonGroup* devices_;
    QLabel* link_;
    QLabel* status_;
    QPushButton* readButton_;
    QPushButton* setUpButton_;
};

}  // namespace velarun::ui
