#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velarun {

// The persistent settings of the program, a flat set of named values. A read returns nothing
// when the value is missing or stored with another type, so callers keep their default.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual std::optional<std::int32_t> readInt(const std::string& name) = 0;
    virtual std::optional<std::string> readString(const std::string& name) = 0;
    virtual bool writeInt(const std::string& name, std::int32_t value) = 0;
    virtual bool writeString(const std::string& name, const std::string& value) = 0;
    virtual bool remove(const std::string& name) = 0;
};

}  // namespace velarun
