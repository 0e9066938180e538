// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace vyuneta {

// A zero-filled array of trivial values for the engine's large tables, mapped straight from the
// system and, where it allows, in 2 MB pages: the tables are read at scattered places, and in
// small pages their thousands of pages would not fit the processor's address cache.
template <class T> class PageBuffer {
public:
    PageBuffer() = default;
    ~PageBuffer() { release(); }
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;

    // count values, all zero; what was held before is dropped.
    void reset(std::size_t count) {
        if (count == size_) {
            clear();
            return;
        }
        release();
        if (count == 0)
            return;
        // Room to start the values on a 2 MB boundary, where a large page can begin.
        const std::size_t bytes = count * sizeof(T) + hugePage;
        void* map =
            mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map == MAP_FAILED)
            throw std::bad_alloc();
        map_ = map;
        mapBytes_ = bytes;
        const auto start = (reinterpret_cast<std::uintptr_t>(map) + hugePage - 1) & ~(hugePage - 1);
        data_ = reinterpret_cast<T*>(start);
        size_ = count;
        // Only a hint: without large pages the buffer works the same.
        madvise(data_, count * sizeof(T), MADV_HUGEPAGE);
    }
    void clear() {
        if (size_ != 0)
            std::memset(static_cast<void*>(data_), 0, size_ * sizeof(T));
    }

    void swap(PageBuffer& other) {
        std::swap(map_, other.map_);
        std::swap(mapBytes_, other.mapBytes_);
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
    }

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) { return data_[i]; }

private:
    static constexpr std::uintptr_t hugePage = std::uintptr_t{1} << 21;

    void release() {
        if (map_ != nullptr)
            munmap(map_, mapBytes_);
        map_ = nullptr;
        data_ = nullptr;
        size_ = 0;
    }

    void* map_ = nullptr;
    std::size_t mapBytes_ = 0;
    T* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace vyuneta
