#include "engine/PlotEngine.h"

#include "curve/StepRun.h"
#include "engine/AvailableCores.h"
#include "engine/ParameterSum.h"
#include "engine/Raster.h"
#include "engine/ShapeCache.h"
#include "engine/ShapeKeysAvx2.h"
#include "engine/StepPoints.h"
#include "engine/StepPointsTable.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <bit>
#include <cmath>
#include <memory>

namespace vyuneta {

namespace {

// Steps whose points are computed together, then drawn.
constexpr std::int64_t blockSteps = StepPointsTable::maxSteps;
// Room in a block's arrays: step 0, the block's steps and what the vector code writes beyond.
constexpr std::size_t blockRoom = blockSteps + 1 + StepPointsTable::padding;
// Steps a thread claims at a time: enough to be worth a thread, few enough to share the work
// out evenly, also when some parts draw much more than others.
constexpr std::int64_t minTaskSteps = 2 * blockSteps;
constexpr std::int64_t maxTaskSteps = 256 * blockSteps;
constexpr std::int64_t tasksPerThread = 8;
// The step numbers kept per pixel have 40 bits above the colour's 24; a longer run is drawn in
// parts of this many steps, each coloured before the next.
constexpr std::int64_t maxPartSteps = std::int64_t{1} << 39;
constexpr int maxThreads = 256;
// Steps looked up this far ahead have their table slots fetched in advance.
constexpr std::int64_t lookAhead = 16;
// Slots of a thread's own record of the shapes it has met: enough for the shapes a curve of few
// distinct segments repeats, small enough to stay in the core's own cache.
constexpr int seenBits = 14;
// Entries of the list of newly numbered pixels that a thread takes at a time.
constexpr std::size_t listChunk = 1024;
constexpr std::uint32_t noPixel = ~std::uint32_t{0};
// Runs up to this many steps, divided by the threads there are, are drawn on one thread,
// straight into the picture.
constexpr std::int64_t directSteps = std::int64_t{1} << 17;

// red + 256 green + 65536 blue as a pixel of the picture.
std::uint32_t pictureValue(std::uint32_t colour) {
    return 0xff000000u | ((colour & 0xffu) << 16) | (colour & 0xff00u) | ((colour >> 16) & 0xffu);
}

// One bit per pixel, of one thread: set where the thread has settled the pixel already, so
// that it need not look at it again. A map of a full-HD picture takes 260 KB and stays in the
// core's own cache, where the picture and the step numbers would not.
struct SettledPixels {
    std::uint64_t* words;
    std::ptrdiff_t rowWords;
    // True when the bit was set; sets it.
    bool settle(int i, int j) const {
        std::uint64_t& word = words[j * rowWords + (i >> 6)];
        const std::uint64_t bit = std::uint64_t{1} << (i & 63);
        if ((word & bit) != 0)
            return true;
        word |= bit;
        return false;
    }
};

// One colour: each pixel of a shape gets the colour, read first so that the cores do not fight
// over cache lines that already hold it.
struct UnionPixel {
    SettledPixels settled;
    std::uint32_t* pixels;
    std::ptrdiff_t stride;
    std::uint32_t value;
    void operator()(int i, int j) const {
        if (settled.settle(i, j))
            return;
        std::atomic_ref<std::uint32_t> p(pixels[j * stride + i]);
        if (p.load(std::memory_order_relaxed) != value)
            p.store(value, std::memory_order_relaxed);
    }
};

// One colour on one thread: nothing to share, so every pixel is simply set.
struct PlainPixel {
    std::uint32_t* pixels;
    std::ptrdiff_t stride;
    std::uint32_t value;
    void operator()(int i, int j) const { pixels[j * stride + i] = value; }
};

// The pixels that got their first step number in a part, listed for the colouring: each thread
// fills chunks of a list shared by all. Every pixel comes in once at most, so the list never
// holds more than the picture's pixels and the threads' unfilled chunks.
struct NewPixels {
    std::uint32_t* list = nullptr;
    std::atomic<std::size_t>* used = nullptr;
    std::uint32_t* at = nullptr;
    std::uint32_t* end = nullptr;

