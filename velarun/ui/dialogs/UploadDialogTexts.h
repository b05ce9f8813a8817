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

}  // namespace velarun::ui::upload_dialog_texts
