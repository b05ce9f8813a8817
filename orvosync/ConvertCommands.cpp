// -F: conversions of binary files without a device.

#include "libs/returncodes/ReturnCode.h"
#include "orvosync/BinaryLogs.h"
#include "orvosync/Bytes.h"
#include "orvosync/CommandLine.h"
#include "orvosync/Commands.h"
#include "orvosync/OutputFile.h"
#include "orvosync/Outputs.h"

namespace orvosync {

namespace {

// The program, the choice, the type, the input and the output.
constexpr std::size_t kConversionArgumentCount = 5;

// The input is read whole before any output is touched, so an output name that equals the input
// cannot destroy it.
int ConvertFile(TypeCode type, const std::string& input, const OutputTarget& target) {
    // Only SBP input is read with a size limit (kMaxSbpFileBytes). All other inputs are read
    // without one.
    const std::size_t limit = type == TypeCode::Sbp ? kMaxSbpFileBytes : SIZE_MAX;
    const std::optional<Bytes> bytes = ReadFile(input, limit);
    if (!bytes) return ERROR_FILE_OPEN;
    switch (type) {
        // Waypoint and track inputs are dump files, split into device records. An empty dump still
        // goes on to the outputs.
        case TypeCode::Waypoints: return WriteWaypointOutputs(target, DumpFileRecords(*bytes), 0);
        case TypeCode::Tracks: return WriteDeviceTrackOutputs(target, DumpFileRecords(*bytes), 0);
        case TypeCode::Sbp:
            // An empty binary log gives ERROR_FILE before any output is written.
            return bytes->empty() ? ERROR_FILE : WriteSbpOutputs(target, DecodeSbpFile(*bytes));
        case TypeCode::Sbn:
            return bytes->empty() ? ERROR_FILE : WriteSbnOutputs(target, ScanSbnFile(*bytes).fixes);
        case TypeCode::SbpSplit: return bytes->empty() ? ERROR_FILE : SplitSbpFile(*bytes, target.name);
        default: return CMD_SUCCESS;
    }
}

bool IsConversion(TypeCode type) {
    return type == TypeCode::Waypoints || type == TypeCode::Tracks || type == TypeCode::Sbp ||
           type == TypeCode::Sbn || type == TypeCode::SbpSplit;
}

}  // namespace

int RunConversion(const std::vector<std::string>& args, Environment& env) {
    if (args.size() != kConversionArgumentCount) return ERROR_PARM_NUM;
    const TypeCode type = ParseTypeKeyword(args[2]);
    // A keyword that names no conversion ends the run with success and does nothing.
    if (!IsConversion(type)) return CMD_SUCCESS;
    // This check runs before the input is read, so a refused run touches no file.
    if (HasEmptyOutputName(args)) return ERROR_CREATE_FILE_FAILED;
    const Gpsbabel gpsbabel(env.gpsbabelProgram);
    return ConvertFile(type, args[3], OutputTarget{args[4], OutputChoice::FromArgument(args[1]), gpsbabel});
}

}  // namespace orvosync
