/*
 * Menu commands for gate files. Loading shows the open dialog and picks the text or XML reader by
 * the type index chosen there. Saving needs at least two gate points, shows the save dialog, and
 * gives the chosen path, completed with the default extension, to the XML writer.
 */
#include "velarun/analysis/gatefiles/GateFileCommands.h"

#include "velarun/analysis/gates/GateTexts.h"

namespace velarun {

namespace {

// The load dialog's second type is the text gate file.
constexpr int kTextGateFileType = 1;

// Only the part after the last slash is checked for a dot, so "runs.v2/course" still gets the
// extension while "course.xml" is left as it is.
std::string withDefaultExtension(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.find('.') == std::string::npos ? path + "." + gate_texts::kGateFileExtension : path;
}

}  // namespace

bool LoadGates(GateSetup& gates, UserInterface& ui) {
    const std::optional<ChosenFile> chosen = ui.chooseFileToOpen(gateFileLoadTypes(), 0);
    if (!chosen) return false;
    return chosen->typeIndex == kTextGateFileType ? ReadTextGateFile(chosen->path, gates, ui)
                                                  : ReadXmlGateFile(chosen->path, gates, ui);
}

bool SaveGates(const GateSetup& gates, UserInterface& ui, const GateSavedHook& saved) {
    if (gates.gatePointCount <= 1) return false;
    const std::optional<ChosenFile> chosen = ui.chooseFileToSave(gateFileSaveTypes(), 0, "");
    if (!chosen) return false;
    return WriteGateFile(withDefaultExtension(chosen->path), gates, CCruncher(), saved);
}

}  // namespace velarun
