#pragma once

class QObject;

namespace velarun::ui {

class MainWindow;

// For the review screenshots: when VELARUN_GRAB_DIR is set, the program walks through the states
// named in VELARUN_GRAB_STATES (comma-separated: "mode:N" for result category N, "filter",
// "bestlist", "ranking", "ports" (the port dialog of the downloads), and the gate states of GateScreenshots.h), writes one PNG per state into that folder (prefixed with
// VELARUN_GRAB_PREFIX) and quits. The states "time-open" and "time-doppler" print times for the
// benchmark instead. Without the variable it does nothing.
class ScreenshotDriver {
public:
    // Nobody sits at an unattended run: message boxes and questions are answered No (or OK)
    // as soon as they are up. Call before files are opened.
    static void answerMessagesIfAsked(QObject* owner);
    // Walks through the states once the files are open.
    static void startIfAsked(MainWindow& window);
};

}  // namespace velarun::ui
