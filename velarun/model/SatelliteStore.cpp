#include "velarun/model/SatelliteStore.h"

namespace velarun {

std::uint32_t SatelliteStore::allocate() {
    if (count_ == blocks_.size() * kBlockEntries)
        blocks_.push_back(std::make_unique<SatelliteSlots[]>(kBlockEntries));  // value-initialised
    ++count_;
    return static_cast<std::uint32_t>(count_);
}

SatelliteSlots& SatelliteStore::at(std::uint32_t ref) {
    const std::size_t index = ref - 1;
    return blocks_[index / kBlockEntries][index % kBlockEntries];
}

const SatelliteSlots& SatelliteStore::at(std::uint32_t ref) const {
    const std::size_t index = ref - 1;
    return blocks_[index / kBlockEntries][index % kBlockEntries];
}

void SatelliteStore::clear() {
    blocks_.clear();
    count_ = 0;
}

}  // namespace velarun
