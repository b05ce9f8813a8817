// -B, -S, -L, -Y and -Z: whole memory ranges to and from files.

#include <cstdlib>

#include "libs/returncodes/ReturnCode.h"
#include "orvosync/Commands.h"
#include "orvosync/Format.h"
#include "orvosync/MemoryTransfer.h"
#include "orvosync/Messages.h"
#include "orvosync/OutputFile.h"

namespace orvosync {

namespace {

// Backup and restore use this fixed range: 524288 bytes (512 KB) starting at 0x400a0000.
constexpr std::uint32_t kBackupAddress = 0x400a0000;
constexpr std::uint32_t kBackupLength = 524288;

// Parses hex with strtoul; text without hex digits gives 0.
std::uint32_t HexArgument(const std::string& argument) {
    return static_cast<std::uint32_t>(std::strtoul(argument.c_str(), nullptr, 16));
}

// The log wraps when the write position is behind the read position: the first range runs from the
// read position to the memory end, the second from the memory start to the write position. Start
// 0x1000, size 0x1000, read 0x1800 and write 0x1200 give 0x800 and 0x200 bytes.
int DownloadWrappedLog(Device& device, const LoggerPointers& p, const std::string& file) {
    // The end is computed in 64 bits so that start plus size cannot wrap past 2^32.
    const std::uint64_t memoryEnd = std::uint64_t{p.memoryStart} + p.memorySize;
    const std::uint32_t firstLength =
        memoryEnd > p.readPosition ? static_cast<std::uint32_t>(memoryEnd - p.readPosition) : 0;
    const std::uint32_t secondLength = p.writePosition > p.memoryStart ? p.writePosition - p.memoryStart : 0;
    device.progress().SetTotal(std::uint64_t{firstLength} + secondLength);
    MemoryRead first = ReadMemory(device, p.readPosition, firstLength, kTwoRangeReadRetries);
    if (!first.complete) return ERROR_PARTIAL_READ;
    const MemoryRead second = ReadMemory(device, p.memoryStart, secondLength, kTwoRangeReadRetries);
    if (!second.complete) return ERROR_PARTIAL_READ;
    // The file holds the first range followed by the second.
    first.bytes.insert(first.bytes.end(), second.bytes.begin(), second.bytes.end());
    return WriteFile(file, first.bytes);
}

}  // namespace

int RunBackup(DeviceCommand& cmd) {
    return WithConnection(cmd.device, [&]() -> int {
        cmd.device.progress().SetTotal(kBackupLength);
        return ReadMemoryToFile(cmd.device, kBackupAddress, kBackupLength, cmd.Arg(4));
    });
}

// RestoreFromFile connects and disconnects by itself, so this command has no WithConnection
// wrapper.
int RunRestore(DeviceCommand& cmd) { return RestoreFromFile(cmd.device, kBackupAddress, kBackupLength, cmd.Arg(4)); }

int RunLoggerDownload(DeviceCommand& cmd) {
    const std::string& file = cmd.Arg(4);
    return WithConnection(cmd.device, [&]() -> int {
        // The old file is removed first, so a failed download does not leave a file from an
        // earlier run.
        RemoveFile(file);
        const QueryReply reply = cmd.device.Query(packet::kLoggerPointers);
        if (reply.result != CMD_SUCCESS) return reply.result;
        const std::optional<LoggerPointers> pointers = ParseLoggerPointers(reply.packet);
        if (!pointers) return ERROR_READ_LEN;
        if (pointers->writePosition < pointers->readPosition) return DownloadWrappedLog(cmd.device, *pointers, file);
        const std::uint32_t length = pointers->writePosition - pointers->readPosition;
        cmd.device.progress().SetTotal(length);
        return ReadMemoryToFile(cmd.device, pointers->readPosition, length, file);
    });
}

int RunServiceRead(DeviceCommand& cmd) {
    // The access code is checked before connecting; a wrong read code ends the run without the
    // message the write command prints.
    if (!AccessCodeMatches(cmd.Arg(4), cmd.env.accessCodes.read)) return ERROR_ACCESS_CODE;
    const std::uint32_t address = HexArgument(cmd.Arg(5));
    const std::uint32_t length = HexArgument(cmd.Arg(6));
    return WithConnection(cmd.device, [&]() -> int {
        cmd.device.progress().SetTotal(length);
        return ReadMemoryToFile(cmd.device, address, length, cmd.Arg(7));
    });
}

int RunServiceWrite(DeviceCommand& cmd) {
    if (!AccessCodeMatches(cmd.Arg(4), cmd.env.accessCodes.write)) {
        cmd.env.err << Format(text::kWrongAccessCode, cmd.Arg(4).c_str());
        cmd.env.err.flush();
        return ERROR_ACCESS_CODE;
    }
    // Address and length come from hex arguments; a length of 0 restores the whole file.
    return RestoreFromFile(cmd.device, HexArgument(cmd.Arg(5)), HexArgument(cmd.Arg(6)), cmd.Arg(7));
}

}  // namespace orvosync
