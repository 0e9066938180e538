// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ThreadDistinctShapes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace vyuneta {

// The distinct shapes of a drawing gathered by several threads at once. The shapes are shared out
// by their hash among partitions, each a table of its own under its own lock; a thread collects
// the shapes for each partition in a short batch and enters a whole batch at a time, so that a
// partition's table is in the core's cache while it takes one, and the threads seldom wait for
// each other. The memory is that of one table of the distinct shapes and the threads' batches.
class SharedDistinctShapes {
    static constexpr int partitionBits = 6;
    static constexpr std::size_t partitionCount = std::size_t{1} << partitionBits;
    static constexpr std::size_t batchSize = 64;

public:
    // One gathering thread's batches; what is left in them goes in when it ends.
    class Gatherer {
    public:
        explicit Gatherer(SharedDistinctShapes& shapes) : shapes_(shapes) {}
        ~Gatherer() { flush(); }
        Gatherer(const Gatherer&) = delete;
        Gatherer& operator=(const Gatherer&) = delete;

        // A copy of the shape at the given place in the drawing order.
        void add(const VectorShape& shape, std::uint64_t order);
        void flush();

    private:
        SharedDistinctShapes& shapes_;
        std::array<std::vector<ThreadDistinctShapes::Copy>, partitionCount> batches_;
    };

    std::size_t size() const;
    // Each distinct shape once, by the order of its last copy; not while threads gather.
    void forEachInOrder(const VectorDrawing::ShapeSink& sink) const;

private:
    struct Partition {
        std::mutex lock;
        ThreadDistinctShapes shapes;
    };
    std::array<Partition, partitionCount> partitions_;
};

} // namespace vyuneta
