// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vyuneta {

// Helper threads for the plot engine, started when first needed and then kept waiting between
// runs, so that a short plot does not pay for starting threads. They work only between
// start() and wait(), that is inside a plot.
class WorkerPool {
public:
    WorkerPool() = default;
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Runs task(1) to task(helpers) on helper threads and returns how many were started: fewer
    // when the system has no more threads to give.
    int start(int helpers, std::function<void(int)> task);
    // Returns once every task of the last start() has ended.
    void wait();

private:
    void serve(int index);

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::function<void(int)> task_;
    std::uint64_t round_ = 0; // counts start() calls
    int active_ = 0;          // helpers of this round: threads 1..active_
    int running_ = 0;         // of them, still working
    bool stopping_ = false;
};

} // namespace vyuneta
