// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/EngineCanvas.h"
#include "engine/PageBuffer.h"
#include "engine/SharedShapeTable.h"
#include "engine/WorkerPool.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vyuneta {

struct EngineWorker;
struct PartFacts;
struct PartJob;
struct StepRun;

// Draws a run of steps of a plot on all cores, with the points and pixels of drawing them one
// after another:
// - every part of the run starts from the exact t that the additions reach there;
// - in one colour the picture is the union of the steps' pixels, so the parts draw side by side
//   and a shape a thread has drawn before is skipped;
// - with varying colours each pixel must show the last step that covers it: the parts note the
//   highest step number per pixel, walking their steps from last to first, and the pixels are
//   coloured afterwards; a shape drawn already with a higher number is skipped. A short run
//   goes on one thread from its last step to its first, straight into the picture.
// The shared table of drawn shapes, each thread's record of the shapes it has met and its map
// of settled pixels make a repeated segment, and a pixel drawn again, nearly free. planPart()
// chooses how a part is drawn; TaskWalkers walk its steps; PixelWriters set its pixels.
class PlotEngine {
public:
    struct Options {
        int threads = 0; // 0: one for each core the program may run on
        bool vectorArithmetic = true;
        bool shapeCache = true;
    };

    PlotEngine();
    ~PlotEngine();
    PlotEngine(const PlotEngine&) = delete;
    PlotEngine& operator=(const PlotEngine&) = delete;

    void setOptions(const Options& options) { options_ = options; }
    const Options& options() const { return options_; }

    // Draws the run and moves it on past its steps. pictureEpoch changes whenever the shapes
    // drawn before may no longer be on the picture in the one colour (a new picture, colour or
    // pen). heartbeat is called on the calling thread every millisecond or so while the run
    // lasts.
    void draw(StepRun& run, EngineCanvas& canvas, std::uint64_t pictureEpoch,
              const std::function<void()>& heartbeat);

private:
    void drawPart(PartJob& job, PartFacts facts, std::uint64_t pictureEpoch, bool newPlot,
                  const std::function<void()>& heartbeat);

    Options options_;
    std::vector<std::unique_ptr<EngineWorker>> workers_;
    SharedShapeTable shapes_;
    WorkerPool pool_;
    std::uint64_t shapesEpoch_ = 0; // of the picture the one-colour table knows
    // Varying colours: per pixel (step number + 1) << 24 | colour of the last step covering it,
    // 0 where none does; all zero between parts. The pixels numbered in a part are listed.
    PageBuffer<std::uint64_t> lastStep_;
    PageBuffer<std::uint32_t> newPixels_;
    std::atomic<std::size_t> newPixelsUsed_{0};
};

} // namespace vyuneta
