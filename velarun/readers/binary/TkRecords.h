#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "libs/binary/Bytes.h"
#include "libs/input/InputFile.h"
#include "velarun/load/LoadContext.h"

namespace velarun {

// The 16-byte track record shared by the ".tk1" and ".tk2" logs.
inline constexpr std::size_t kTkRecordSize = 16;
inline constexpr std::size_t kTkHeaderSize = 1024;

struct TkRecord {
    std::uint32_t packedTime = 0;  // the logged date and time, compared to find records of one second
    int yearsSince2000 = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    double latitude = 0.0;
    double longitude = 0.0;
    double altitude = 0.0;

    bool sameDayAs(const TkRecord& other) const {
        return yearsSince2000 == other.yearsSince2000 && month == other.month && day == other.day;
    }
};

TkRecord decodeTkRecord(ByteSpan record);

// Identity texts of a .tk1 or .tk2 header: the user name and the device text, which the logs keep
// at different offsets.
struct TkIdentity {
    std::string userName;
    std::string device;
};
TkIdentity readTkIdentity(ByteSpan header, std::size_t userNameAt, std::size_t deviceAt);
// Stores them as the user name and the serial number of the unit the file belongs to.
void storeTkIdentity(const TkIdentity& identity, LoadContext& ctx);

// Commits .tk1 and .tk2 records. The logs store whole seconds only, so the records of one second are
// held back until the second is complete and then spread evenly over it: the k-th of n
// records gets k * 1000 / n ms. Committing them with their final times lets every one of
// them count as a point with increasing time.
class TkCommitter {
public:
    // Takes the next record of the current segment.
    void add(const TkRecord& record, LoadContext& ctx);
    // Commits the records still held back (at the end of a segment or of the file).
    void flush(LoadContext& ctx);

private:
    std::vector<TkRecord> sameSecond_;
};

}  // namespace velarun
