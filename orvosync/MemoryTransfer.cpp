/*
 * Reads, erases and writes logger memory over the device's link, and reports each transferred
 * block to progress as a negative byte count. Reads request blocks and acknowledge each one;
 * writes announce a chunk, send its data and wait for a step-done packet. A restore announces
 * itself, erases the covering sectors, writes each 64 KB block of the file that is not all 0xFF,
 * and then sends an end-of-restore packet.
 */
#include "orvosync/MemoryTransfer.h"

#include <algorithm>

#include "libs/returncodes/ReturnCode.h"
#include "orvosync/OutputFile.h"

namespace orvosync {

namespace {
constexpr std::uint32_t kFirstReadBlock = 16384;
constexpr std::uint32_t kReadBlockAfterFailure = 512;
constexpr std::uint32_t kSectorBytes = 131072;
constexpr std::uint32_t kWriteChunk = 4064;
constexpr int kWriteRetries = 10;
constexpr std::uint32_t kRestoreBlock = 65536;

bool AllErased(std::span<const std::uint8_t> block) {
    return std::all_of(block.begin(), block.end(), [](std::uint8_t b) { return b == 0xFF; });
}
}  // namespace

MemoryRead ReadMemory(Device& device, std::uint32_t address, std::uint32_t length, int retries) {
    Link& link = device.link();
    MemoryRead read;
    read.bytes.reserve(length);
    std::uint32_t block = kFirstReadBlock;
    while (read.bytes.size() < length) {
        const std::uint32_t done = static_cast<std::uint32_t>(read.bytes.size());
        // The last block is shorter: 40000 bytes are read as 16384, 16384 and 7232, unless a
        // failure drops the block size to 512.
        const std::uint32_t n = std::min(block, length - done);
        link.SendPacket(packet::kReadMemory, AddressRequest(address + done, static_cast<std::uint16_t>(n), 0));
        // Data longer than requested is cut to n bytes; shorter data counts as a failed block.
        if (link.AwaitType(packet::kData, 6000) == 0 && link.Data().size() >= n) {
            link.SendType(packet::kAck);
            read.bytes.insert(read.bytes.end(), link.Data().begin(), link.Data().begin() + n);
            device.progress().Report(-static_cast<std::int64_t>(n));
            continue;
        }
        // Smaller blocks get through a disturbed line more easily.
        block = kReadBlockAfterFailure;
        // The failed block is answered with a NAK and requested again from the same address, now
        // 512 bytes at a time for the rest of the read.
        link.SendType(packet::kNak);
        // With r retries the loop stops at failure r + 1, so kFileReadRetries = 6 lets six failed
        // blocks be requested again.
        if (retries-- <= 0) break;
    }
    read.complete = read.bytes.size() == length;
    return read;
}

int ReadMemoryToFile(Device& device, std::uint32_t address, std::uint32_t length, const std::string& path) {
    RemoveFile(path);
    MemoryRead read = ReadMemory(device, address, length, kFileReadRetries);
    const int written = WriteFile(path, read.bytes);
    if (written != CMD_SUCCESS) return written;
    return read.complete ? CMD_SUCCESS : ERROR_PARTIAL_READ;
}

int EraseSectors(Device& device, std::uint32_t address, std::uint32_t length) {
    Link& link = device.link();
    const std::uint64_t end = static_cast<std::uint64_t>(address) + length;
    std::uint64_t covered = address;
    // Sends one erase request per 128 KB sector, starting at the address itself; 200000 bytes from
    // address 0 need the sectors at 0 and 131072.
    for (std::uint64_t sector = address; sector < end; sector += kSectorBytes) {
        link.SendPacket(packet::kEraseSector, AddressRequest(static_cast<std::uint32_t>(sector), 0, 0));
        device.timing().Sleep(1000);
        if (link.AwaitType(packet::kStepDone, 5000) != 0) break;
        covered = sector + kSectorBytes;
    }
    device.timing().Sleep(1000);
    return covered >= end ? CMD_SUCCESS : ERROR_CMD_FAILED;
}

bool WriteMemory(Device& device, std::uint32_t address, std::span<const std::uint8_t> bytes) {
    Link& link = device.link();
    int retries = kWriteRetries;
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Chunks are at most 4064 bytes; a 65536-byte block goes as 16 chunks of 4064 and one of
        // 512.
        const std::size_t n = std::min<std::size_t>(kWriteChunk, bytes.size() - done);
        link.SendPacket(packet::kWriteMemory,
                        AddressRequest(address + static_cast<std::uint32_t>(done), static_cast<std::uint16_t>(n), 0));
        device.timing().Sleep(10);
        link.SendPacket(packet::kData, bytes.subspan(done, n));
        if (link.AwaitType(packet::kStepDone, 6000) == 0) {
            done += n;
            device.progress().Report(-static_cast<std::int64_t>(n));
        } else if (retries-- <= 0) {
            return false;
        }
    }
    return true;
}

namespace {

int RestoreImage(Device& device, std::uint32_t address, std::uint32_t length, const std::string& path) {
    std::optional<std::vector<std::uint8_t>> image = ReadFile(path);
    if (!image) return ERROR_FILE_OPEN;
    // A length of 0 takes the file as it is; in either case its size must be a whole number of 64
    // KB blocks.
    const std::size_t expected = length != 0 ? length : image->size();
    if (image->size() != expected || image->size() % kRestoreBlock != 0) return ERROR_FILE_LEN;
    device.progress().SetTotal(image->size());
    if (const int erased = EraseSectors(device, address, static_cast<std::uint32_t>(image->size()));
        erased != CMD_SUCCESS) {
        return erased;
    }
    std::size_t written = 0;
    for (std::size_t offset = 0; offset < image->size(); offset += kRestoreBlock) {
        std::span<const std::uint8_t> block = std::span<const std::uint8_t>(*image).subspan(offset, kRestoreBlock);
        // Blocks that are all 0xFF are not written after the erase; they are only counted for
        // progress.
        if (AllErased(block)) {
            device.progress().Report(-static_cast<std::int64_t>(kRestoreBlock));
        } else if (!WriteMemory(device, address + static_cast<std::uint32_t>(offset), block)) {
            return ERROR_UPLOAD;
        }
        written += block.size();
    }
    return written == image->size() ? CMD_SUCCESS : ERROR_WRITE_LEN;
}

}  // namespace

int RestoreFromFile(Device& device, std::uint32_t address, std::uint32_t length, const std::string& path) {
    if (const int connected = device.Connect(); connected != CMD_SUCCESS) return connected;
    Link& link = device.link();
    link.SendType(packet::kAnnounceRestore);
    // The acknowledgement is awaited for at most 500 ms, and its absence does not stop the
    // restore.
    link.AwaitType(packet::kAck, 500);
    const int result = RestoreImage(device, address, length, path);
    // The end packet and the disconnect follow whatever RestoreImage returned, so a failed restore
    // still closes the session.
    link.SendType(packet::kEndRestore);
    device.Disconnect();
    return result;
}

}  // namespace orvosync
