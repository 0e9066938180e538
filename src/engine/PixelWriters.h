// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the plot engine does with each pixel of a shape, one writer for each way of drawing a
// part of a run; the rasterizer calls them for every pixel, so they stay small and inline.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace vyuneta {

// Entries of the list of newly numbered pixels that a thread takes at a time.
constexpr std::size_t listChunk = 1024;
constexpr std::uint32_t noPixel = ~std::uint32_t{0};

// red + 256 green + 65536 blue as a pixel of the picture.
inline std::uint32_t pictureValue(std::uint32_t colour) {
    return 0xff000000u | ((colour & 0xffu) << 16) | (colour & 0xff00u) | ((colour >> 16) & 0xffu);
}

// One bit per pixel, of one thread: set where the thread has settled the pixel already, so
// that it need not look at it again. A map of a full-HD picture takes 260 KB and stays in the
// core's own cache, where the picture and the step numbers would not. Beside it one bit per
// tile of 8 x 8 pixels, set once the thread has settled every pixel of the tile: a long segment
// crosses such a tile in one step (a tile reaching past the picture's edge is never settled).
struct ThreadSettledPixels {
    std::uint64_t* words;
    std::ptrdiff_t rowWords;
    std::uint64_t* tiles;
    std::ptrdiff_t tileRowWords;
    int height;
    // True when the bit was set; sets it.
    bool settle(int i, int j) const {
        std::uint64_t& word = words[j * rowWords + (i >> 6)];
        const std::uint64_t bit = std::uint64_t{1} << (i & 63);
        if ((word & bit) != 0)
            return true;
        word |= bit;
        if (((word >> (i & 56)) & 0xffu) == 0xffu)
            rowOfTileSettled(i, j);
        return false;
    }
    // Whether the tile that holds pixel (i, j), inside the picture, is settled.
    bool tileSettled(int i, int j) const {
        return ((tiles[(j >> 3) * tileRowWords + (i >> 9)] >> ((i >> 3) & 63)) & 1u) != 0;
    }
    // The eight pixels of (i, j)'s row in its tile are settled: so may be the tile.
    void rowOfTileSettled(int i, int j) const {
        const int top = j & ~7;
        if (top + 8 > height)
            return;
        const std::uint64_t* word = words + top * rowWords + (i >> 6);
        const int shift = i & 56;
        for (int r = 0; r < 8; ++r, word += rowWords)
            if (((*word >> shift) & 0xffu) != 0xffu)
                return;
        tiles[(j >> 3) * tileRowWords + (i >> 9)] |= std::uint64_t{1} << ((i >> 3) & 63);
    }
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

// The writers below are the rasterizer's per-pixel step: in a namespace of each file's own, as
// they would be if written in the one file that draws with them (TaskWalkers.cpp), the compiler
// inlines the rasterizer's loops around them as a whole; shared across files it keeps the line
// walk an out-of-line function, a few per cent slower on long segments.
namespace {

// One colour: each pixel of a shape gets the colour, read first so that the cores do not fight
// over cache lines that already hold it.
struct UnionPixel {
    ThreadSettledPixels settled;
    std::uint32_t* pixels;
    std::ptrdiff_t stride;
    std::uint32_t value;
    // Every pixel of a settled tile holds the colour already.
    bool tileSettled(int i, int j) const { return settled.tileSettled(i, j); }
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

// Varying colours on one thread: walking the steps from the last to the first, the first step to
// reach a pixel is the last that covers it, so a pixel the thread has settled stays as it is.
struct LastCover {
    ThreadSettledPixels settled;
    std::uint32_t* pixels;
    std::ptrdiff_t stride;
    std::uint32_t value;
    // A settled tile keeps all its pixels.
    bool tileSettled(int i, int j) const { return settled.tileSettled(i, j); }
    // Without a branch: whether a pixel is settled comes out either way about as often.
    void operator()(int i, int j) const {
        std::uint64_t& word = settled.words[j * settled.rowWords + (i >> 6)];
        const std::uint64_t bit = std::uint64_t{1} << (i & 63);
        // All ones where the pixel was settled before.
        const std::uint32_t keep = 0u - static_cast<std::uint32_t>((word & bit) != 0);
        word |= bit;
        if (keep == 0 && ((word >> (i & 56)) & 0xffu) == 0xffu)
            settled.rowOfTileSettled(i, j);
        std::uint32_t& pixel = pixels[j * stride + i];
        pixel = (pixel & keep) | (value & ~keep);
    }
};

// Varying colours: each pixel keeps the highest mark, the step number above the colour. A pixel
// the thread has settled before holds a number at least as high as any the thread meets later.
struct LatestStep {
    ThreadSettledPixels settled;
    std::uint64_t* lastSteps;
    std::ptrdiff_t width;
    std::uint64_t mark;
    NewPixels* fresh;
    // Every pixel of a settled tile holds a number at least as high.
    bool tileSettled(int i, int j) const { return settled.tileSettled(i, j); }
    void operator()(int i, int j) const {
        if (settled.settle(i, j))
            return;
        const std::ptrdiff_t pixel = j * width + i;
        std::atomic_ref<std::uint64_t> k(lastSteps[pixel]);
        std::uint64_t seen = k.load(std::memory_order_relaxed);
        while (seen < mark) {
            if (k.compare_exchange_weak(seen, mark, std::memory_order_relaxed)) {
                if (seen == 0)
                    fresh->add(pixel);
                return;
            }
        }
    }
};

} // namespace

} // namespace vyuneta
