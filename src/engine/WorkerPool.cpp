// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/WorkerPool.h"

#include <system_error>

namespace vyuneta {

// Runs numbered tasks on threads that sleep between rounds. start publishes the task and a new
// round number under the mutex, serve runs it once per round, and the last helper to finish wakes
// wait. Each start needs its wait before the next one, since task_ is read without the lock.
WorkerPool::~WorkerPool() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

int WorkerPool::start(int helpers, std::function<void(int)> task) {
    while (static_cast<int>(threads_.size()) < helpers) {
        try {
            const int index = static_cast<int>(threads_.size()) + 1;
            threads_.emplace_back([this, index] { serve(index); });
        } catch (const std::system_error&) {
            break;
        }
    }
    const int started = std::min(helpers, static_cast<int>(threads_.size()));
    if (started <= 0)
        return 0;
    {
        const std::lock_guard lock(mutex_);
        task_ = std::move(task);
        active_ = started;
        running_ = started;
        ++round_;
    }
    wake_.notify_all();
    return started;
}

void WorkerPool::wait() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return running_ == 0; });
    task_ = nullptr;
}

void WorkerPool::serve(int index) {
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        // A thread whose index is above active_ sleeps through the round. A new thread does too
        // until start publishes its round, as its index exceeds the old active_.
        wake_.wait(lock, [&] { return stopping_ || (round_ != seen && index <= active_); });
        if (stopping_)
            return;
        seen = round_;
        lock.unlock();
        task_(index);
        lock.lock();
        if (--running_ == 0)
            done_.notify_one();
    }
}

} // namespace vyuneta
