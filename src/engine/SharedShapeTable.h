// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/PageBuffer.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace vyuneta {

// The shapes drawn so far in a plot, shared by all the threads that draw it, each as a 64-bit
// key that fixes its pixels exactly (0 is no shape); every access is atomic. The table starts
// at a size that the plot's steps may fill and grows with the shapes entered, up to maxSlots:
// a short plot commits a few pages only, a curve of millions of distinct segments still finds
// them. A shape that finds no room
// is drawn again, which changes no pixel.
//
// One colour: a shape found in the table is on the picture, or about to be, so it is skipped.
// Varying colours: each shape keeps the highest step number it was drawn with, and a step with
// a lower number is skipped, its pixels being taken by that later step or a later one still. A
// shape of an earlier run has a lower number than any step now, so the table need not be
// cleared between runs.
//
// The threads look shapes up between enter() and leave(), a block of steps at a time; the table
// grows while no thread is inside, the others waiting in enter() meanwhile.
class SharedShapeTable {
public:
    static constexpr std::size_t minSlots = 4096;
    // The first size follows the steps of the plot up to this many slots (8 MB, twice that with
    // the numbers); the table grows past it only as the shapes come, up to maxSlots.
    static constexpr std::size_t firstMaxSlots = std::size_t{1} << 20;
    static constexpr std::size_t maxSlots = std::size_t{1} << 23;

    // The table for a plot of the given steps: cleared after forget() or when the numbers are
    // wanted where they were not (or the other way round), back to its first size; otherwise
    // kept, made larger where the steps want more. Not while threads use it.
    void prepare(std::int64_t steps, bool numbered);
    // The next prepare() clears the table: the picture no longer holds its shapes.
    void forget() { clearNeeded_ = true; }
    std::size_t slotCount() const { return slotCount_; }

    // Varying colours: step numbers handed out so far; numbers only grow while the table lives,
    // so that a shape from an earlier run never makes a later step be skipped.
    std::uint64_t numbered() const { return numbered_; }
    void number(std::uint64_t steps) { numbered_ += steps; }

    // Before a thread's look-ups; waits while the table grows.
    void enter();
    // After them, with the number of shapes the thread entered meanwhile. When the table has
    // filled past its load, the thread makes it larger.
    void leave(std::size_t entered);

    // Starts fetching the slots where key would be, for a look a little later.
    void prefetch(std::uint64_t key) const {
        __builtin_prefetch(entries_.data() + home(key) * stride_);
    }

    // One colour: true when the shape is in the table; otherwise it is entered (entered counts
    // it) and false.
    bool drawnBefore(std::uint64_t key, std::size_t& entered) {
        bool found = false;
        slotOf(key, found, entered);
        return found;
    }

    // Varying colours: true when the shape was drawn with a number above number; otherwise the
    // shape's number is raised to number and false.
    bool drawnLater(std::uint64_t key, std::uint64_t number, std::size_t& entered) {
        bool found = false;
        const std::size_t slot = slotOf(key, found, entered);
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
    static constexpr int probes = 16;
    static constexpr std::size_t noSlot = ~std::size_t{0};

    std::size_t home(std::uint64_t key) const {
        // Multiplicative hashing: the top bits of the product depend on every bit of the key.
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
    }

    // The slot that holds key, entered in an empty one when absent; noSlot when the slots
    // probed hold other shapes.
    std::size_t slotOf(std::uint64_t key, bool& found, std::size_t& entered) {
        const std::size_t first = home(key);
        for (int p = 0; p < probes; ++p) {
            const std::size_t slot = (first + static_cast<std::size_t>(p)) & mask_;
            std::atomic_ref<std::uint64_t> entry(entries_[slot * stride_]);
            std::uint64_t held = entry.load(std::memory_order_relaxed);
            if (held == 0 && entry.compare_exchange_strong(held, key, std::memory_order_relaxed)) {
                ++entered;
                return slot;
            }
            if (held == key) {
                found = true;
                return slot;
            }
        }
        return noSlot;
    }

    void allocate(std::size_t slots, std::size_t stride);
    // Enters every shape in a table of size slots; no thread may be inside.
    void resize(std::size_t size);
    void grow();

    // The slots' keys, one after another in one colour, so that the probes of a look stay in one
    // or two cache lines; in varying colours each key with its highest step number beside it,
    // read in the same cache line.
    PageBuffer<std::uint64_t> entries_;
    std::size_t slotCount_ = 0;
    std::size_t stride_ = 1;
    std::size_t mask_ = 0;
    int shift_ = 64;
    bool clearNeeded_ = true;
    std::uint64_t numbered_ = 0;
    // Shapes entered by the threads that have left; threads between enter() and leave(); set
    // while one thread grows the table.
    std::atomic<std::size_t> used_{0};
    std::atomic<int> inside_{0};
    std::atomic<int> growing_{0};
};

} // namespace vyuneta
