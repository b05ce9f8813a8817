#pragma once

#include "velarun/load/ReaderRegistry.h"

namespace velarun {

// Files of compact 32-byte track records: ".sbp" (a 64-byte device header first) and ".bin"
// (records only, as the console tool downloads them).
class CompactRecordFileReader : public RecordReader {
public:
    explicit CompactRecordFileReader(bool hasHeader) : hasHeader_(hasHeader) {}
    void read(InputFile& file, LoadContext& ctx) override;

private:
    bool hasHeader_;
};

std::unique_ptr<RecordReader> makeSbpReader();
std::unique_ptr<RecordReader> makeBinReader();

}  // namespace velarun
