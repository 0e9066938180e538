#pragma once

#include "engine/VectorShape.h"

#include <cstdint>
#include <vector>

namespace vyuneta {

// The shapes of a drawing with every repeat left out. A shape drawn again with the same
// geometry and pen covers exactly the pixels of its earlier copies, so the picture keeps only
// the last copy: each shape is kept once, with the colour of its last copy, and comes out at that
// copy's place in the drawing order. The memory is a table of the distinct shapes, never of the
// repeats; parts of one drawing gathered apart (on several threads) merge into the same result.
// Not safe to share: each gathering thread fills its own and merges it into the drawing's under
// a lock.
class ThreadDistinctShapes {
public:
    // A copy of the shape at the given place in the drawing order.
    void add(const VectorShape& shape, std::uint64_t order);
    void merge(const ThreadDistinctShapes& other);
    // Forgets every shape, keeping the table's room.
    void clear();
    std::size_t size() const { return used_; }
    // Each distinct shape once, by the order of its last copy.
    void forEachInOrder(const VectorDrawing::ShapeSink& sink) const;

private:
    struct Slot {
        VectorShape shape;
        std::uint64_t order = 0; // of the last copy, plus one; 0 for an empty slot
    };

    std::size_t slotOf(const VectorShape& shape) const;
    void keep(const VectorShape& shape, std::uint64_t orderPlusOne);
    void grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

} // namespace vyuneta
