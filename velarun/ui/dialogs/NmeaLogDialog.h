#pragma once
// The "NMEA Log" dialog: live display and recording of a receiver's NMEA stream. The logic is
// the core's NmeaLogger; this window shows it and feeds it the sentences its reader hands over.

#include <QDialog>

#include <memory>

#include "velarun/devices/nmealog/NmeaLogger.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;

namespace velarun {

class NmeaLogDialog : public QDialog {
    Q_OBJECT

public:
    // `ports` as listed for this dialog (no "USB" entry); `comPort` is the program's port
    // setting; recordings go to `folder`.
    NmeaLogDialog(UserInterface& ui, std::vector<serial::PortEntry> ports, int& comPort, const std::string& folder,
                  QWidget* parent = nullptr);
    ~NmeaLogDialog() override;

    NmeaLogger& logger() { return *logger_; }
    // Handles the sentence the reader waits with, if any (queued from the reader thread).
    void handlePendingSentence();

    void done(int result) override;

private:
    void build(const std::vector<serial::PortEntry>& ports, int comPort);
    void refresh();
    QLabel* addValue(QGridLayout* grid, int row, int column, const char* caption);

    std::unique_ptr<NmeaLogger> logger_;
    bool shutDown_ = false;
    QComboBox* portList_ = nullptr;
    QComboBox* baudList_ = nullptr;
    QRadioButton* knots_ = nullptr;
    QRadioButton* kmh_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QPushButton* recordButton_ = nullptr;
    QPushButton* quitButton_ = nullptr;
    std::array<QCheckBox*, 4> recordChecks_{};
    QLabel* fix_ = nullptr;
    QLabel* time_ = nullptr;
    QLabel* speed_ = nullptr;
    QLabel* max_ = nullptr;
    QLabel* max10s_ = nullptr;
    QLabel* latitude_ = nullptr;
    QLabel* longitude_ = nullptr;
    QLabel* altitude_ = nullptr;
    QLabel* sats_ = nullptr;
    QLabel* satIds_ = nullptr;
    QLabel* hdop_ = nullptr;
    QLabel* cog_ = nullptr;
    QLabel* fileName_ = nullptr;
    QLabel* recorded_ = nullptr;
};

}  // namespace velarun
