#pragma once

#include "engine/VectorShape.h"

#include <functional>

namespace vyuneta {

// Hands the shapes of a sequence to sink with every repeat left out. A shape drawn again with the
// same geometry and pen covers exactly the pixels of its earlier copies, so the picture keeps
// only the last copy: each shape comes once, at its last copy's place in the order and in its
// colour. With one colour throughout (manyColours false) the order among the shapes does not
// show, and each comes at its first copy, in a single pass over the sequence; else the sequence
// is walked twice. The memory is a table of the distinct shapes, never of the repeats.
// The sequence returns false when it could not be walked to its end, and so does this.
bool forEachDistinctShape(const std::function<bool(const VectorDrawing::ShapeSink&)>& sequence,
                          bool manyColours, const VectorDrawing::ShapeSink& sink);

} // namespace vyuneta
