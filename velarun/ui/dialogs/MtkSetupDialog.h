#pragma once
// The "MTK Set-Up" dialog: shows an MTK logger's settings and changes them on the logger. The
// port dialog opens it for the chosen port: `Connect` first (false: no logger, nothing shown),
// then exec(). Closing the dialog closes the port.

#include <QDialog>

#include <array>
#include <memory>
#include <span>
#include <string>

#include "velarun/devices/mtk/MtkSetup.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;

namespace velarun {

class MtkSetupDialog : public QDialog {
    Q_OBJECT

public:
    MtkSetupDialog(UserInterface& ui, const MtkTimings& timings = {}, QWidget* parent = nullptr);
    ~MtkSetupDialog() override;

    // Connects to the logger on `devicePath` and reads its settings.
    bool Connect(const std::string& devicePath);
    void done(int result) override;

    MtkSetup& setup() { return *setup_; }

private:
    void build();
    void refresh();
    void run(void (MtkSetup::*action)(int), int argument);
    QComboBox* addList(QGridLayout* grid, int row, const char* caption, std::span<const MtkChoice> choices);

    CSerialCom port_;
    MtkLink link_;
    std::unique_ptr<MtkSetup> setup_;
    QLabel* firmware_ = nullptr;
    QLabel* item9_ = nullptr;
    QLabel* records_ = nullptr;
    QLabel* bytesUsed_ = nullptr;
    QComboBox* logTime_ = nullptr;
    QComboBox* logSpeed_ = nullptr;
    QComboBox* logRange_ = nullptr;
    QComboBox* logMode_ = nullptr;
    QCheckBox* logEnable_ = nullptr;
    QCheckBox* waasEnable_ = nullptr;
    std::array<QLabel*, 4> rates_{};
};

}  // namespace velarun
