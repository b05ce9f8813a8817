/*
 * Turns the bytes of one or more chained FIT files into FitRecords and a verdict on whether they
 * were read whole. FitDecoding::run checks the first header and then calls decodeFile for each
 * chained file in turn. decodeFile settles the data size, streams the messages through
 * readFitMessages into a fresh FitFileRecords, and then compares the file checksum. FitFileRecords
 * routes record, field_description and timestamp_correlation messages, and holds the records until
 * the file has been read so their times can be made absolute. Only the first problem noted is
 * reported, and the result is complete only when none was noted.
 */
#include "velarun/readers/fit/FitDecoder.h"

#include <fstream>
#include <iterator>

#include "libs/binary/Bytes.h"
#include "velarun/readers/fit/FitCrc.h"
#include "velarun/readers/fit/FitDeveloperFields.h"
#include "velarun/readers/fit/FitFileHeader.h"
#include "velarun/readers/fit/FitProblems.h"
#include "velarun/readers/fit/FitProfile.h"
#include "velarun/readers/fit/FitRecordMapping.h"
#include "velarun/readers/fit/FitTimeCorrelation.h"

namespace velarun {

namespace {

constexpr std::size_t kChecksumSize = 2;

// The records of one FIT file (a file may hold several chained ones). Relative times
// can only be made absolute once the file's correlations are known, so the records
// wait here until the file has been read.
class FitFileRecords {
public:
    void onMessage(const FitMessage& message) {
        switch (message.definition.globalNumber) {
            case fit_profile::record::kMessage:
                // Keeps the count of correlations seen so far beside the record; appendTo later
                // hands that count, with the record's time, to toAbsolute.
                if (auto record = fitRecordFromMessage(message, developerFields_))
                    pending_.push_back({*record, correlation_.count()});
                break;
            // fitRecordFromMessage reads developer fields as soon as a record arrives, so a
            // description only affects records that come after it.
            case fit_profile::field_description::kMessage: developerFields_.describe(message); break;
            case fit_profile::timestamp_correlation::kMessage: correlation_.add(message); break;
            default: break;
        }
    }

    void appendTo(std::vector<FitRecord>& records) const {
        records.reserve(records.size() + pending_.size());
        for (const auto& [record, correlationsBefore] : pending_) {
            records.push_back(record);
            records.back().time = correlation_.toAbsolute(record.time, correlationsBefore);
        }
    }

private:
    struct Pending {
        FitRecord record;
        std::size_t correlationsBefore = 0;
    };

    FitDeveloperFields developerFields_;
    FitTimeCorrelation correlation_;
    std::vector<Pending> pending_;
};

class FitDecoding {
public:
    explicit FitDecoding(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    FitDecodeResult run() {
        const auto first = readFitFileHeader(bytes_);
        if (first.check != FitHeaderCheck::ok) {
            result_.problem = first.check == FitHeaderCheck::badChecksum ? fit_problem::kHeaderChecksum
                                                                         : fit_problem::kNoHeader;
            return std::move(result_);
        }
        // Chained files follow one another; bytes after the last that do not start
        // with a FIT header are padding.
        std::size_t start = 0;
        auto header = first;
        while (true) {
            const auto next = decodeFile(start, header.header);
            // The loop stops when decodeFile gave up or when this file's checksum ends exactly at
            // the end of the bytes. A following header that fails its check also ends the loop
            // without noting a problem, so trailing padding does not make the result incomplete.
            if (!next || *next >= bytes_.size()) break;
            start = *next;
            header = readFitFileHeader(bytes_.subspan(start));
            if (header.check != FitHeaderCheck::ok) break;
        }
        result_.complete = result_.problem.empty();
        return std::move(result_);
    }

private:
    void note(const char* problem) {
        // Only the first problem is kept, so a later one cannot hide the cause that stopped
        // decoding.
        if (result_.problem.empty()) result_.problem = problem;
    }

    // Decodes the file starting at start; returns where the next chained file would
    // begin, or nothing when decoding has to stop here.
    std::optional<std::size_t> decodeFile(std::size_t start, const FitFileHeader& header) {
        const std::size_t dataStart = start + header.headerSize;
        // readFitFileHeader accepts a header only if headerSize fits within the bytes from start,
        // so dataStart never passes the end and this subtraction cannot underflow.
        const std::size_t available = bytes_.size() - dataStart;
        std::size_t dataSize = header.dataSize;
        bool cut = false;
        // A zero size with more than the two checksum bytes left means all remaining bytes are
        // treated as data. For example, 100 available bytes give a dataSize of 100. With no known
        // checksum position, decoding ends after this file.
        if (dataSize == 0 && available > kChecksumSize) {
            note(fit_problem::kUnknownSize);
            dataSize = available;
            cut = true;
        } else if (dataSize > available || available - dataSize < kChecksumSize) {
            note(fit_problem::kFileCut);
            dataSize = std::min(dataSize, available);
            cut = true;
        }

        FitFileRecords records;
        const auto damage = readFitMessages(bytes_.subspan(dataStart, dataSize),
                                            [&records](const FitMessage& message) { records.onMessage(message); });
        // Records are appended even when the walk stopped early, so a damaged file keeps what was
        // decoded before the damage.
        records.appendTo(result_.records);
        if (damage) note(*damage);
        // After damage or a cut, the checksum position cannot be trusted, so neither this checksum
        // nor any later chained file is read.
        if (damage || cut) return std::nullopt;

        const std::size_t checksumAt = dataStart + dataSize;
        // The checksum covers this file's header and data, from start up to the stored checksum. A
        // mismatch is noted, but the records are kept and the next chained file is still tried.
        if (readU16le(bytes_, checksumAt) != fitCrc16(bytes_.subspan(start, checksumAt - start)))
            note(fit_problem::kFileChecksum);
        return checksumAt + kChecksumSize;
    }

    std::span<const std::uint8_t> bytes_;
    FitDecodeResult result_;
};

}  // namespace

FitDecodeResult decodeFit(std::span<const std::uint8_t> bytes) { return FitDecoding(bytes).run(); }

FitDecodeResult decodeFitFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    // An empty file gives empty bytes and goes on to decodeFit, which reports kNoHeader. Only a
    // failed open or badbit leads to kCannotRead.
    if (file) bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (!file.is_open() || file.bad()) {
        FitDecodeResult unreadable;
        unreadable.problem = fit_problem::kCannotRead;
        return unreadable;
    }
    return decodeFit(bytes);
}

}  // namespace velarun
