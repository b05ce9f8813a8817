/*
 * Registers a command's analysis options with CLI11 and copies the parsed values into the program
 * settings and the document settings. The checks on the category list, the alpha radius and the
 * time limits run at parse time. That lets applyToDocument parse the same texts again and ignore
 * their errors. Optional fields are applied only when given, so unset ones keep the loaded or
 * automatic values. applyToProgram is meant for before loading and applyToDocument for after it.
 */
#include "velarun/cli/AnalysisOptions.h"

#include <map>
#include <sstream>

#include "velarun/cli/TimeLimitsOption.h"
#include "velarun/model/AnalysisSettings.h"
#include "velarun/model/Format.h"
#include "velarun/model/SpeedUnits.h"

namespace velarun::cli {

namespace {

// One factor per --unit name, with kmh as 1. The keys match the IsMember check on --unit, and the
// default "knots" is among them, so at() in applyToDocument finds every value the parser accepts.
const std::map<std::string, double> kUnitFactors{{"kmh", 1.0}, {"knots", kKmhPerKnot}, {"mph", 1.609344}};

// Categories below 2 cannot be requested. The upper bound is kCategoryCount, which is exclusive.
constexpr int kFirstRequestable = 2;

// "all" or a comma-separated list of categories 2 to 16; empty on a bad list.
std::vector<int> requestedCategories(const std::string& text) {
    std::vector<int> categories;
    if (text == "all") {
        for (int c = kFirstRequestable; c < kCategoryCount; ++c) categories.push_back(c);
        return categories;
    }
    // Each comma-separated item must parse as a whole number. stoi throws on an empty or
    // non-numeric item, as in "2,,5", and either failure rejects the whole list. An empty text
    // yields no items and so an empty list too.
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        try {
            std::size_t used = 0;
            const int c = std::stoi(item, &used);
            // `used` catches trailing text such as "3x". A duplicate such as "4,4" is kept twice,
            // which only sets the same request twice.
            if (used != item.size() || c < kFirstRequestable || c >= kCategoryCount) return {};
            categories.push_back(c);
        } catch (const std::exception&) {
            return {};
        }
    }
    return categories;
}

// CLI11 validators return an empty string on success and the message otherwise. An empty list
// stands for every kind of rejection.
std::string checkRequest(const std::string& text) {
    return requestedCategories(text).empty() ? "expected 'all' or categories 2 to 16 separated by commas" : "";
}

// A number within [lowest, highest]; "nan" is none (it passes every comparison).
CLI::Validator finiteRange(double lowest, double highest) {
    return CLI::Validator(
        [=](const std::string& text) -> std::string {
            try {
                std::size_t used = 0;
                // The whole text must be a number. An out-of-range stod throws and lands on the
                // message. NaN fails both comparisons, and infinity fails the upper one.
                const double value = std::stod(text, &used);
                if (used == text.size() && value >= lowest && value <= highest) return "";
            } catch (const std::exception&) {
            }
            return format("expected a number from %g to %g", lowest, highest);
        },
        format("FLOAT in [%g - %g]", lowest, highest));
}

std::string checkLimits(const std::string& text) {
    std::string error;
    // Parsed only for its error text; the value is parsed again in applyToDocument.
    TimeLimitsOption::parse(text, error);
    return error;
}

}  // namespace

