// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SharedDistinctShapes.h"

#include <algorithm>

namespace vyuneta {

// Threads gather shapes into tables split by hash, which are read back in drawing order. Equal
// shapes hash alike and meet in one partition, so no table need look at another for repeats. A
// shape still in a batch is missing from size() and forEachInOrder() until flush() runs.
void SharedDistinctShapes::Gatherer::add(const VectorShape& shape, std::uint64_t order) {
    // The top bits pick the partition; the table inside it takes the low ones.
    const std::uint64_t hash = ThreadDistinctShapes::hashOf(shape);
    // With 6 partition bits the shift is 58, leaving 0 to 63, an index within both arrays.
    const auto p = static_cast<std::size_t>(hash >> (64 - partitionBits));
    std::vector<ThreadDistinctShapes::Copy>& batch = batches_[p];
    if (batch.capacity() == 0)
        batch.reserve(batchSize);
    batch.push_back({shape, order, hash});
    if (batch.size() < batchSize)
        return;
    Partition& partition = shapes_.partitions_[p];
    const std::lock_guard lock(partition.lock);
    partition.shapes.addAll(batch);
    // The capacity stays, so each batch reserves its memory only once.
    batch.clear();
}

void SharedDistinctShapes::Gatherer::flush() {
    for (std::size_t p = 0; p < batches_.size(); ++p) {
        if (batches_[p].empty())
            continue;
        Partition& partition = shapes_.partitions_[p];
        const std::lock_guard lock(partition.lock);
        partition.shapes.addAll(batches_[p]);
        batches_[p].clear();
    }
}

// Takes no locks, so no thread may be gathering meanwhile.
std::size_t SharedDistinctShapes::size() const {
    std::size_t n = 0;
    for (const Partition& partition : partitions_)
        n += partition.shapes.size();
    return n;
}

void SharedDistinctShapes::forEachInOrder(const VectorDrawing::ShapeSink& sink) const {
    std::vector<ThreadDistinctShapes::Kept> kept;
    kept.reserve(size());
    for (const Partition& partition : partitions_)
        partition.shapes.appendKept(kept);
    // Partitions follow the hash, so drawing order has to be restored across them.
    std::sort(kept.begin(), kept.end(),
              [](const ThreadDistinctShapes::Kept& a, const ThreadDistinctShapes::Kept& b) {
                  return a.order < b.order;
              });
    for (const ThreadDistinctShapes::Kept& k : kept)
        sink(*k.shape);
}

} // namespace vyuneta
