// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SharedShapeTable.h"

#include <bit>

namespace vyuneta {

void SharedShapeTable::allocate(std::size_t slots, std::size_t stride) {
    entries_.reset(slots * stride);
    slotCount_ = slots;
    stride_ = stride;
    mask_ = slots - 1;
    shift_ = 64 - std::countr_zero(slots);
}

void SharedShapeTable::prepare(std::int64_t steps, bool numbered) {
    // Room for the shapes of the steps as far as firstMaxSlots; beyond that the table grows
    // only with the shapes entered.
    std::size_t size = minSlots;
    while (size < firstMaxSlots && static_cast<std::int64_t>(size) < 2 * steps)
        size *= 2;
    const std::size_t stride = numbered ? 2 : 1;
    if (!clearNeeded_ && stride == stride_ && slotCount_ != 0) {
        if (size > slotCount_)
            resize(size);
        return;
    }
    // A table grown by a long plot goes back to the system: fresh pages come zeroed, quicker
    // than clearing them, and a short plot after it commits only what it fills.
    allocate(size, stride);
    used_.store(0, std::memory_order_relaxed);
    clearNeeded_ = false;
    numbered_ = 0;
}

void SharedShapeTable::enter() {
    for (;;) {
        inside_.fetch_add(1);
        if (growing_.load() == 0)
            return;
        if (inside_.fetch_sub(1) == 1)
            inside_.notify_all();
        growing_.wait(1);
    }
}

void SharedShapeTable::leave(std::size_t entered) {
    if (entered != 0)
        used_.fetch_add(entered, std::memory_order_relaxed);
    // Half full: the probes of a new shape grow long, and some would find no room.
    const bool full =
        slotCount_ < maxSlots && 2 * used_.load(std::memory_order_relaxed) > slotCount_;
    if (inside_.fetch_sub(1) == 1 && growing_.load() != 0)
        inside_.notify_all();
    if (full)
        grow();
}

void SharedShapeTable::resize(std::size_t size) {
    PageBuffer<std::uint64_t> old;
    old.swap(entries_);
    const std::size_t oldCount = slotCount_;
    allocate(size, stride_);
    // The home slot is the top bits of the key's hash, so the old slots, read in order, fill
    // the new ones nearly in order too: the copy streams through memory.
    std::size_t kept = 0;
    for (std::size_t s = 0; s < oldCount; ++s) {
        const std::uint64_t key = old[s * stride_];
        if (key == 0)
            continue;
        const std::size_t first = home(key);
        for (int p = 0; p < probes; ++p) {
            const std::size_t slot = (first + static_cast<std::size_t>(p)) & mask_;
            if (entries_[slot * stride_] != 0)
                continue;
            entries_[slot * stride_] = key;
            if (stride_ == 2)
                entries_[slot * 2 + 1] = old[s * 2 + 1];
            ++kept;
            break;
        }
        // A shape without room is left out: it is drawn again if met again.
    }
    used_.store(kept, std::memory_order_relaxed);
}

void SharedShapeTable::grow() {
    int idle = 0;
    if (!growing_.compare_exchange_strong(idle, 1))
        return; // another thread grows it
    for (int n = inside_.load(); n != 0; n = inside_.load())
        inside_.wait(n);
    const std::size_t used = used_.load(std::memory_order_relaxed);
    if (slotCount_ < maxSlots && 2 * used > slotCount_) {
        // Twice the room (more where the threads entered many shapes while it waited): a quarter
        // full again, and at most four times the memory the shapes need.
        std::size_t size = 2 * slotCount_;
        while (size < maxSlots && size < 2 * used)
            size *= 2;
        resize(size);
    }
    growing_.store(0);
    growing_.notify_all();
}

} // namespace vyuneta
