// SPDX-License-Identifier: GPL-3.0-or-later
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

    // A copy of a shape with its place in the drawing order and its hash, for batches of them.
    struct Copy {
        VectorShape shape;
        std::uint64_t order;
        std::uint64_t hash;
    };
    static std::uint64_t hashOf(const VectorShape& shape);
    void addAll(const std::vector<Copy>& copies);
    // A kept shape and the order of its last copy.
    struct Kept {
        const VectorShape* shape;
        std::uint64_t order;
    };
    void appendKept(std::vector<Kept>& kept) const;

private:
    struct Slot {
        VectorShape shape;
        std::uint64_t order = 0; // of the last copy, plus one; 0 for an empty slot
    };

    std::size_t slotOf(const VectorShape& shape, std::uint64_t hash) const;
    void keep(const VectorShape& shape, std::uint64_t orderPlusOne, std::uint64_t hash);
    void grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

} // namespace vyuneta
