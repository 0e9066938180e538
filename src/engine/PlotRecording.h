// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/StepRun.h"
#include "engine/SpillingLog.h"
#include "engine/VectorShape.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace vyuneta {

// What a surface has drawn since it was last cleared, kept as its drawing calls and its runs of
// steps rather than as shapes: a plot of any length takes a few entries, and the shapes are made
// again from them, with the plot's own arithmetic, when the drawing is written out.
//
// As a vector drawing it yields every distinct shape once: a shape drawn again with the same pen
// sets the same pixels, so only its last copy, in that copy's colour and at that copy's place in
// the order, shows in the picture. The shapes of long runs are made again on several threads.
class PlotRecording final : public VectorDrawing {
public:
    // Forgets everything: a new picture of the size in the background colour.
    void clear(int width, int height, Colour background);
    // What is drawn from here on is the sheet's next curve, once the current one has drawn.
    void newCurve();

    void dot(float x, float y, int penWidth, Colour colour);
    void line(float fromX, float fromY, float x, float y, int penWidth, Colour colour);
    void circle(float x, float y, float radius, int penWidth, Colour colour);
    // A run of steps as the surface drew it.
    struct Steps {
        StepRun run; // as handed to the surface, before its steps
        double endT = 0;
        Colour endColour;
        float penX = 0, penY = 0; // before the first step
        float endPenX = 0, endPenY = 0;
        float scaleWidth = 0, scaleHeight = 0; // the size the curve is centred in
        int penWidth = 1;
    };
    void steps(const Steps& steps);

    int width() const override { return width_; }
    int height() const override { return height_; }
    Colour background() const override { return background_; }
    int curveCount() const override { return curve_ + 1; }
    bool forEachShape(const ShapeSink& sink) const override;
    // The same, giving up once stop is set, when it returns false: re-making the shapes of a
    // plot of thousands of millions of steps takes minutes.
    bool forEachShape(const ShapeSink& sink, const std::atomic<bool>& stop) const;

    // Every shape as drawn, repeats included, in order; false when the drawing calls kept in a
    // temporary file could not be read back.
    bool forEachDrawnShape(const ShapeSink& sink) const;

private:
    enum class CallKind : std::uint8_t { Dot, Line, Circle };
    struct Call {
        float a = 0, b = 0, c = 0, d = 0; // dot x y; line from and to; circle x y radius
        Colour colour;
        std::uint16_t penWidth = 1;
        CallKind kind = CallKind::Dot;
    };
    struct StoredSteps {
        Steps steps;                 // its count is the sum of the runs merged into it
        std::size_t callsBefore = 0; // drawing calls recorded before the run
        std::uint16_t curve = 0;
    };
    // The curve of the drawing call of that number.
    std::uint16_t curveOfCall(std::size_t index) const;

    using NumberedSink = std::function<void(const VectorShape&, std::int64_t step)>;
    void replay(const Steps& steps, std::int64_t first, std::int64_t count,
                const NumberedSink& sink, const std::atomic<bool>* stop = nullptr) const;
    void replay(const Call& call, const ShapeSink& sink) const;
    // The segments of one column of a run in phase order (see PartPlan): the blocks of count
    // steps at offset in rows of rowSteps, from the last row to the first; a segment equal to
    // the one a row below, a later copy already handed on, is left out.
    void replayColumn(const Steps& steps, std::int64_t rowSteps, std::int64_t offset,
                      std::int64_t count, const NumberedSink& sink,
                      const std::atomic<bool>* stop) const;

    // Writing the drawing out, the runs are made again in pieces of at least minPiece steps on
    // up to maxThreads threads.
    static constexpr std::int64_t minPiece = std::int64_t{1} << 16;
    static constexpr unsigned maxThreads = 8;

    int width_ = 0;
    int height_ = 0;
    Colour background_ = white;
    // A plot drawn step by step (not in runs) makes one call a step: they go to a file.
    SpillingLog<Call> calls_;
    std::vector<StoredSteps> runs_;
    // The sheet's curve being drawn, and the numbers of the calls each later curve began at.
    std::uint16_t curve_ = 0;
    bool curveDrawn_ = false;
    std::vector<std::size_t> curveStarts_;
};

} // namespace vyuneta
