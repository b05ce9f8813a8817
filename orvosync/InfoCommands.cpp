// -X, -V, -I and -M: the connection test and the small queries.

#include <cstdlib>
#include <cstring>

#include "libs/returncodes/ReturnCode.h"
#include "orvosync/Commands.h"
#include "orvosync/Format.h"
#include "orvosync/Messages.h"
#include "orvosync/OutputFile.h"

namespace orvosync {

namespace {

// Reads the bytes as a C string bounded by both the span size and maxLength, so data without a
// terminating zero still stops at its end.
std::string DataAsText(std::span<const std::uint8_t> data, std::size_t maxLength) {
    const char* start = reinterpret_cast<const char*>(data.data());
    return std::string(start, strnlen(start, std::min(data.size(), maxLength)));
}

// Prints 16 bytes per line, each line prefixed by its offset in hex; 20 bytes give a line at
// offset 0 with 16 bytes and one at 0x10 with 4.
std::string HexDump(std::span<const std::uint8_t> bytes) {
    std::string out(text::kHexDumpHeader);
    for (std::size_t line = 0; line < bytes.size(); line += 16) {
        out += Format(text::kHexDumpOffset, static_cast<unsigned>(line));
        for (std::size_t i = line; i < std::min(bytes.size(), line + 16); ++i) out += Format(text::kHexDumpByte, bytes[i]);
        out += text::kLineEnd;
    }
    return out;
}

}  // namespace

// The lambda only reports success, so the result depends on opening and closing the connection.
int RunConnectionTest(DeviceCommand& cmd) {
    return WithConnection(cmd.device, []() -> int { return CMD_SUCCESS; });
}

int RunVersionQuery(DeviceCommand& cmd) {
    return WithConnection(cmd.device, [&]() -> int {
        const QueryReply reply = cmd.device.Query(packet::kFirmwareVersion);
        if (reply.result != CMD_SUCCESS) return ERROR_INVALID_CMD;
        cmd.env.out << DataAsText(reply.Data(), reply.Data().size());
        return CMD_SUCCESS;
    });
}

int RunDeviceInfo(DeviceCommand& cmd) {
    const std::string& file = cmd.Arg(4);
    return WithConnection(cmd.device, [&]() -> int {
        const InfoReply reply = cmd.device.QueryInfo();
        if (reply.result != CMD_SUCCESS) return ERROR_QUERY_CONFIG;
        // A file name of "0" runs the query without writing the info line.
        if (file == "0") return CMD_SUCCESS;
        const DeviceInfo& i = reply.info;
        return WriteTextFile(file, Format(text::kDeviceInfoLine, i.serialNumber, i.userName.c_str(),
                                          unsigned{i.waypointCount}, unsigned{i.routeCount},
                                          unsigned{i.trackPointCount}));
    });
}

int RunServiceQuery(DeviceCommand& cmd) {
    const std::string& argument = cmd.Arg(4);
    char* end = nullptr;
    // The service type is given in hex, so "1A" becomes 26; an argument with no hex digits, or a
    // value above 0xFF, is rejected before connecting.
    const unsigned long type = std::strtoul(argument.c_str(), &end, 16);
    if (end == argument.c_str() || type > 0xFF) return ERROR_INVALID_CMD;
    return WithConnection(cmd.device, [&]() -> int {
        const QueryReply reply = cmd.device.Query(static_cast<std::uint8_t>(type));
        if (reply.result != CMD_SUCCESS) return ERROR_INVALID_CMD;
        // The whole reply packet is dumped, not only its data.
        cmd.env.out << HexDump(reply.packet);
        return CMD_SUCCESS;
    });
}

}  // namespace orvosync
