#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "velarun/readers/fit/FitMessageStream.h"

namespace velarun {

// Some watch apps log satellites, HDOP and course only as developer fields, described
// by field_description messages earlier in the file. This keeps the descriptions of
// those fields and reads their values from later messages; every other developer
// field is skipped.
class FitDeveloperFields {
public:
    struct Values {
        std::optional<double> satellites;
        std::optional<double> hdop;
        std::optional<double> headingDegrees;
    };

    void describe(const FitMessage& fieldDescription);
    Values read(const FitMessage& message) const;

private:
    enum class Role { satellites, hdop, heading };
    struct Description {
        Role role = Role::satellites;
        std::uint8_t baseType = 0;
        double scale = 1.0;
        double offset = 0.0;
    };

    static std::optional<Role> roleOf(const std::string& name);

    std::map<std::uint16_t, Description> descriptions_;  // key: data index << 8 | field number
};

}  // namespace velarun
