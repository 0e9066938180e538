// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vyuneta {

// Remembers recently drawn shapes, so that a shape drawn again in the same colour and pen, with
// nothing of another colour or pen drawn since, can be skipped: it would set the same pixels to
// the colour they already hold. A fixed number of slots keeps the memory bounded; a shape that
// was pushed out is simply drawn again. One thread's own: nothing in it is safe to share, and
// each thread of the engine (and each picture surface) keeps one.
//
// A plot of a closed curve draws a few thousand segments over and over, so the lookup runs at
// nearly every step: the slots are grouped three to a cache line, which keeps the shapes that
// hash alike from pushing each other out and costs one memory access per lookup.
class ThreadShapeCache {
public:
    enum class Kind : std::uint32_t { Line = 1, Dot = 2, Circle = 3 };

    ThreadShapeCache() : buckets_(bucketCount) {}

    // True when the shape is already on the surface since the last invalidate(); otherwise the
    // shape is recorded as drawn and false is returned.
    bool drawnBefore(Kind kind, float a, float b, float c, float d) {
        // Where hardly any shape repeats (long segments that seldom meet again, or a colour that
        // changes every few steps) a lookup costs more than it saves: the cache then rests for
        // a while, answering false and recording nothing, and afterwards tries again.
        if (resting_ != 0) {
            --resting_;
            return false;
        }
        const bool hit = lookUp(kind, a, b, c, d);
        hits_ += hit ? 1 : 0;
        if (++lookups_ == trialLength) {
            if (hits_ < trialLength / 8)
                resting_ = restLength;
            lookups_ = 0;
            hits_ = 0;
        }
        return hit;
    }

    // Forgets every shape: after a change of colour or pen.
    void invalidate() {
        if (++generation_ == maxGeneration) {
            std::fill(buckets_.begin(), buckets_.end(), Bucket{});
            generation_ = 1;
        }
    }

    // Forgets every shape and how often shapes repeated: before a new picture.
    void reset() {
        invalidate();
        lookups_ = 0;
        hits_ = 0;
        resting_ = 0;
    }

private:
    static constexpr int ways = 3;
    static constexpr std::uint32_t kindBits = 2;
    static constexpr std::uint32_t maxGeneration = std::uint32_t{1} << (32 - kindBits);
    static constexpr int bucketBits = 13;
    static constexpr std::size_t bucketCount = std::size_t{1} << bucketBits;
    static constexpr std::uint32_t trialLength = 1024;
    static constexpr std::uint32_t restLength = 15 * trialLength;

    struct alignas(64) Bucket {
        std::uint64_t keys[ways][2] = {};
        std::uint32_t tags[ways] = {}; // generation and kind; generation 0 marks an empty slot
        std::uint32_t next = 0;        // the slot to replace next when all are in use
    };
    static_assert(sizeof(Bucket) == 64);

    bool lookUp(Kind kind, float a, float b, float c, float d) {
        const float values[4] = {a, b, c, d};
        std::uint64_t key[2];
        std::memcpy(key, values, sizeof key);
        const std::uint32_t tag = (generation_ << kindBits) | static_cast<std::uint32_t>(kind);
        // Multiplicative hashing: the top bits of each product depend on every bit of its word.
        const std::uint64_t h =
            ((key[0] ^ static_cast<std::uint64_t>(kind)) * 0x9E3779B97F4A7C15ull) ^
            (key[1] * 0xC2B2AE3D27D4EB4Full);
        Bucket& bucket = buckets_[static_cast<std::size_t>(h >> (64 - bucketBits))];
        for (int s = 0; s < ways; ++s) {
            if (bucket.tags[s] == tag && bucket.keys[s][0] == key[0] && bucket.keys[s][1] == key[1])
                return true;
        }
        // Fill a slot left from an earlier generation first, else take turns.
        int slot = -1;
        for (int s = 0; s < ways && slot < 0; ++s) {
            if ((bucket.tags[s] >> kindBits) != generation_)
                slot = s;
        }
        if (slot < 0) {
            slot = static_cast<int>(bucket.next);
            bucket.next = (bucket.next + 1) % ways;
        }
        bucket.tags[slot] = tag;
        bucket.keys[slot][0] = key[0];
        bucket.keys[slot][1] = key[1];
        return false;
    }

    std::vector<Bucket> buckets_;
    std::uint32_t generation_ = 1;
    std::uint32_t lookups_ = 0; // of the current trial
    std::uint32_t hits_ = 0;    // of the current trial
    std::uint32_t resting_ = 0; // shapes still to let pass unlooked
};

} // namespace vyuneta
