#pragma once

#include <memory>
#include <string>

#include "velarun/platform/SettingsStore.h"

class QSettings;

namespace velarun {

// The program settings in the user's configuration folder, organisation "Velarun",
// application "Velarun", group "Settings". The file keeps the type of every value, so a value
// written as text is not taken for a number.
class QtSettingsStore : public SettingsStore {
public:
    QtSettingsStore();
    // The same settings kept in the given file instead of the user's configuration folder.
    explicit QtSettingsStore(const std::string& filePath);
    ~QtSettingsStore() override;

    // False when the settings file exists but cannot be read or written.
    bool isUsable() const;

    std::optional<std::int32_t> readInt(const std::string& name) override;
    std::optional<std::string> readString(const std::string& name) override;
    bool writeInt(const std::string& name, std::int32_t value) override;
    bool writeString(const std::string& name, const std::string& value) override;
    bool remove(const std::string& name) override;

    // The main window's placement, an opaque text kept as "VelarunWindow/WP" beside the settings.
    std::optional<std::string> readWindowPlacement();
    bool writeWindowPlacement(const std::string& placement);

private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace velarun