    void add(std::ptrdiff_t pixel) {
        if (at == end) {
            at = list + used->fetch_add(listChunk, std::memory_order_relaxed);
            end = at + listChunk;
        }
        *at++ = static_cast<std::uint32_t>(pixel);
    }
    // Marks the rest of the chunk as holding no pixel.
    void close() {
        std::fill(at, end, noPixel);
        at = end = nullptr;
    }
};

// Varying colours on one thread: walking the steps from the last to the first, the first step to
// reach a pixel is the last that covers it, so a pixel the thread has settled stays as it is.
struct LastCover {
    SettledPixels settled;
    std::uint32_t* pixels;
    std::ptrdiff_t stride;
    std::uint32_t value;
    // Without a branch: whether a pixel is settled comes out either way about as often.
    void operator()(int i, int j) const {
        std::uint64_t& word = settled.words[j * settled.rowWords + (i >> 6)];
        const std::uint64_t bit = std::uint64_t{1} << (i & 63);
        // All ones where the pixel was settled before.
        const std::uint32_t keep = 0u - static_cast<std::uint32_t>((word & bit) != 0);
        word |= bit;
        std::uint32_t& pixel = pixels[j * stride + i];
        pixel = (pixel & keep) | (value & ~keep);
    }
};

// Varying colours: each pixel keeps the highest key, the step number above the colour. A pixel
// the thread has settled before holds a number at least as high as any the thread meets later.
struct LatestStep {
    SettledPixels settled;
    std::uint64_t* keys;
    std::ptrdiff_t width;
    std::uint64_t key;
    NewPixels* fresh;
    void operator()(int i, int j) const {
        if (settled.settle(i, j))
            return;
        const std::ptrdiff_t pixel = j * width + i;
        std::atomic_ref<std::uint64_t> k(keys[pixel]);
        std::uint64_t seen = k.load(std::memory_order_relaxed);
        while (seen < key) {
            if (k.compare_exchange_weak(seen, key, std::memory_order_relaxed)) {
                if (seen == 0)
                    fresh->add(pixel);
                return;
            }
        }
    }
};

} // namespace

struct PlotEngine::Worker {
    // Wide segments, which have no key in the shared table; made when first needed.
    std::unique_ptr<ShapeCache> cache;
    std::uint64_t epoch = 0; // of the picture the cache and the settled map know; 0: none
    // The points of the curve being drawn, kept with their table from run to run.
    std::unique_ptr<StepPointsTable> points;
    std::vector<double> t = std::vector<double>(blockRoom);
    std::vector<float> x = std::vector<float>(blockRoom);
    std::vector<float> y = std::vector<float>(blockRoom);
    std::vector<std::int32_t> ix = std::vector<std::int32_t>(blockRoom); // pixels of x, y
    std::vector<std::int32_t> iy = std::vector<std::int32_t>(blockRoom);
    std::vector<std::uint32_t> colours = std::vector<std::uint32_t>(blockRoom);
    std::vector<std::uint64_t> keys = std::vector<std::uint64_t>(blockRoom); // of the shapes
    std::vector<double> blockStarts;
    // The shapes this thread has met since the picture, or the part, began: drawn by it or found
    // in the shared table, so skipped when met again. One key per slot, the last one met.
    std::vector<std::uint64_t> seen = std::vector<std::uint64_t>(std::size_t{1} << seenBits);
    std::vector<std::uint32_t> seenSlots = std::vector<std::uint32_t>(blockRoom);
    bool clearSeen = true;
    // The steps of a block whose shape the thread has not met yet.
    std::vector<std::uint16_t> unseen = std::vector<std::uint16_t>(blockRoom);
    std::vector<std::uint64_t> settled; // a SettledPixels map
    std::ptrdiff_t rowWords = 0;
    bool clearSettled = true; // before the thread's first task of a part
    NewPixels fresh;

    SettledPixels settledPixels() { return {settled.data(), rowWords}; }
};

struct PlotEngine::Job {
    Job(const StepPoints& p, const StepColours& c) : points(p), colours(c) {}

