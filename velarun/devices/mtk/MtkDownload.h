#pragma once
// Download of an MTK logger's whole memory into a file, decoded into the session.

#include <string>

#include "velarun/devices/mtk/MtkLink.h"
#include "velarun/model/Session.h"

namespace velarun {

// Where the download keeps the memory image: "MTKData.bin" in the per-user data folder;
// nothing when that folder is not available.
std::optional<std::string> mtkLogFilePath();

// Connects to the logger on `devicePath`, stops its logging, reads its memory into `binPath`
// (with progress through the user interface, which may cancel between blocks), decodes it into
// `session`, offers to erase the logger and puts its log interval back. True when the memory
// was decoded; the session then holds the download's points and tracks (maybe none).
bool DownloadMtkLog(MtkLink& link, const std::string& devicePath, const std::string& binPath, Session& session);

// The download as the port dialog's read button runs it: its own port, "MTKData.bin" in the
// per-user data folder.
bool DownloadMtkTracks(const std::string& devicePath, Session& session, UserInterface& ui,
                       const MtkTimings& timings = {});

}  // namespace velarun
