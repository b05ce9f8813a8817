#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "velarun/model/AppSettings.h"
#include "velarun/model/Session.h"

namespace velarun {

// What the document says about the upload beyond the session.
struct DocumentFacts {
    std::string login;
    std::string password;
    bool hidePassword = false;  // a dry run shows "***" in its place
    std::string homePage;
    std::int64_t startTimeMs = 0;
    bool twoDevices = false;
};

// The timed passes between several gates, from the gate analysis.
struct GatePasses {
    double averageSpeedKmh = 0.0;   // rank-1 gate run
    double maxSpeedKmh = 0.0;       // highest point speed within the rank-1 gate run
    std::vector<int> gateIds;       // one per gate line
    std::vector<std::int64_t> crossingTimesMs;  // instant i: crossing of gate i + 1
    std::string crossingId;
};

// The document `speedResults` the ranking services take, built in the order of the upload:
// the head from the linear pass, its result items, the projected items from the projected
// pass, the gate part and the session's point list.
class ResultDocument {
public:
    ResultDocument(const Session& session, const DocumentFacts& facts);

    // Result items of the pass with the upload settings ("linear").
    void addLinearItems(const Session& session);
    // Result items of the pass with projected speeds.
    void addProjectedItems(const Session& session);
    // The gate part; it is placed after the projected items whenever it is added.
    void setGatePart(const Session& session, const GatePasses& passes);
    // The point list of the session (`AllPoints`), then the printed text as the request body.
    std::string finish(const Session& session, const AppSettings& app);

private:
    pugi::xml_document document_;
    pugi::xml_node root_;
    pugi::xml_document gatePart_;
    bool twoDevices_ = false;
};

// Maximum point speed of a gate run (km/h): the point before its end and the points before
// that within its duration.
double gateRunMaxSpeed(const Session& session, int endIndex, std::uint32_t durationMs);

}  // namespace velarun
