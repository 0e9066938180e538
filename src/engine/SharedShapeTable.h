// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/PageBuffer.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>

namespace vyuneta {

// The shapes drawn so far in a plot, shared by all the threads that draw it, each as a 64-bit
// key that fixes its pixels exactly (0 is no shape); every access is atomic. A fixed number of
// slots keeps the memory bounded: a shape that finds no room is drawn again, which changes no
// pixel.
//
// One colour: a shape found in the table is on the picture, or about to be, so it is skipped.
// Varying colours: each shape keeps the highest step number it was drawn with, and a step with
// a lower number is skipped, its pixels being taken by that later step or a later one still. A
// shape of an earlier run has a lower number than any step now, so the table need not be
// cleared between runs.
class SharedShapeTable {
public:
    static constexpr std::size_t maxSlots = std::size_t{1} << 20;

    // Room for the shapes of steps steps, as far as maxSlots allows, the table being cleared when
    // it grows, after forget() or when the numbers are wanted where they were not (or the other
    // way round). Not while threads use it.
    void prepare(std::int64_t steps, bool numbered) {
        std::size_t size = minSlots;
        while (size < maxSlots && static_cast<std::int64_t>(size) < 2 * steps)
            size *= 2;
        const bool grow = size > slotCount_;
        const std::size_t stride = numbered ? 2 : 1;
        if (!grow && !clearNeeded_ && stride == stride_)
            return;
        if (grow) {
            // Room for the numbers too; in one colour their half is never touched, so the
            // system never gives it memory.
            entries_.reset(2 * size);
            used_.reset(maxUsed);
            slotCount_ = size;
        } else if (stride == stride_ && usedCount_.load(std::memory_order_relaxed) <= maxUsed) {
            for (std::size_t i = 0, n = usedCount_.load(std::memory_order_relaxed); i < n; ++i) {
                entries_[used_[i] * stride_] = 0;
                if (stride_ == 2)
                    entries_[used_[i] * 2 + 1] = 0;
            }
        } else {
            std::fill_n(entries_.data(), slotCount_ * std::max(stride, stride_), std::uint64_t{0});
        }
        stride_ = stride;
        usedCount_.store(0, std::memory_order_relaxed);
        mask_ = slotCount_ - 1;
        shift_ = 64 - std::countr_zero(slotCount_);
        clearNeeded_ = false;
        numbered_ = 0;
    }
    // The next prepare() clears the table: the picture no longer holds its shapes.
    void forget() { clearNeeded_ = true; }

    // Varying colours: step numbers handed out so far; numbers only grow while the table lives,
    // so that a shape from an earlier run never makes a later step be skipped.
    std::uint64_t numbered() const { return numbered_; }
    void number(std::uint64_t steps) { numbered_ += steps; }

    // Starts fetching the slots where key would be, for a look a little later.
    void prefetch(std::uint64_t key) const {
        __builtin_prefetch(entries_.data() + home(key) * stride_);
    }

    // One colour: true when the shape is in the table; otherwise it is entered and false.
    bool drawnBefore(std::uint64_t key) {
        bool found = false;
        slotOf(key, found);
        return found;
    }

    // Varying colours: true when the shape was drawn with a number above number; otherwise the
    // shape's number is raised to number and false.
    bool drawnLater(std::uint64_t key, std::uint64_t number) {
        bool found = false;
        const std::size_t slot = slotOf(key, found);
        if (slot == noSlot)
            return false;
        std::atomic_ref<std::uint64_t> highest(entries_[slot * stride_ + 1]);
        std::uint64_t seen = highest.load(std::memory_order_relaxed);
        while (seen < number) {
            if (highest.compare_exchange_weak(seen, number, std::memory_order_relaxed))
                return false;
        }
        return true;
    }

private:
    static constexpr std::size_t minSlots = 4096;
    static constexpr int probes = 16;
    static constexpr std::size_t noSlot = ~std::size_t{0};
    // Slots noted as used, so that a table holding few shapes is cleared quickly; beyond this
    // many the whole table is cleared.
    static constexpr std::size_t maxUsed = std::size_t{1} << 16;

    void noteUsed(std::size_t slot) {
        if (usedCount_.load(std::memory_order_relaxed) > maxUsed)
            return;
        const std::size_t i = usedCount_.fetch_add(1, std::memory_order_relaxed);
        if (i < maxUsed)
            used_[i] = static_cast<std::uint32_t>(slot);
    }

    std::size_t home(std::uint64_t key) const {
        // Multiplicative hashing: the top bits of the product depend on every bit of the key.
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
    }

    // The slot that holds key, entered in an empty one when absent; noSlot when the slots
    // probed hold other shapes.
    std::size_t slotOf(std::uint64_t key, bool& found) {
        const std::size_t first = home(key);
        for (int p = 0; p < probes; ++p) {
            const std::size_t slot = (first + static_cast<std::size_t>(p)) & mask_;
            std::atomic_ref<std::uint64_t> entry(entries_[slot * stride_]);
            std::uint64_t held = entry.load(std::memory_order_relaxed);
            if (held == 0 && entry.compare_exchange_strong(held, key, std::memory_order_relaxed)) {
                noteUsed(slot);
                return slot;
            }
            if (held == key) {
                found = true;
                return slot;
            }
        }
        return noSlot;
    }

    // The slots' keys, one after another in one colour, so that the probes of a look stay in one
    // or two cache lines; in varying colours each key with its highest step number beside it,
    // read in the same cache line.
    PageBuffer<std::uint64_t> entries_;
    std::size_t slotCount_ = 0;
    std::size_t stride_ = 1;
    PageBuffer<std::uint32_t> used_;
    std::atomic<std::size_t> usedCount_{0};
    std::size_t mask_ = 0;
    int shift_ = 64;
    bool clearNeeded_ = true;
    std::uint64_t numbered_ = 0;
};

} // namespace vyuneta
