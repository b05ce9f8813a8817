#pragma once
// Writing the tool's output files: each is written whole beside its name and only then takes the
// place of a file of that name, so that a write that fails leaves no cut file behind.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvosync {

// Removes a file (or a symbolic link) of that name; devices, pipes and folders are left alone.
// True when nothing of that name exists afterwards.
bool RemoveFile(const std::string& path);
// 0, ERROR_CREATE_FILE_FAILED (nothing could be created, also for an empty name) or
// ERROR_FILE_OPEN (not every byte could be written; a file of that name then stays as it was).
int WriteFile(const std::string& path, std::span<const std::uint8_t> bytes);
int WriteTextFile(const std::string& path, std::string_view text);
// The whole file, at most maxBytes of it; nothing when it cannot be opened.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path, std::size_t maxBytes = SIZE_MAX);

}  // namespace orvosync
