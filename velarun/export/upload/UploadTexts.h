/*
 * Holds the fixed texts of the results upload: messages shown to the user, names of settings and
 * keychain entries, file names and URL paths, printf-style formats for the preview, and the pieces
 * of the result document.
 */
#pragma once

// Texts of the results upload, its queries and its document, kept together so each exists once.
namespace velarun::upload_texts {

// Messages.
inline constexpr const char* kNoData = "no data for automated upload of results available!";
inline constexpr const char* kSingleFilesOnly = "automated upload of results for single files possible only!";
// The %s receives the full path of the server file.
inline constexpr const char* kCannotOpenServerFile = "cannot open upload server file:\n%s!";
inline constexpr const char* kCannotConnect = "cannot connect to the Internet!";
inline constexpr const char* kLoginNotSet = "Username and Password for VE3Z not set!\ncannot send data!";
inline constexpr const char* kTransmissionError = "Error during data transmission!\nno internet connection?";
inline constexpr const char* kUploadedTo = "results uploaded to:\n%s";
inline constexpr const char* kLeagueOk = "ok!";
// The first %s receives the target name and the second the name of its host setting.
inline constexpr const char* kNoAddressSet = "no upload address set for %s!\nenter it as \"%s\" in the settings.";
inline constexpr const char* kPasswordKeptForRun =
    "no keychain available: the upload password is kept until the program ends.";

// Settings and keychain names.
inline constexpr const char* kLoginValue = "VE3ZUserName";
// Name of the password entry in the keychain and in the per-run map; the password is not written
// to the settings.
inline constexpr const char* kPasswordSecret = "VE3ZPassWord";
// Read by ReadUploadConfig.
inline constexpr const char* kHomePageValue = "homepage";
inline constexpr const char* kGateRegisterValue = "gateregister";

// Files and paths.
inline constexpr const char* kServerFileName = "UploadServerPage.txt";
// Appended to a service host to give the post address.
inline constexpr const char* kServiceUploadPath = "/autoupload.aspx";
// Appended to the same host and opened after a successful post.
inline constexpr const char* kServiceUploadsPage = "/mygps.aspx?mnu=myuploads";
inline constexpr const char* kLeagueNorthPath = "/uploadSpeed.php";
inline constexpr const char* kLeagueIslandPath = "/uploadSpeedSLI.php";
// Takes two strings through its %s fields.
inline constexpr const char* kLeagueConfirmation = "%s/Posten.php?email=%s";
inline constexpr const char* kGateRegisterPath = "/upload/uploadGate.php";
// Content type of the result document post.
inline constexpr const char* kFormContentType = "application/x-www-form-urlencoded";

// Preview.
inline constexpr const char* kPreviewTarget = "-> %s\n";
inline constexpr const char* kPreviewCustomTarget = "-> [Custom Website] %s\n";
inline constexpr const char* kPreviewSpeeds = "\n%s speed, no interpolation%s\n";
inline constexpr const char* kPreviewDoppler = "Doppler";
inline constexpr const char* kPreviewSpline = ", cubic spline integration (10s)";
inline constexpr const char* kPreviewPositional = "positional";
inline constexpr const char* kPreviewMinSpeed = "min. speed.: %dknots";
inline constexpr const char* kPreviewMaxSdop = ", max. SDOP: %.1fknots";
inline constexpr const char* kPreviewMaxAccel = ", max. accel.: %.1fm/s^2";
inline constexpr const char* kPreviewMaxHdop = ", max. HDoP: %d";
inline constexpr const char* kPreviewMinSats = ", min. sats: %d";
// %lld needs a long long argument.
inline constexpr const char* kPreviewTotals = "\n\ntotal length: %.1fkm, duration %lldmin\n";
inline constexpr const char* kPreviewBest10s = "\nbest 10s runs:\n";
// Each %6.3f prints at least 6 characters with three decimals.
inline constexpr const char* kPreview10sRow = " %d: %6.3fknots %6.3fkm/h  [%.1fm %.3fs]\n";
inline constexpr const char* kPreviewAverage = "\naverage: %6.3fknots %6.3fkm/h\n\nbest other runs:\n";
inline constexpr const char* kPreviewMaxSpeed = "max. speed: %6.3fknots %6.3fkm/h\n";
inline constexpr const char* kPreviewWindowRow = " %4.0f%s %6.3f knots %6.3fkm/h  [%.1fm %.3fs]\n";
inline constexpr const char* kPreviewMetres = "m:  ";
inline constexpr const char* kPreviewSeconds = "s: ";
inline constexpr const char* kPreview30min = " 30min:   %6.3f knots %6.3fkm/h  [%.1fm %.1fs]\n";
inline constexpr const char* kPreview1hour = " 1hour:   %6.3f knots %6.3fkm/h  [%.1fm %.1fs]\n";
inline constexpr const char* kPreview12hours = " 12hours:  %6.3f knots %6.3fkm/h  [%.1fm %.1fs]\n";
inline constexpr const char* kPreview24hours = " 24hours:  %6.3f knots %6.3fkm/h  [%.1fm %.1fs]\n";
inline constexpr const char* kPreviewAlpha = " alpha %.0fm: %6.3f knots %6.3fkm/h  [%.1fm %.1fs]\n";

// Result document.
inline constexpr const char* kDocumentHead =
    "speedResults=%3C%3Fxml version=%221.0%22 encoding=%22UTF-8%22 standalone=%22yes%22%3F%3E";
inline constexpr const char* kDocumentVersion = "2.0";
inline constexpr const char* kCreator = "%s - %s";
inline constexpr const char* kSoftwareName = "Velarun";
inline constexpr const char* kWindDirection = "270.0";
// Four-digit year, zero-padded fields and a trailing Z; used by utcDateTimeText.
inline constexpr const char* kDateTime = "%4d-%02d-%02dT%02d:%02d:%02dZ";
// Used by utcClockText.
inline constexpr const char* kClockTime = "%02d:%02d:%02d";
// %% prints a literal %, so each point but the last is followed by the text "%0A", a
// percent-encoded line break.
inline constexpr const char* kPointText = "%.8f %.8f,%%0A";
// The last point has no line break after it.
inline constexpr const char* kLastPointText = "%.8f %.8f";
// Four names, so any index into this array must lie from 0 to 3.
inline constexpr const char* kIntegrationNames[] = {"rectangle", "trapezoidal", "quadratic", "cubicspline"};
inline constexpr const char* kDoppler = "doppler";
inline constexpr const char* kPositional = "positional";
// Shown in place of the password in a dry run's league query.
inline constexpr const char* kHiddenPassword = "***";

}  // namespace velarun::upload_texts
