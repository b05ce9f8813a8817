#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "velarun/model/AppSettings.h"
#include "velarun/model/Session.h"

namespace velarun::cli {

// Analysis settings a command may set. Each one given overrides the default and the value
// the load sets automatically.
struct AnalysisOptions {
    std::string unit = "knots";
    std::optional<int> rows;
    int category = 8;
    bool noDoppler = false;
    bool projected = false;
    bool interpolate = false;
    bool noLeg = false;
    bool noFilters = false;
    bool altitude = false;
    std::optional<int> integration;
    bool gaussian = false;
    bool noGaussian = false;
    std::optional<double> alphaRadius;
    std::optional<int> rankingAverages;
    std::optional<int> minSpeedKnots;
    std::optional<int> minSats;
    std::optional<int> maxHdop;
    std::optional<int> maxSpeedErrorTenths;
    std::optional<int> maxAccelTenths;
    std::optional<std::string> request;
    std::optional<std::string> limits;  // see TimeLimitsOption
    std::optional<int> dopplerVariant;
    bool referenceSearch = false;

    void addTo(CLI::App& command);
    // Program settings, before loading.
    void applyToProgram(AppSettings& app) const;
    // Document settings, after loading and before the analysis.
    void applyToDocument(Session& session) const;
};

}  // namespace velarun::cli
