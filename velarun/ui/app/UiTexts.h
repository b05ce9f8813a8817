/*
 * Collects the window's user-visible strings as constants: captions, menu texts, messages, the
 * file type filters of the open command and the shortcut list shown to the person. A menu text may
 * carry a key sequence after a tab, and a & in it marks the mnemonic letter. Each file type pairs
 * a description with a semicolon-separated pattern list.
 */
#pragma once

#include <vector>

#include "velarun/platform/UserInterface.h"

// The window's own texts: captions, labels, messages and file types, in one place.
namespace velarun::ui::texts {

inline constexpr const char* kProgramName = "Velarun";
// The version as the person sees it, kept apart from kProgramName.
inline constexpr const char* kVersion = "Velarun V6.197";
inline constexpr const char* kCannotInitialize = "cannot initialize Velarun!";
// The name of the installed desktop entry (velarun.desktop) and of the icon.
inline constexpr const char* kDesktopEntryName = "velarun";
// `velarun --help`; the man page packaging/man/velarun.1 lists the same options (a test compares).
inline constexpr const char* kCommandLineHelp =
    "Usage: velarun [OPTION] [FILE...]\n"
    "GPS speed-sailing analysis: opens the track files named as one document and shows their\n"
    "best runs, plots and rankings.\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this help and exit\n"
    "  --version      print the program's version and exit\n"
    "  --             the arguments after it are file names\n"
    "\n"
    "Qt's own options (-platform, -style, -display ...) are taken by Qt.\n"
    "`velarun-cli` gives the same analysis without a window.\n";
// The numbers in these range texts are only text, and nothing here enforces them. 24*60 is 1440
// minutes, the top of the duration range, and an entry such as "90s" means 90 seconds.
inline constexpr const char* kDurationRange =
    "specify duration in minutes or\nseconds (with a trailing 's') range: (1...24*60)";
// From 1 m up to 100000 m, which is 100 km.
inline constexpr const char* kDistanceRange = "specify distance in meters\nrange: (1...100000)";
inline constexpr const char* kNoTimeLimits = "no timelimits";
inline constexpr const char* kNoFilename = "no filename found";
inline constexpr const char* kTreeRoot = "GPS-Files";

// Window placement: section and entry of the settings file.
inline constexpr const char* kPlacementKey = "VelarunWindow/WP";

// Menus and commands.
inline constexpr const char* kMenuFile = "&File";
inline constexpr const char* kMenuExtras = "E&xtras";
inline constexpr const char* kMenuWindow = "&Window";
inline constexpr const char* kMenuHelp = "&Help";
// The part after the tab is the key sequence and &O marks O as the mnemonic, so this reads as Open
// with Ctrl+O.
inline constexpr const char* kOpen = "&Open...\tCtrl+O";
inline constexpr const char* kSaveTrackpoints = "&Save Trackpoints...\tCtrl+S";
inline constexpr const char* kSaveResults = "Save &Results...\tCtrl+R";
inline constexpr const char* kLoadWaypoints = "Load Waypoints...";
// The same Ctrl+L also appears in kAcceleratorList, and each copy has to be changed with the
// other.
inline constexpr const char* kLogNmeaData = "&Log NMEA Data...\tCtrl+L";
inline constexpr const char* kKmlOverlay = "GoogleEarth(TM) Overlay...";
inline constexpr const char* kFilterSettings = "Filter Settings...";
inline constexpr const char* kSetTimeLimits = "Set &Timelimits...";
inline constexpr const char* kResetTimeLimits = "Reset Timelimits";
inline constexpr const char* kShowBestSpeedList = "Show &Bestspeed List...";
inline constexpr const char* kShowRanking = "Show &Ranking...";
// The context menu's variant has no mnemonic and no shortcut, unlike kShowRanking.
inline constexpr const char* kShowRankingContext = "Show Ranking...";
inline constexpr const char* kAbout = "&About Velarun...";
// E&xit and E&xtras share x as their mnemonic letter but sit in different menus, so they do not
// clash.
inline constexpr const char* kExit = "E&xit";

// Windows and dialogs.
inline constexpr const char* kBestSpeedListCaption = "Best Speed List";
inline constexpr const char* kRankingCaption = "Ranking";
inline constexpr const char* kFilterCaption = "Filter Settings";
inline constexpr const char* kTimeLimitCaption = "Enter Start- & Stop-Time";
inline constexpr const char* kAboutCaption = "About Velarun";
// The caption of the cancellable progress shown while a download runs on the worker in
// PortDialogRunner.
inline constexpr const char* kDownloading = "Downloading...";

// The type list of the open command, in its order.
inline const std::vector<FileType> kOpenFileTypes{
    {"all GPS-Files (*.gpx,*.xml,*.sml,*.txt,*.pos,*.nmea,*.sbn,*.sbp,*.bin,*.ubx,*.ubz,*.tk1,*.tk2,*.fit,*.oao,*.gpy)",
     "*.gpx;*.xml;*.sml;*.txt;*.pos;*.nmea;*.sbn;*.sbp;*.bin;*.ubx;*.ubz;*.tk1;*.tk2;*.fit;*.oao;*.gpy"},
    {"NMEA-Files (*.txt,*.nmea)", "*.txt;*.nmea"},
    {"binary SiRF-Files (*.sbn,*.sbp,*.bin)", "*.sbn;*.sbp;*.bin"},
    {"binary files (*.ubx,*.ubz;*.tk1,*.tk2,*.fit,*.oao,*.gpy)", "*.ubx;*.ubz;*.tk1;*.tk2;*.fit;*.oao;*.gpy"},
    {"GPX-Files (*.gpx)", "*.gpx"},
    {"XML-Files (*.xml)", "*.xml"},
    {"SML-Files (*.sml)", "*.sml"},
    {"All Files (*.*)", "*"},
};

// A help text with one shortcut per line and a tab between the key and the description. It binds
// no key, so a changed shortcut has to be edited here by hand; the single letters such as T, D or
// G are plain keys without a modifier.
inline constexpr const char* kAcceleratorList =
    "Ctrl+O\tOpen...\n"
    "Ctrl+S\tSave Trackpoints...\n"
    "Ctrl+R\tSave Results...\n"
    "Ctrl+T\tDownload Trackpoints from GPS...\n"
    "Ctrl+W\tDownload Waypoints from GPS...\n"
    "Ctrl+L\tLog NMEA Data...\n"
    "T\tSet Timelimits...\n"
    "D\tDelete Gates\n"
    "Ctrl+G\tLoad Gates...\n"
    "G\tSave Gates...\n"
    "Ctrl+I\tLoad Background-Image...\n"
    "Ctrl+F\tRegister Background-Image\n"
    "O\tToggle Linestyle\n"
    "P\tShow Speed Polardiagram...\n"
    "N, B\tnext / previous time point\n"
    "K, L\tbackground colour, line colour\n"
    "+, -\tzoom the plot (Shift: fine)\n"
    "<, >, U, Z\tzoom the background image\n"
    "Shift/Alt+arrows\tshift the track plot\n"
    "A\tsatellite check\n";

}  // namespace velarun::ui::texts
