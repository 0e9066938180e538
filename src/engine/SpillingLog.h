// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTemporaryFile>

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace vyuneta {

// An append-only list of plain records that keeps only its newest block in memory and moves
// the older ones to a temporary file, so that a list of millions takes a few megabytes. Where
// no temporary file can be had, it stays in memory.
template <class T> class SpillingLog {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    static constexpr std::size_t blockSize = std::size_t{1} << 16;

    void push_back(const T& record) {
        memory_.push_back(record);
        if (memory_.size() >= blockSize && !stuckInMemory_)
            spill();
    }
    std::size_t size() const { return spilled_ + memory_.size(); }
    void clear() {
        memory_.clear();
        memory_.shrink_to_fit();
        spilled_ = 0;
        file_.reset();
        stuckInMemory_ = false;
    }

    // Hands every record with its index to f, in order; false when the file could not be read
    // back, after the records read so far.
    template <class F> bool forEach(F&& f) const {
        std::size_t index = 0;
        if (spilled_ > 0) {
            if (!file_->seek(0))
                return false;
            std::vector<T> block(blockSize);
            while (index < spilled_) {
                const std::size_t n = std::min(blockSize, spilled_ - index);
                const qint64 bytes = static_cast<qint64>(n * sizeof(T));
                if (file_->read(reinterpret_cast<char*>(block.data()), bytes) != bytes)
                    return false;
                for (std::size_t k = 0; k < n; ++k)
                    f(index++, block[k]);
            }
        }
        for (const T& record : memory_)
            f(index++, record);
        return true;
    }

private:
    void spill() {
        if (!file_) {
            file_ = std::make_unique<QTemporaryFile>();
            if (!file_->open()) {
                file_.reset();
                stuckInMemory_ = true;
                return;
            }
        }
        const qint64 bytes = static_cast<qint64>(memory_.size() * sizeof(T));
        if (!file_->seek(static_cast<qint64>(spilled_ * sizeof(T))) ||
            file_->write(reinterpret_cast<const char*>(memory_.data()), bytes) != bytes) {
            stuckInMemory_ = true; // what the file holds so far stays valid
            return;
        }
        spilled_ += memory_.size();
        memory_.clear();
    }

    std::vector<T> memory_;
    std::size_t spilled_ = 0;
    std::unique_ptr<QTemporaryFile> file_;
    bool stuckInMemory_ = false;
};

} // namespace vyuneta