    const StepPoints& points;
    const StepColours& colours;
    double t0 = 0; // before the first step of the part
    double step = 0;
    std::int64_t count = 0;
    DrawStyle style = DrawStyle::Lines;
    float radius = 0;
    bool variations = false;
    bool cache = true;
    // Varying colours with shapes the table knows: most steps are skipped, so a colour is only
    // worked out for a step that is drawn.
    bool coloursWhenDrawn = false;
    // On one thread, straight into the picture.
    bool direct = false;
    // Varying colours on one thread, every step drawn in order over the ones before.
    bool inOrder = false;
    std::uint32_t pixel = 0; // one colour
    EngineCanvas canvas;
    std::uint64_t* keys = nullptr;
    ShapeTable* shapes = nullptr;
    std::uint64_t firstNumber = 0; // in the table, of the part's step 0, less 1
    std::uint32_t* newPixels = nullptr;
    std::atomic<std::size_t>* newPixelsUsed = nullptr;
    const std::atomic<bool>* stop = nullptr; // the run's: once set, no more steps are drawn
    int threads = 1;
    std::int64_t taskSteps = 0;
    std::int64_t taskCount = 0;
    std::atomic<std::int64_t> nextTask{0};
    std::atomic<std::size_t> nextColoured{0};

    bool stopRequested() const { return stop && stop->load(std::memory_order_relaxed); }
};

PlotEngine::PlotEngine() = default;
PlotEngine::~PlotEngine() = default;

int PlotEngine::threadsFor(std::int64_t count) const {
    int threads = options_.threads > 0 ? options_.threads : availableCores();
    threads = std::clamp(threads, 1, maxThreads);
    const std::int64_t useful = (count + minTaskSteps - 1) / minTaskSteps;
    return static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(threads, useful)));
}