void AnalysisOptions::addTo(CLI::App& command) {
    command.add_option("--unit", unit, "display unit of the report")->check(CLI::IsMember({"kmh", "knots", "mph"}));
    command.add_option("--rows", rows, "number of best runs per category")->check(CLI::Range(1, 100));
    command.add_option("--category", category, "result category ranked across several files (0 to 16)")
        ->check(CLI::Range(0, 16));
    command.add_flag("--no-doppler", noDoppler, "compute speeds from positions, not device speeds");
    command.add_flag("--projected", projected, "projected (straight) speeds");
    command.add_flag("--interpolate", interpolate, "interpolate distance runs to their exact length");
    command.add_flag("--no-leg", noLeg, "allow several runs per leg");
    command.add_flag("--no-filters", noFilters, "ignore the quality marks of the points");
    command.add_flag("--altitude", altitude, "let altitude enter positions and device speeds");
    command.add_option("--integration", integration, "0 rectangular, 1 trapezoidal, 2 quadratic, 3 cubic spline")
        ->check(CLI::Range(0, 3));
    auto* gaussianFlag = command.add_flag("--gaussian", gaussian, "Gaussian error propagation");
    // The two Gaussian flags exclude each other, so the parser refuses a command that gives both.
    command.add_flag("--no-gaussian", noGaussian, "mean speed errors")->excludes(gaussianFlag);
    command.add_option("--alpha-radius", alphaRadius, "alpha radius in metres")->check(finiteRange(10.0, 100.0));
    command.add_option("--ranking-averages", rankingAverages, "values per file in the ranking")
        ->check(CLI::Range(1, 5));
    command.add_option("--min-speed", minSpeedKnots, "minimum analysis speed in knots")->check(CLI::Range(0, 30));
    command.add_option("--min-sats", minSats, "minimum number of satellites")->check(CLI::Range(3, 20));
    command.add_option("--max-hdop", maxHdop, "maximum HDoP")->check(CLI::Range(1, 20));
    command.add_option("--max-sdop", maxSpeedErrorTenths, "maximum speed error in tenths of a knot")
        ->check(CLI::Range(1, 50));
    command.add_option("--max-accel", maxAccelTenths, "maximum acceleration in tenths of m/s²")
        ->check(CLI::Range(1, 400));
    command.add_option("--request", request, "also search these categories: CAT[,CAT...] or all")
        ->check(CLI::Validator(checkRequest, "CAT[,CAT...]|all"));
    command.add_option("--limits", limits,
                     "time limits START,STOP: UTC seconds since 1970, ISO 8601 date-times (2022-04-11T11:20:00Z) "
                     "or clock times HH:MM[:SS] in UTC on the first day of the data")
        ->check(CLI::Validator(checkLimits, "START,STOP"));
    command.add_option("--doppler-variant", dopplerVariant, "0 ground speed, 1 3-D solution, 2 earth-centred")
        ->check(CLI::Range(0, 2));
    command.add_flag("--reference-search", referenceSearch,
                     "find the runs by walking from every start point (slow; the results are the same)");
}

void AnalysisOptions::applyToProgram(AppSettings& app) const {
    // Only the options given replace the loaded program settings. rows becomes maxRows, the row
    // count the analyses are later called with.
    if (rows) app.maxRows = *rows;
    if (minSpeedKnots) app.minAnalysisSpeedKnots = *minSpeedKnots;
    if (minSats) app.minSats = *minSats;
    if (maxHdop) app.maxHdop = *maxHdop;
}

void AnalysisOptions::applyToDocument(Session& session) const {
    AnalysisSettings& settings = session.analysis;
    // Unit, category and the plain flags are always written, so their defaults override the
    // document's values. noDoppler can only switch device speeds off, never on.
    settings.unitFactor = kUnitFactors.at(unit);
    settings.currentCategory = category;
    if (noDoppler) settings.useDopplerSpeeds = false;
    settings.projectedSpeeds = projected;
    settings.interpolate = interpolate;
    settings.oneRunPerLeg = !noLeg;
    settings.filtersOn = !noFilters;
    settings.useAltitude = altitude;
    if (integration) settings.integrationMode = *integration;
    // With neither Gaussian flag given, the document's choice stays as it is.
    if (gaussian) settings.gaussianErrors = true;
    if (noGaussian) settings.gaussianErrors = false;
    if (alphaRadius) settings.alphaRadius = *alphaRadius;
    if (rankingAverages) settings.rankingAverages = *rankingAverages;
    if (maxSpeedErrorTenths) settings.maxSpeedErrorTenths = *maxSpeedErrorTenths;
    if (maxAccelTenths) settings.maxAccelTenths = *maxAccelTenths;
    if (dopplerVariant) settings.dopplerVariant = *dopplerVariant;
    // Requested categories are only added; none already set is cleared. The text has already
    // passed checkRequest, so the list is not empty here.
    if (request)
        for (int c : requestedCategories(*request)) settings.categoryRequested[static_cast<std::size_t>(c)] = true;
    std::string error;
    // A bad limits text was already refused at parse time, so the error is not looked at here.
    if (limits)
        if (const std::optional<TimeLimitsOption> parsed = TimeLimitsOption::parse(*limits, error))
            parsed->applyTo(session);
}

}  // namespace velarun::cli
