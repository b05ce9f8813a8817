#pragma once

namespace velarun::ui {

// The whole program: start-up (numeric locale, settings, main window and its placement, the
// files named on the command line), the event loop, and the settings written back at exit.
int runVelarun(int argc, char** argv);

// Seconds since the program started (for the start-up benchmark).
double secondsSinceStart();

// After QApplication exists: numbers are written with a point whatever the person's locale.
void useCNumericLocale();

}  // namespace velarun::ui