namespace {

// t of the block's steps, t[0] being t before the first; the points of steps 1..n, and of
// step 0 too when from is 0, with their pixels; in the varying colours their colours.
template <class W, class J> void fillBlock(W& w, const J& job, double t, std::int64_t n, int from) {
    w.points->compute(t, job.step, static_cast<std::size_t>(n), static_cast<std::size_t>(from),
                      w.t.data(), w.x.data(), w.y.data(), w.ix.data(), w.iy.data());
    if (from != 0) {
        w.x[0] = w.y[0] = 0;
        w.ix[0] = w.iy[0] = 0;
    }
    if (job.variations && !job.coloursWhenDrawn)
        job.colours.compute(w.t.data() + 1, static_cast<std::size_t>(n), w.colours.data() + 1);
}

// The part's first segment starts at the pen.
template <class W, class J> void startAtPen(W& w, const J& job) {
    w.x[0] = job.canvas.penX;
    w.y[0] = job.canvas.penY;
    w.ix[0] = pixelOf(w.x[0]);
    w.iy[0] = pixelOf(w.y[0]);
}

// Keys that fix the shapes' pixels exactly, for the shared table, or 0: a one-pixel segment is
// given by its end pixels, a dot or circle (of the part's one radius) by its centre.
template <class W, class J> void blockKeys(W& w, const J& job, std::int64_t n) {
    std::uint64_t* keys = w.keys.data();
    const bool thinLines = job.style == DrawStyle::Lines && job.canvas.penWidth <= 1;
    const bool centres = job.style == DrawStyle::Circles ||
                         (job.style == DrawStyle::Points && job.canvas.penWidth > 1);
    if (!job.cache || !(thinLines || centres)) {
        std::fill(keys + 1, keys + n + 1, std::uint64_t{0});
        return;
    }
    if (thinLines) {
        // Pixel numbers from -32767 to 32767 take 16 bits, none of them all zero.
        const auto field = [](std::int32_t v) {
            return static_cast<std::uint64_t>(static_cast<std::uint32_t>(v) + 32768u);
        };
        const auto inRange = [](std::int32_t v) {
            return static_cast<std::uint32_t>(v) + 32767u <= 65534u;
        };
        for (std::int64_t i = 1; i <= n; ++i) {
            const std::int32_t i0 = w.ix[i - 1], j0 = w.iy[i - 1], i1 = w.ix[i], j1 = w.iy[i];
            const bool fits = inRange(i0) & inRange(j0) & inRange(i1) & inRange(j1);
            const std::uint64_t key =
                (field(i0) << 48) | (field(j0) << 32) | (field(i1) << 16) | field(j1);
            keys[i] = fits ? key : 0;
        }
        return;
    }
    for (std::int64_t i = 1; i <= n; ++i) {
        const float x = w.x[i], y = w.y[i];
        // Mixed with a NaN pattern, so that no finite centre gives 0; one that is not finite
        // draws nothing.
        const std::uint64_t key = ((std::uint64_t{std::bit_cast<std::uint32_t>(x)} << 32) |
                                   std::bit_cast<std::uint32_t>(y)) ^
                                  0x7fc000007fc00000ull;
        keys[i] = std::isfinite(x) && std::isfinite(y) ? key : 0;
    }
}

// The slot of the thread's record that a shape's key goes to; the vector code takes the same.
std::size_t seenSlot(std::uint64_t key) {
    const auto keyHigh = static_cast<std::uint32_t>(key >> 32);
    const auto keyLow = static_cast<std::uint32_t>(key);
    return (keyHigh * 0x9E3779B1u ^ keyLow * 0x85EBCA77u) >> (32 - seenBits);
}

// Keys for the shared table, as blockKeys(), and the steps 1..n of the block whose shape the
// thread has not met (or that have no key), in order; their number. Most steps of a curve that
// repeats its segments are left out here, at the cost of a look into the core's own cache.
template <class W, class J> std::size_t unseenSteps(W& w, const J& job, std::int64_t n) {
    std::uint16_t* out = w.unseen.data();
    const bool thinLines = job.style == DrawStyle::Lines && job.canvas.penWidth <= 1;
    if (job.cache && thinLines && vectorArithmeticSupported()) {
        const avx2::SeenShapes seen{w.seen.data(), seenBits};
        return avx2::segmentKeys(w.ix.data(), w.iy.data(), static_cast<std::size_t>(n), seen,
                                 w.keys.data(), w.seenSlots.data(), out);
    }
    blockKeys(w, job, n);
    std::size_t count = 0;
    if (!job.cache) {
        for (std::int64_t i = 1; i <= n; ++i)
            out[count++] = static_cast<std::uint16_t>(i);
        return count;
    }
    for (std::int64_t i = 1; i <= n; ++i) {
        const std::uint64_t key = w.keys[i];
        const bool met = key != 0 && w.seen[seenSlot(key)] == key;
        out[count] = static_cast<std::uint16_t>(i);
        count += met ? 0 : 1;
    }
    return count;
}

// Notes that the thread has met the shape of step i.
template <class W> void noteSeen(W& w, std::int64_t i) {
    if (const std::uint64_t key = w.keys[i]; key != 0)
        w.seen[seenSlot(key)] = key;
}

// Whether step i of the block need not be drawn: the table holds its shape (drawn with a higher
// number, in varying colours), or, for a shape without a key, the thread's own cache does. A
// one-pixel dot is quicker to look at than to look up.
template <class W, class J> bool skip(W& w, J& job, std::int64_t i, std::uint64_t number) {
    if (!job.cache)
        return false;
    if (const std::uint64_t key = w.keys[i]; key != 0)
        return job.variations ? job.shapes->drawnLater(key, number) : job.shapes->drawnBefore(key);
    if (job.style == DrawStyle::Lines && job.canvas.penWidth > 1) {
        if (!w.cache)
            w.cache = std::make_unique<ShapeCache>();
        return w.cache->drawnBefore(ShapeCache::Kind::Line, w.x[i - 1], w.y[i - 1], w.x[i], w.y[i]);
    }
    return false;
}

// The shape of a step: the segment from (x0, y0) to (x1, y1), or the dot or circle at (x1, y1).
template <class J, class Plot>
void drawShape(const J& job, float x0, float y0, float x1, float y1, const Plot& plot) {
    const EngineCanvas& c = job.canvas;
    switch (job.style) {
    case DrawStyle::Lines:
        if (c.penWidth <= 1)
            raster::thinLine(x0, y0, x1, y1, c.width, c.height, plot);
        else
            raster::wideLine(x0, y0, x1, y1, c.penWidth, c.width, c.height, plot);
        break;
    case DrawStyle::Points:
        raster::dot(x1, y1, c.penWidth, c.width, c.height, plot);
        break;
    case DrawStyle::Circles:
        raster::circle(x1, y1, job.radius, c.penWidth, c.width, c.height, plot);
        break;
    }
}

// Steps first..end - 1 of the part (numbered from 0) in order, in the one colour.
template <class W, class J>
void forwardTask(W& w, J& job, std::int64_t first, std::int64_t end,
                 const std::function<void()>* heartbeat) {
    const int from = job.style == DrawStyle::Lines ? 0 : 1;
    const UnionPixel shared{w.settledPixels(), job.canvas.pixels, job.canvas.stride, job.pixel};
    const PlainPixel alone{job.canvas.pixels, job.canvas.stride, job.pixel};
    double t = advanceParameter(job.t0, job.step, static_cast<std::uint64_t>(first));
    for (std::int64_t b = first; b < end; b += blockSteps) {
        const std::int64_t n = std::min(blockSteps, end - b);
        fillBlock(w, job, t, n, from);
        t = w.t[n];
        if (b == 0)
            startAtPen(w, job);
        if (job.inOrder) {
            // Each step's shape in its colour over those of the steps before, as the plain
            // routine draws them.
            for (std::int64_t i = 1; i <= n; ++i) {
                const PlainPixel plot{job.canvas.pixels, job.canvas.stride,
                                      pictureValue(w.colours[i])};
                drawShape(job, w.x[i - 1], w.y[i - 1], w.x[i], w.y[i], plot);
            }
            if (heartbeat)
                (*heartbeat)();
            continue;
        }
        const std::size_t count = unseenSteps(w, job, n);
        for (std::size_t e = 0; e < count; ++e) {
            const std::int64_t i = w.unseen[e];
            if (e + lookAhead < count && w.keys[w.unseen[e + lookAhead]] != 0)
                job.shapes->prefetch(w.keys[w.unseen[e + lookAhead]]);
            if (!skip(w, job, i, 0)) {
                if (job.direct)
                    drawShape(job, w.x[i - 1], w.y[i - 1], w.x[i], w.y[i], alone);
                else
                    drawShape(job, w.x[i - 1], w.y[i - 1], w.x[i], w.y[i], shared);
            }
            noteSeen(w, i);
        }
        if (heartbeat)
            (*heartbeat)();
        if (job.stopRequested())
            return;
    }
}

// The same steps from the last to the first, noting step numbers, in varying colours.
template <class W, class J>
void reverseTask(W& w, J& job, std::int64_t first, std::int64_t end,
                 const std::function<void()>* heartbeat) {
    const int from = job.style == DrawStyle::Lines ? 0 : 1;
    w.blockStarts.clear();
    double t = advanceParameter(job.t0, job.step, static_cast<std::uint64_t>(first));
    for (std::int64_t b = first; b < end; b += blockSteps) {
        w.blockStarts.push_back(t);
        if (b + blockSteps < end)
            t = advanceParameter(t, job.step, blockSteps);
    }
    const auto width = static_cast<std::ptrdiff_t>(job.canvas.width);
    for (std::size_t block = w.blockStarts.size(); block-- > 0;) {
        const std::int64_t b = first + static_cast<std::int64_t>(block) * blockSteps;
        const std::int64_t n = std::min(blockSteps, end - b);
        fillBlock(w, job, w.blockStarts[block], n, from);
        if (b == 0)
            startAtPen(w, job);
        // A shape the thread met at a later step of the part was drawn with a higher number.
        const std::size_t count = unseenSteps(w, job, n);
        for (std::size_t e = count; e-- > 0;) {
            const std::int64_t i = w.unseen[e];
            if (e >= lookAhead && w.keys[w.unseen[e - lookAhead]] != 0)
                job.shapes->prefetch(w.keys[w.unseen[e - lookAhead]]);
            // Step b + i - 1 of the part; numbers start at 1, 0 meaning no step.
            const auto number = static_cast<std::uint64_t>(b + i);
            const bool skipped = skip(w, job, i, job.firstNumber + number);
            noteSeen(w, i);
            if (skipped)
                continue;
            const std::uint32_t colour =
                job.coloursWhenDrawn ? job.colours.at(w.t[i]) : w.colours[i];
            if (job.direct) {
                const LastCover plot{w.settledPixels(), job.canvas.pixels, job.canvas.stride,
                                     pictureValue(colour)};
                drawShape(job, w.x[i - 1], w.y[i - 1], w.x[i], w.y[i], plot);
            } else {
                const LatestStep plot{w.settledPixels(), job.keys, width, (number << 24) | colour,
                                      &w.fresh};
                drawShape(job, w.x[i - 1], w.y[i - 1], w.x[i], w.y[i], plot);
            }
        }
        if (heartbeat)
            (*heartbeat)();
        if (job.stopRequested())
            return;
    }
}

} // namespace

