#pragma once
// The names of the console tool's return codes: printed in its result line and code list, and
// shown by the program when a run of the tool fails.

#include <array>
#include <string_view>

#include "libs/returncodes/ReturnCode.h"

namespace orvosync::text {

// Names for the two codes that have no entry in the code table.
inline constexpr std::string_view kAccessDeniedName = "ERROR_ACCESS_CODE";
inline constexpr std::string_view kPartialReadName = "ERROR_PARTIAL_READ";
inline constexpr std::string_view kUnknownCodeName = "UNKNOWN_ERROR";

// The code table, in table order.
inline constexpr std::array<CodeName, 30> kCodeTable = {{
    {CMD_SUCCESS, "CMD_SUCCESS"},
    {ERROR_PORT, "ERROR_PORT"},
    {ERROR_FILE, "ERROR_FILE"},
    {ERROR_INVALID_CMD, "ERROR_INVALID_CMD"},
    {ERROR_PARM_NUM, "ERROR_PARM_NUM"},
    {ERROR_SESSION_FAILED, "ERROR_SESSION_FAILED"},
    {ERROR_OPEN_PORT_FAILED, "ERROR_OPEN_PORT_FAILED"},
    {ERROR_CREATE_FILE_FAILED, "ERROR_CREATE_FILE_FAILED"},
    {ERROR_FILE_EXISTED, "ERROR_FILE_EXISTED"},
    {ERROR_TRACKLEN, "ERROR_TRACKLEN"},
    {ERROR_FIRMWARE_OBSOLETE, "ERROR_FIRMWARE_OBSOLETE"},
    {ERROR_NO_DEVICE_DETECTED, "ERROR_NO_DEVICE_DETECTED"},
    {ERROR_QUERY_CONFIG, "ERROR_QUERY_CONFIG"},
    {ERROR_READ_LEN, "ERROR_READ_LEN"},
    {ERROR_WRITE_LEN, "ERROR_WRITE_LEN"},
    {ERROR_FILE_LEN, "ERROR_FILE_LEN"},
    {ERROR_CMD_FAILED, "ERROR_CMD_FAILED"},
    {ERROR_FILE_OPEN, "ERROR_FILE_OPEN"},
    {ERROR_DEL_WPT_NOT_ALLOW, "ERROR_DEL_WPT_NOT_ALLOW"},
    {ERROR_DEL_WAYPOINT, "ERROR_DEL_WAYPOINT"},
    {ERROR_DEL_ROUTE, "ERROR_DEL_ROUTE"},
    {ERROR_DEL_TRACK, "ERROR_DEL_TRACK"},
    {ERROR_NULL_WAYPOINT, "ERROR_NULL_WAYPOINT"},
    {ERROR_NULL_ROUTE, "ERROR_NULL_ROUTE"},
    {ERROR_NULL_TRACK, "ERROR_NULL_TRACK"},
    {ERROR_NAME, "ERROR_NAME"},
    {ERROR_NUM, "ERROR_NUM"},
    {ERROR_FORMAT, "ERROR_FORMAT"},
    {ERROR_UPLOAD, "ERROR_UPLOAD"},
    {ERROR_FILE_EXIST, "ERROR_FILE_EXIST"},
}};

}  // namespace orvosync::text
