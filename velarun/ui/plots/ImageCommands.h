#pragma once

#include <optional>
#include <string>
#include <vector>

#include "velarun/export/BackgroundImages.h"
#include "velarun/ui/plots/PlotHub.h"

class QWidget;

namespace velarun {

class CachedPlotWidget;

// The "Recently Used Images" dialog: the entry picked, -1 for "New", nothing for "Cancel".
std::optional<int> chooseRecentImage(QWidget* parent, const std::vector<std::string>& recent);

// "Load Background-Image...": a registered picture starts at offset (0, 0) and image zoom 1;
// the track plot is rebuilt in every case.
bool loadBackgroundImageCommand(PlotHub& hub, ImageServices& services);

// Writes a plot as a PNG picture or, for a name ending in ".svg", as an SVG drawing.
bool writePlotPicture(CachedPlotWidget& plot, const std::string& path);

// "Save Plot as Image...": asks for the name and type, then writes the plot at its size.
void savePlotAsImage(CachedPlotWidget& plot, UserInterface& ui);

}  // namespace velarun
