#pragma once

#include <array>
#include <string>

#include "velarun/analysis/gatefiles/GateFiles.h"
#include "velarun/analysis/gates/GateCorners.h"
#include "velarun/export/upload/UploadTarget.h"
#include "velarun/model/Session.h"
#include "velarun/platform/HttpClient.h"

namespace velarun {

// The address that registers a start/finish gate on the program's website: the date of the
// best 10 s run, the gate file's name, the track length and the four corners (1e-7 degrees).
// Every "-" of the query reads "m".
std::string GateQueryAddress(const Session& session, const std::string& homePage, const std::string& gateFilePath,
                             double trackLength, const std::array<GatePosition, 4>& corners);

// Registers a start and finish pair with the corners of its rectangle when the user switched
// the gate register on; silent in every outcome, so that the gate file is written whatever
// happens here.
void UploadGate(const Session& session, const UploadConfig& config, HttpClient& http, const std::string& gateFilePath,
                const GateSetup& gates);

// The gate file writer's hook for a saved start and finish pair: the gate register.
GateSavedHook gateRegisterHook(const Session& session, const UploadConfig& config, HttpClient& http);

}  // namespace velarun
