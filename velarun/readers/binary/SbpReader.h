#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "libs/binary/CompactRecord.h"
#include "velarun/load/RecordReader.h"

namespace velarun {

// Files of compact 32-byte track records: ".sbp" (a 64-byte device header first) and ".bin"
// (records only, as the console tool downloads them).
class CompactRecordFileReader : public RecordReader {
public:
    explicit CompactRecordFileReader(bool hasHeader) : hasHeader_(hasHeader) {}
    void read(InputFile& file, LoadContext& ctx) override;

private:
    void readRecord(std::span<const std::uint8_t, kCompactRecordSize> bytes, LoadContext& ctx);
    std::int64_t minuteStartMs(std::uint32_t packedDateTime);

    bool hasHeader_;
    std::uint32_t lastAccepted_ = 0;
    std::optional<std::uint32_t> lastMinute_;
    std::int64_t lastMinuteStartMs_ = 0;
};

std::unique_ptr<RecordReader> makeSbpReader();
std::unique_ptr<RecordReader> makeBinReader();

// Point capacity for a session whose first file is this log: the number of records + 1 when
// it holds 99 999 or more, else 0 (the loader's default).
std::int64_t sbpInitialCapacity(const std::string& path);
std::int64_t binInitialCapacity(const std::string& path);

}  // namespace velarun