void PlotEngine::work(Worker& worker, Job& job, const std::function<void()>* heartbeat) {
    // On the thread itself, so that the threads clear their maps side by side. One thread in one
    // colour needs no map.
    if (worker.clearSettled && ((job.variations && !job.inOrder) || !job.direct)) {
        worker.clearSettled = false;
        worker.rowWords = (job.canvas.width + 63) / 64;
        worker.settled.assign(static_cast<std::size_t>(worker.rowWords) *
                                  static_cast<std::size_t>(job.canvas.height),
                              0);
    }
    if (worker.clearSeen) {
        worker.clearSeen = false;
        std::fill(worker.seen.begin(), worker.seen.end(), std::uint64_t{0});
    }
    if (!worker.points || !worker.points->serves(job.points))
        worker.points = std::make_unique<StepPointsTable>(job.points);
    worker.fresh.list = job.newPixels;
    worker.fresh.used = job.newPixelsUsed;
    for (;;) {
        const std::int64_t claim = job.nextTask.fetch_add(1, std::memory_order_relaxed);
        if (claim >= job.taskCount || job.stopRequested())
            break;
        // Varying colours: the tasks are taken from the last, so that each thread meets its
        // steps in falling order and may skip a pixel it has settled already.
        const bool reverse = job.variations && !job.inOrder;
        const std::int64_t task = reverse ? job.taskCount - 1 - claim : claim;
        const std::int64_t first = task * job.taskSteps;
        const std::int64_t end = std::min(first + job.taskSteps, job.count);
        if (reverse)
            reverseTask(worker, job, first, end, heartbeat);
        else
            forwardTask(worker, job, first, end, heartbeat);
    }
    worker.fresh.close();
}

