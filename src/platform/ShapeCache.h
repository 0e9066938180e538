#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace vyuneta {

// Remembers recently drawn shapes, so that a shape drawn again in the same colour and pen, with
// nothing of another colour or pen drawn since, can be skipped: it would set the same pixels to
// the colour they already hold. A fixed number of slots keeps the memory bounded; a shape that
// was pushed out is simply drawn again.
class ShapeCache {
public:
    enum class Kind : std::uint32_t { Line = 1, Dot = 2, Circle = 3 };

    ShapeCache() : slots_(slotCount) {}

    // True when the shape is already on the surface since the last invalidate(); otherwise the
    // shape is recorded as drawn and false is returned.
    bool drawnBefore(Kind kind, float a, float b, float c, float d) {
        Slot key{};
        key.values[0] = a;
        key.values[1] = b;
        key.values[2] = c;
        key.values[3] = d;
        key.kind = static_cast<std::uint32_t>(kind);
        key.generation = generation_;
        Slot& slot = slots_[hash(key) & (slotCount - 1)];
        if (std::memcmp(&slot, &key, sizeof(Slot)) == 0)
            return true;
        slot = key;
        return false;
    }

    // Forgets every shape: after a clear, or a change of colour or pen.
    void invalidate() {
        if (++generation_ == 0) {
            std::fill(slots_.begin(), slots_.end(), Slot{});
            generation_ = 1;
        }
    }

private:
    struct Slot {
        float values[4];
        std::uint32_t kind;
        std::uint32_t generation; // 0 never matches: it marks an empty slot
    };
    static constexpr std::size_t slotCount = std::size_t{1} << 15;

    static std::uint64_t hash(const Slot& s) {
        std::uint64_t words[2];
        std::memcpy(words, s.values, sizeof words);
        std::uint64_t h = words[0] * 0x9E3779B97F4A7C15ull ^ (words[1] + s.kind);
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
        return h;
    }

    std::vector<Slot> slots_;
    std::uint32_t generation_ = 1;
};

} // namespace vyuneta
