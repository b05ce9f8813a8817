#pragma once
// Which output files a conversion keeps: the letters G K N P W anywhere in the -F argument, or all of
// them when none is given (and for every device command).

#include <string_view>

namespace orvosync {

struct OutputChoice {
    bool gpx = true;
    bool kml = true;
    bool nmea = true;
    bool plt = true;
    bool wpt = true;

    static OutputChoice All() { return {}; }
    static OutputChoice FromArgument(std::string_view argument) {
        OutputChoice choice{argument.find('G') != std::string_view::npos, argument.find('K') != std::string_view::npos,
                            argument.find('N') != std::string_view::npos, argument.find('P') != std::string_view::npos,
                            argument.find('W') != std::string_view::npos};
        if (!choice.gpx && !choice.kml && !choice.nmea && !choice.plt && !choice.wpt) return All();
        return choice;
    }
};

}  // namespace orvosync