// Varying colours, once all threads have drawn: each newly numbered pixel gets the colour of
// its number, and the number goes back to 0.
void PlotEngine::colourNewPixels(Job& job) {
    const std::size_t listed = job.newPixelsUsed->load(std::memory_order_relaxed);
    const EngineCanvas& c = job.canvas;
    constexpr std::size_t share = 16 * listChunk;
    for (;;) {
        const std::size_t first = job.nextColoured.fetch_add(share, std::memory_order_relaxed);
        if (first >= listed)
            break;
        const std::size_t end = std::min(first + share, listed);
        for (std::size_t e = first; e < end; ++e) {
            const std::uint32_t pixel = job.newPixels[e];
            if (pixel == noPixel)
                continue;
            std::uint64_t& key = job.keys[pixel];
            const std::uint32_t j = pixel / static_cast<std::uint32_t>(c.width);
            const std::uint32_t i = pixel - j * static_cast<std::uint32_t>(c.width);
            c.pixels[static_cast<std::ptrdiff_t>(j) * c.stride + i] =
                pictureValue(static_cast<std::uint32_t>(key & 0xffffffu));
            key = 0;
        }
    }
}

bool PlotEngine::seldomRepeats(const Job& job) {
    if (workers_.empty())
        workers_.push_back(std::make_unique<Worker>());
    Worker& w = *workers_[0];
    if (!w.points || !w.points->serves(job.points))
        w.points = std::make_unique<StepPointsTable>(job.points);
    const auto n = static_cast<std::size_t>(std::min(blockSteps, job.count));
    w.points->compute(job.t0, job.step, n, 1, w.t.data(), w.x.data(), w.y.data(), w.ix.data(),
                      w.iy.data());
    // The pixels of each step's end points, from the second step on; a sample only, so the
    // pixel numbers may overlap in their 16 bits.
    std::vector<std::uint64_t> shapes;
    shapes.reserve(n);
    const auto field = [](std::int32_t v) {
        return static_cast<std::uint64_t>(static_cast<std::uint16_t>(v));
    };
    for (std::size_t i = 2; i <= n; ++i)
        shapes.push_back(field(w.ix[i - 1]) << 48 | field(w.iy[i - 1]) << 32 |
                         field(w.ix[i]) << 16 | field(w.iy[i]));
    std::sort(shapes.begin(), shapes.end());
    const auto distinct =
        static_cast<std::size_t>(std::unique(shapes.begin(), shapes.end()) - shapes.begin());
    // The default model, whose shapes repeat over and over, shows about five in six distinct
    // here; a curve of long segments all.
    return 32 * distinct >= 31 * shapes.size();
}

