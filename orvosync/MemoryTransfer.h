#pragma once
// Bulk transfers of logger memory: reading ranges, erasing sectors, writing, and the restore of a
// whole block from a file.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "orvosync/Device.h"

namespace orvosync {

// Retry budgets of the memory read: one failed block uses one up.
inline constexpr int kFileReadRetries = 6;
inline constexpr int kTwoRangeReadRetries = 3;
inline constexpr int kTrackReadRetries = 30;

struct MemoryRead {
    std::vector<std::uint8_t> bytes;
    bool complete = false;
};

// Reads [address, address + length); stops early when the retries are used up.
MemoryRead ReadMemory(Device& device, std::uint32_t address, std::uint32_t length, int retries);
// The same into a file (removed first): 0, ERROR_CREATE_FILE_FAILED, ERROR_FILE_OPEN, or
// ERROR_PARTIAL_READ after writing the part that was read.
int ReadMemoryToFile(Device& device, std::uint32_t address, std::uint32_t length, const std::string& path);

// Erases the 128 KB sectors that cover the range: 0 or ERROR_CMD_FAILED.
int EraseSectors(Device& device, std::uint32_t address, std::uint32_t length);
// Writes the bytes in chunks; false when a chunk could not be written within the retries.
bool WriteMemory(Device& device, std::uint32_t address, std::span<const std::uint8_t> bytes);

// Connects, writes the file into [address, address + length) and disconnects. A length of 0 means the
// file's size.
int RestoreFromFile(Device& device, std::uint32_t address, std::uint32_t length, const std::string& path);

}  // namespace orvosync
