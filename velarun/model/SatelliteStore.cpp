/*
 * Hands out satellite slot entries from anonymous mappings of 65536 entries each, so an entry
 * never moves once allocated. References are the running count, one-based, and at() splits ref - 1
 * into block and offset. The destructor and clear unmap every block.
 */
#include "velarun/model/SatelliteStore.h"

#include <sys/mman.h>

#include <new>
#include <utility>

namespace velarun {

namespace {
constexpr std::size_t kBlockBytes = 65536 * sizeof(SatelliteSlots);
}

SatelliteStore::~SatelliteStore() { clear(); }

SatelliteStore::SatelliteStore(SatelliteStore&& other) noexcept
    : blocks_(std::move(other.blocks_)), count_(std::exchange(other.count_, 0)) {
    // A moved-from vector is only left valid, so it is cleared to keep the other store's
    // destructor from unmapping the blocks now owned here.
    other.blocks_.clear();
}

SatelliteStore& SatelliteStore::operator=(SatelliteStore&& other) noexcept {
    if (this != &other) {
        clear();
        blocks_ = std::move(other.blocks_);
        other.blocks_.clear();
        count_ = std::exchange(other.count_, 0);
    }
    return *this;
}

std::uint32_t SatelliteStore::allocate() {
    if (count_ == blocks_.size() * kBlockEntries) {
        static_assert(kBlockBytes == kBlockEntries * sizeof(SatelliteSlots));
        void* block = mmap(nullptr, kBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) throw std::bad_alloc();
        madvise(block, kBlockBytes, MADV_HUGEPAGE);
        blocks_.push_back(static_cast<SatelliteSlots*>(block));
    }
    ++count_;
    return static_cast<std::uint32_t>(count_);
}

SatelliteSlots& SatelliteStore::at(std::uint32_t ref) {
    const std::size_t index = ref - 1;
    // Ref 65537 gives index 65536: block 1, entry 0.
    return blocks_[index / kBlockEntries][index % kBlockEntries];
}

const SatelliteSlots& SatelliteStore::at(std::uint32_t ref) const {
    const std::size_t index = ref - 1;
    return blocks_[index / kBlockEntries][index % kBlockEntries];
}

void SatelliteStore::clear() {
    for (SatelliteSlots* block : blocks_) munmap(block, kBlockBytes);
    blocks_.clear();
    count_ = 0;
}

}  // namespace velarun
