#pragma once
// The one-byte outcome of every run: printed in the result line and used as the exit code.

#include <span>
#include <string_view>

namespace orvosync {

enum ReturnCode : int {
    CMD_SUCCESS = 0,
    ERROR_PORT = 1,
    ERROR_FILE = 2,
    ERROR_INVALID_CMD = 3,
    ERROR_PARM_NUM = 4,
    ERROR_SESSION_FAILED = 128,
    ERROR_OPEN_PORT_FAILED = 129,
    ERROR_CREATE_FILE_FAILED = 130,
    ERROR_FILE_EXISTED = 131,
    ERROR_TRACKLEN = 132,
    ERROR_FIRMWARE_OBSOLETE = 133,
    ERROR_NO_DEVICE_DETECTED = 134,
    ERROR_QUERY_CONFIG = 135,
    ERROR_READ_LEN = 136,
    ERROR_WRITE_LEN = 137,
    ERROR_FILE_LEN = 138,
    ERROR_CMD_FAILED = 139,
    ERROR_FILE_OPEN = 140,
    ERROR_DEL_WPT_NOT_ALLOW = 141,
    ERROR_DEL_WAYPOINT = 142,
    ERROR_DEL_ROUTE = 143,
    ERROR_DEL_TRACK = 144,
    ERROR_NULL_WAYPOINT = 145,
    ERROR_NULL_ROUTE = 146,
    ERROR_NULL_TRACK = 147,
    ERROR_NAME = 148,
    ERROR_NUM = 149,
    ERROR_FORMAT = 150,
    ERROR_UPLOAD = 151,
    ERROR_FILE_EXIST = 152,
    // Outside the code table:
    ERROR_ACCESS_CODE = 240,
    ERROR_PARTIAL_READ = 241,
};

struct CodeName {
    int code;
    std::string_view name;
};

// The 30 entries of the code table, in table order.
std::span<const CodeName> CodeTable();
// The name printed in the result line (also for the two codes outside the table).
std::string_view ReturnCodeName(int code);

}  // namespace orvosync
