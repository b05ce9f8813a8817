// The SBP track export: the 64-byte header with the identity and the logging interval, then one
// compact record per point, encoded by the one codec that the readers and the console tool use.

#include <algorithm>

#include "libs/binary/CompactRecord.h"
#include "libs/binary/CompactRecordWriting.h"
#include "libs/binary/SbpHeaderWriting.h"
#include "velarun/export/ExportTexts.h"
#include "velarun/export/TrackWriter.h"

namespace velarun {

namespace {

class SbpTrackWriter : public TrackWriter {
public:
    SbpTrackWriter(const WriterContext& context, OutputFile& file)
        : input_(context.input), ui_(context.ui), file_(file) {}

    bool begin() override {
        const DeviceIdentity& identity = input_.identity;
        const SbpHeaderBytes header =
            encodeSbpHeader(identity.userName, identity.serialNo[0], input_.intervalMs, identity.firmware[0]);
        return written(file_.write(header));
    }

    bool write(const WrittenPoint& point) override {
        return written(file_.write(encodeCompactRecord(compactRecordFromValues(fixValues(point)))));
    }

    // The records still buffered are written out here, so that their failure is reported too.
    bool end() override { return !failed_ && written(file_.flush()); }

private:
    CompactFixValues fixValues(const WrittenPoint& written) const {
        const TrackPoint& p = written.point;
        const ExportDocumentFlags& flags = input_.flags;
        CompactFixValues fix;
        fix.timeMs = p.timeMs;
        fix.latitude = p.latitude;
        fix.longitude = p.longitude;
        fix.altitude = p.altitude;
        fix.groundSpeed = p.groundSpeed;
        fix.course = p.course;
        fix.verticalSpeed = p.verticalSpeed;
        fix.hdop = p.hdop;
        fix.satsUsed = p.satsUsed;
        if (written.satellites != nullptr)
            std::copy_n(written.satellites->usedPrn.begin(), fix.usedPrn.size(), fix.usedPrn.begin());
        fix.speedAccuracy = flags.hasSpeedAccuracy ? p.speedAccuracy : 0.0;
        fix.verticalSpeedAccuracy = flags.hasVerticalSpeedAccuracy ? p.verticalSpeedAccuracy : 0.0;
        return fix;
    }

    // A failed write ends the export (header) or the segment (record), reported each time.
    bool written(bool ok) {
        if (!ok) ui_.showMessage(export_texts::kCannotWriteBinary);
        failed_ = failed_ || !ok;
        return ok;
    }

    const TrackExportInput& input_;
    UserInterface& ui_;
    OutputFile& file_;
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<TrackWriter> makeSbpWriter(const WriterContext& context, OutputFile& file) {
    return std::make_unique<SbpTrackWriter>(context, file);
}

}  // namespace velarun
