#include "engine/DistinctShapes.h"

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
        std::uint64_t h = tag * 0x9e3779b97f4a7c15ull;
        for (const float v : values) {
            h ^= std::bit_cast<std::uint32_t>(v);
            h *= 0xff51afd7ed558ccdull;
            h ^= h >> 32;
        }
        return h;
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

} // namespace

void forEachDistinctShape(const std::function<void(const VectorDrawing::ShapeSink&)>& sequence,
                          bool manyColours, const VectorDrawing::ShapeSink& sink) {
    ShapeTable table;
    bool isNew = false;
    if (!manyColours) {
        sequence([&](const VectorShape& shape) {
            table.find(ShapeKey::of(shape), isNew);
            if (isNew)
                sink(shape);
        });
        return;
    }
    std::uint64_t n = 0;
    sequence([&](const VectorShape& shape) { table.find(ShapeKey::of(shape), isNew) = n++; });
    n = 0;
    sequence([&](const VectorShape& shape) {
        if (table.find(ShapeKey::of(shape), isNew) == n++)
            sink(shape);
    });
}

} // namespace vyuneta