void PlotEngine::drawPart(Job& job, std::uint64_t pictureEpoch, bool newPlot,
                          const std::function<void()>& heartbeat) {
    // A short run draws most of its pixels afresh, and threads sharing them out (or noting step
    // numbers for them) would fight over the same pixels: one thread drawing straight into the
    // picture is quicker.
    job.threads = threadsFor(job.count);
    job.direct = job.threads == 1 || job.count <= directSteps / job.threads;
    // Varying colours in a short run that seldom repeats a shape: walking the steps backwards
    // and skipping settled pixels pays only where shapes repeat, and in order each pixel is
    // simply written over.
    // In one colour such a run draws nearly every pixel afresh, and a few threads sharing its
    // pixels out gain less than they lose to each other's cache lines (eight gain about twice);
    // threads beyond the cores there are only take turns.
    const bool fewCores = std::min(job.threads, availableCores()) <= 4;
    const bool shortAndSeldom = job.count <= directSteps &&
                                (job.variations || (!job.direct && fewCores)) && seldomRepeats(job);
    job.inOrder = job.variations && shortAndSeldom;
    if (job.inOrder)
        job.coloursWhenDrawn = false;
    if (shortAndSeldom)
        job.direct = true;
    if (job.direct)
        job.threads = 1;
    job.taskSteps =
        std::clamp(job.count / (job.threads * tasksPerThread), minTaskSteps, maxTaskSteps);
    job.taskSteps = (job.taskSteps + blockSteps - 1) / blockSteps * blockSteps;
    job.taskCount = (job.count + job.taskSteps - 1) / job.taskSteps;

    // One colour: the table stays valid while the picture keeps its epoch. Varying colours: it
    // is cleared for each plot, only to make room.
    if (job.variations ? newPlot : shapesEpoch_ != pictureEpoch)
        shapes_.forget();
    shapesEpoch_ = job.variations ? 0 : pictureEpoch;
    shapes_.prepare(job.count);
    job.shapes = &shapes_;
    job.firstNumber = shapes_.numbered();
    if (job.variations)
        shapes_.number(static_cast<std::uint64_t>(job.count));
    newPixelsUsed_.store(0, std::memory_order_relaxed);

    while (static_cast<int>(workers_.size()) < job.threads)
        workers_.push_back(std::make_unique<Worker>());
    for (int w = 0; w < job.threads; ++w) {
        Worker& worker = *workers_[w];
        // One colour: what a thread drew stays valid while the picture keeps its epoch.
        // Varying colours: the cache and the settled map hold only this part's steps.
        if (job.variations || worker.epoch != pictureEpoch) {
            if (worker.cache)
                worker.cache->reset();
            worker.clearSettled = true;
            worker.clearSeen = true;
            worker.epoch = job.variations ? 0 : pictureEpoch;
        }
    }

    std::barrier sync(job.threads);
    const auto run = [&](int w, const std::function<void()>* beat) {
        work(*workers_[w], job, beat);
        if (job.variations && !job.direct) {
            sync.arrive_and_wait();
            colourNewPixels(job);
        }
    };
    const int helpers = pool_.start(job.threads - 1, [&run](int w) { run(w, nullptr); });
    // Threads the system would not give: the others take their share.
    for (int missing = helpers + 1; missing < job.threads; ++missing)
        sync.arrive_and_drop();
    run(0, heartbeat ? &heartbeat : nullptr);
    pool_.wait();
}

