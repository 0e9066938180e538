// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ThreadDistinctShapes.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vyuneta {

namespace {

// Keeps the shapes in one hash table with open addressing, whose size is a power of two. Single
// copies, batches and merges all end in keep(), which finds the slot through slotOf() and either
// fills it or lets the later copy win. Orders are stored plus one, so that 0 can mark an empty
// slot, and appendKept() hands out these raised values with pointers into the table, which hold
// only until the table changes. Slots lie in hash order; forEachInOrder() sorts them back into
// drawing order.
std::uint32_t bitsOf(float v) {
    return std::bit_cast<std::uint32_t>(v);
}

// Everything but the colour and the curve, which are the last copy's.
bool sameGeometry(const VectorShape& a, const VectorShape& b) {
    // Coordinates are compared by their bits, just as hashOf() mixes them, so shapes that match
    // here hash alike. 0.0 and -0.0 therefore differ, while a NaN matches its own copy and is not
    // stored afresh each time.
    return a.kind == b.kind && a.penWidth == b.penWidth && bitsOf(a.x0) == bitsOf(b.x0) &&
           bitsOf(a.y0) == bitsOf(b.y0) && bitsOf(a.x1) == bitsOf(b.x1) &&
           bitsOf(a.y1) == bitsOf(b.y1) && bitsOf(a.radius) == bitsOf(b.radius);
}

} // namespace

std::uint64_t ThreadDistinctShapes::hashOf(const VectorShape& s) {
    // Whole-pixel coordinates differ in few bits: every word is mixed in fully, or the shapes
    // crowd into runs of neighbouring slots.
    const auto mix = [](std::uint64_t h) {
        h ^= h >> 30;
        h *= 0xbf58476d1ce4e5b9ull;
        h ^= h >> 27;
        h *= 0x94d049bb133111ebull;
        return h ^ (h >> 31);
    };
    const std::uint64_t tag =
        (static_cast<std::uint64_t>(s.penWidth) << 8) | static_cast<std::uint64_t>(s.kind);
    std::uint64_t h = mix(tag ^ (std::uint64_t{bitsOf(s.x0)} << 32));
    h = mix(h ^ bitsOf(s.y0) ^ (std::uint64_t{bitsOf(s.x1)} << 32));
    return mix(h ^ bitsOf(s.y1) ^ (std::uint64_t{bitsOf(s.radius)} << 32));
}

std::size_t ThreadDistinctShapes::slotOf(const VectorShape& shape, std::uint64_t hash) const {
    // The mask needs a table that is not empty, which keep() sees to by growing first. With 1024
    // slots the mask is 1023: a hash of 2047 starts at slot 1023, and the next step wraps to slot
    // 0.
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].order != 0 && !sameGeometry(slots_[i].shape, shape))
        i = (i + 1) & mask;
    return i;
}

void ThreadDistinctShapes::keep(const VectorShape& shape, std::uint64_t orderPlusOne,
                                std::uint64_t hash) {
    // At most seven eighths of the slots are filled, so a probe in slotOf() meets an empty slot
    // and ends. An empty table grows at once (8 > 0); one of 1024 slots grows when 896 are in use,
    // as 897 * 8 = 7176 exceeds 7168.
    if ((used_ + 1) * 8 > slots_.size() * 7)
        grow();
    Slot& slot = slots_[slotOf(shape, hash)];
    if (slot.order == 0) {
        slot.shape = shape;
        slot.order = orderPlusOne;
        ++used_;
    } else if (orderPlusOne > slot.order) {
        // An earlier copy arriving late changes nothing, so threads may merge in whatever order
        // they finish.
        slot.shape.colour = shape.colour;
        slot.shape.curve = shape.curve;
        slot.order = orderPlusOne;
    }
}

void ThreadDistinctShapes::add(const VectorShape& shape, std::uint64_t order) {
    keep(shape, order + 1, hashOf(shape));
}

void ThreadDistinctShapes::addAll(const std::vector<Copy>& copies) {
    for (const Copy& c : copies)
        keep(c.shape, c.order + 1, c.hash);
}

void ThreadDistinctShapes::appendKept(std::vector<Kept>& kept) const {
    for (const Slot& slot : slots_)
        if (slot.order != 0)
            kept.push_back({&slot.shape, slot.order});
}

void ThreadDistinctShapes::merge(const ThreadDistinctShapes& other) {
    // The stored order already has its one added and goes to keep() as it is; add() would raise it
    // again.
    for (const Slot& slot : other.slots_)
        if (slot.order != 0)
            keep(slot.shape, slot.order, hashOf(slot.shape));
}

void ThreadDistinctShapes::clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    used_ = 0;
}

void ThreadDistinctShapes::grow() {
    std::vector<Slot> old(slots_.empty() ? 1024 : slots_.size() * 2);
    // After the swap slots_ is the larger empty table. The shapes are known to differ, so each
    // lands in an empty slot, and used_ stays as it was.
    old.swap(slots_);
    for (const Slot& slot : old)
        if (slot.order != 0)
            slots_[slotOf(slot.shape, hashOf(slot.shape))] = slot;
}

void ThreadDistinctShapes::forEachInOrder(const VectorDrawing::ShapeSink& sink) const {
    std::vector<const Slot*> kept;
    kept.reserve(used_);
    for (const Slot& slot : slots_)
        if (slot.order != 0)
            kept.push_back(&slot);
    std::sort(kept.begin(), kept.end(),
              [](const Slot* a, const Slot* b) { return a->order < b->order; });
    for (const Slot* slot : kept)
        sink(slot->shape);
}

} // namespace vyuneta
