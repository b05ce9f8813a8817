/*
 * Holds settings in a map of int or string values, so a test can check which type each was written
 * as. A read finds a value only when it was stored with the type asked for; a string read of a
 * name stored as an int yields nothing.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "velarun/platform/SettingsStore.h"

namespace velarun::testing {

// Settings held in memory, with the type each value was stored as.
class MemorySettingsStore : public SettingsStore {
public:
    std::map<std::string, std::variant<std::int32_t, std::string>> values;

    std::optional<std::int32_t> readInt(const std::string& name) override {
        const auto it = values.find(name);
        if (it == values.end() || !std::holds_alternative<std::int32_t>(it->second)) return std::nullopt;
        return std::get<std::int32_t>(it->second);
    }
    std::optional<std::string> readString(const std::string& name) override {
        const auto it = values.find(name);
        if (it == values.end() || !std::holds_alternative<std::string>(it->second)) return std::nullopt;
        return std::get<std::string>(it->second);
    }
    bool writeInt(const std::string& name, std::int32_t value) override {
        values[name] = value;
        return true;
    }
    bool writeString(const std::string& name, const std::string& value) override {
        values[name] = value;
        return true;
    }
    // Returns false when the name was not stored.
    bool remove(const std::string& name) override { return values.erase(name) > 0; }
};

}  // namespace velarun::testing
