#pragma once

#include <vector>

#include "sessiongen/Fix.h"

namespace velarun::sessiongen {

// Receives the fixes of a session in time order. One implementation per output format; the
// generator knows nothing of formats.
class FixWriter {
public:
    virtual ~FixWriter() = default;
    virtual void write(const Fix& fix) = 0;
    // After the last fix (file trailers).
    virtual void finish() {}
};

// Keeps every fix, for tests and small sessions.
class FixCollector final : public FixWriter {
public:
    void write(const Fix& fix) override { fixes.push_back(fix); }
    std::vector<Fix> fixes;
};

}  // namespace velarun::sessiongen
