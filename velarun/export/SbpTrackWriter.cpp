// Placeholder until the compact record codec is on this branch: no SBP writer yet.
#include "velarun/export/TrackWriter.h"

namespace velarun {

std::unique_ptr<TrackWriter> makeSbpWriter(const WriterContext&, OutputFile&) { return nullptr; }

}  // namespace velarun