void PlotEngine::draw(StepRun& run, EngineCanvas& canvas, std::uint64_t pictureEpoch,
                      const std::function<void()>& heartbeat) {
    if (run.count <= 0)
        return;
    const PlotSettings& s = run.settings;
    const Arithmetic arithmetic =
        options_.vectorArithmetic ? Arithmetic::Vector : Arithmetic::Scalar;
    const StepPoints points(s.fixedRadius, s.rollingRadius, s.penDistance, s.scaleFactor,
                            canvas.scaleWidth, canvas.scaleHeight, arithmetic);
    const StepColours colours(run.bars, arithmetic);
    const bool variations = run.colourMode == ColourMode::Variations;

    const bool drawable = canvas.pixels != nullptr && canvas.width > 0 && canvas.height > 0;
    if (drawable && variations) {
        const std::size_t size =
            static_cast<std::size_t>(canvas.width) * static_cast<std::size_t>(canvas.height);
        if (lastStep_.size() != size) {
            lastStep_.reset(size);
            newPixels_.reset(size + static_cast<std::size_t>(maxThreads) * listChunk);
        }
    }

    double t = run.t;
    if (drawable) {
        for (std::int64_t left = run.count; left > 0 && !run.stopRequested();) {
            Job job(points, colours);
            job.t0 = t;
            job.step = s.paramStep;
            job.count = variations ? std::min(left, maxPartSteps) : left;
            job.style = s.drawStyle;
            job.radius = static_cast<float>(s.circleRadius);
            job.variations = variations;
            job.cache = options_.shapeCache;
            const bool thinLines = s.drawStyle == DrawStyle::Lines && canvas.penWidth <= 1;
            const bool wideDots = s.drawStyle == DrawStyle::Points && canvas.penWidth > 1;
            job.coloursWhenDrawn =
                job.cache && (thinLines || wideDots || s.drawStyle == DrawStyle::Circles);
            job.pixel = pictureValue(run.drawColour.value);
            job.canvas = canvas;
            job.keys = lastStep_.data();
            job.newPixels = newPixels_.data();
            job.newPixelsUsed = &newPixelsUsed_;
            job.stop = run.stop;
            drawPart(job, pictureEpoch, run.opensPlot && left == run.count, heartbeat);
            left -= job.count;
            t = advanceParameter(t, s.paramStep, static_cast<std::uint64_t>(job.count));
            // The next part's first segment starts at this part's last point.
            if (left > 0 && s.drawStyle == DrawStyle::Lines)
                points.compute(&t, 1, &canvas.penX, &canvas.penY);
        }
    } else {
        t = advanceParameter(t, s.paramStep, static_cast<std::uint64_t>(run.count));
    }

    // What the last step leaves: t, the pen at its point (a circle does not move the pen) and
    // its colour.
    run.t = t;
    if (s.drawStyle != DrawStyle::Circles)
        points.compute(&t, 1, &canvas.penX, &canvas.penY);
    if (variations)
        run.drawColour = Colour{colours.at(t)};
}

} // namespace vyuneta
