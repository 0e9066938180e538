#include "engine/DistinctShapes.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vyuneta {

namespace {

// The geometry of a shape, everything but its colour.
struct ShapeKey {
    float values[5] = {};
    std::uint32_t tag = 0; // kind and pen; 0 marks an empty slot

    static ShapeKey of(const VectorShape& s) {
        ShapeKey key;
        key.values[0] = s.x0;
        key.values[1] = s.y0;
        key.values[2] = s.x1;
        key.values[3] = s.y1;
        key.values[4] = s.radius;
        key.tag = (static_cast<std::uint32_t>(s.penWidth) << 3) |
                  (static_cast<std::uint32_t>(s.kind) + 1);
        return key;
    }
    bool operator==(const ShapeKey& other) const {
        return tag == other.tag && std::memcmp(values, other.values, sizeof values) == 0;
    }
    std::uint64_t hash() const {
        // Whole-pixel coordinates differ in few bits: every word is mixed in fully, or the
        // shapes crowd into runs of neighbouring slots.
        const auto mix = [](std::uint64_t h) {
            h ^= h >> 30;
            h *= 0xbf58476d1ce4e5b9ull;
            h ^= h >> 27;
            h *= 0x94d049bb133111ebull;
            return h ^ (h >> 31);
        };
        const auto bits = [this](int i) {
            return static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(values[i]));
        };
        std::uint64_t h = mix(tag ^ (bits(0) << 32));
        h = mix(h ^ bits(1) ^ (bits(2) << 32));
        return mix(h ^ bits(3) ^ (bits(4) << 32));
    }
};

// Open addressing: the distinct shapes with the number of their last copy.
class ShapeTable {
public:
    // The slot of the key's entry, made (with the number 0) when the key is new; isNew tells.
    std::uint64_t& find(const ShapeKey& key, bool& isNew) {
        std::size_t i = slotOf(key);
        if (slots_.empty() || slots_[i].key.tag == 0) {
            if ((used_ + 1) * 4 > slots_.size() * 3) {
                grow();
                i = slotOf(key);
            }
            slots_[i].key = key;
            slots_[i].last = 0;
            ++used_;
            isNew = true;
            return slots_[i].last;
        }
        isNew = false;
        return slots_[i].last;
    }

    // Asks the processor to fetch the slot where the key's search starts.
    void prefetch(const ShapeKey& key) const {
        if (!slots_.empty())
            __builtin_prefetch(&slots_[key.hash() & (slots_.size() - 1)]);
    }

private:
    struct Slot {
        ShapeKey key;
        std::uint64_t last = 0;
    };

    // The slot holding the key, or the empty one where it would go.
    std::size_t slotOf(const ShapeKey& key) const {
        if (slots_.empty())
            return 0;
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = key.hash() & mask;
        while (slots_[i].key.tag != 0 && !(slots_[i].key == key))
            i = (i + 1) & mask;
        return i;
    }

    void grow() {
        std::vector<Slot> old(slots_.empty() ? 1024 : slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (slot.key.tag == 0)
                continue;
            std::size_t i = slot.key.hash() & (slots_.size() - 1);
            while (slots_[i].key.tag != 0)
                i = (i + 1) & (slots_.size() - 1);
            slots_[i] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

// Hands the shapes of the sequence to step in order, each a few shapes after it came, so that
// the table slot of each is fetched from memory while the ones before it are handled: a long
// plot's table is far larger than the processor's caches.
template <class Step>
bool walkAhead(const ShapeTable& table,
               const std::function<bool(const VectorDrawing::ShapeSink&)>& sequence, Step step) {
    constexpr std::size_t ahead = 16;
    std::array<VectorShape, ahead> shapes;
    std::array<ShapeKey, ahead> keys;
    std::size_t count = 0;
    const bool whole = sequence([&](const VectorShape& shape) {
        const std::size_t i = count % ahead;
        if (count >= ahead)
            step(shapes[i], keys[i]);
        shapes[i] = shape;
        keys[i] = ShapeKey::of(shape);
        table.prefetch(keys[i]);
        ++count;
    });
    for (std::size_t k = count > ahead ? count - ahead : 0; k < count; ++k)
        step(shapes[k % ahead], keys[k % ahead]);
    return whole;
}

} // namespace

bool forEachDistinctShape(const std::function<bool(const VectorDrawing::ShapeSink&)>& sequence,
                          bool manyColours, const VectorDrawing::ShapeSink& sink) {
    ShapeTable table;
    bool isNew = false;
    if (!manyColours) {
        return walkAhead(table, sequence, [&](const VectorShape& shape, const ShapeKey& key) {
            table.find(key, isNew);
            if (isNew)
                sink(shape);
        });
    }
    std::uint64_t n = 0;
    if (!walkAhead(table, sequence,
                   [&](const VectorShape&, const ShapeKey& key) { table.find(key, isNew) = n++; }))
        return false;
    n = 0;
    return walkAhead(table, sequence, [&](const VectorShape& shape, const ShapeKey& key) {
        if (table.find(key, isNew) == n++)
            sink(shape);
    });
}

} // namespace vyuneta
