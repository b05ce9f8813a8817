#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velarun/load/InputFile.h"
#include "velarun/load/LoadContext.h"
#include "velarun/readers/Bytes.h"

namespace velarun {

// The 16-byte track record shared by the Wintec ".tk1" and ".tk2" logs.
inline constexpr std::size_t kWintecRecordSize = 16;
inline constexpr std::size_t kWintecHeaderSize = 1024;

struct WintecRecord {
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

    bool sameDayAs(const WintecRecord& other) const {
        return yearsSince2000 == other.yearsSince2000 && month == other.month && day == other.day;
    }
};

WintecRecord decodeWintecRecord(ByteSpan record);

// Identity texts of a Wintec header: the user name and the device text, which the logs keep
// at different offsets.
struct WintecIdentity {
    std::string userName;
    std::string device;
};
WintecIdentity readWintecIdentity(ByteSpan header, std::size_t userNameAt, std::size_t deviceAt);
// Stores them as the user name and the serial number of the unit the file belongs to.
void storeWintecIdentity(const WintecIdentity& identity, LoadContext& ctx);

// Commits Wintec records. The logs store whole seconds only, so the records of one second are
// held back until the second is complete and then spread evenly over it: the k-th of n
// records gets k * 1000 / n ms. Committing them with their final times lets every one of
// them count as a point with increasing time.
class WintecCommitter {
public:
    // Takes the next record of the current segment.
    void add(const WintecRecord& record, LoadContext& ctx);
    // Commits the records still held back (at the end of a segment or of the file).
    void flush(LoadContext& ctx);

private:
    std::vector<WintecRecord> sameSecond_;
};

}  // namespace velarun
