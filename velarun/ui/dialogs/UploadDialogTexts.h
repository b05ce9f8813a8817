#pragma once

// Captions of the upload's dialogs, kept together so each exists once.
namespace velarun::ui::upload_dialog_texts {

inline constexpr const char* kLoginCaption = "E-Mail-Address and Password for Upload";
inline constexpr const char* kLoginLabel = "E-Mail-Address:";
inline constexpr const char* kPasswordLabel = "Password:";
inline constexpr const char* kOk = "OK";
inline constexpr const char* kCancel = "Cancel";
inline constexpr int kLoginMaxLength = 199;

inline constexpr const char* kPreviewCaption = "Results Preview";
inline constexpr const char* kSend = "Send";
inline constexpr int kPreviewMargin = 5;

// Commands.
inline constexpr const char* kSetLogin = "Set E-Mail-Address and Password...";
inline constexpr const char* kSendSpeedSurfing = "Send Results to GPSSpeedSurfing...\tCtrl+U";
inline constexpr const char* kSendKiteSurfing = "Send Results to GPSKiteSurfing...";
inline constexpr const char* kSendIceSailing = "Send Results to GPSIceSailing...";
inline constexpr const char* kSendCustom = "Send Results to Custom Website...";
inline constexpr const char* kSendLeagueNorth = "Send Results to SpeedLeagueNorth...";
inline constexpr const char* kSendLeagueIsland = "Send Results to SpeedLeagueIsland...";

}  // namespace velarun::ui::upload_dialog_texts
