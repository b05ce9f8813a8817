#pragma once
// Writing the tool's output files: each is removed first, then created, written whole and closed.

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
// 0, ERROR_CREATE_FILE_FAILED or ERROR_FILE_OPEN (fewer bytes written than given).
int WriteFile(const std::string& path, std::span<const std::uint8_t> bytes);
int WriteTextFile(const std::string& path, std::string_view text);
// The whole file, at most maxBytes of it; nothing when it cannot be opened.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path, std::size_t maxBytes = SIZE_MAX);

}  // namespace orvosync
