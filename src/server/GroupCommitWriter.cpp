/*
 * Gathers reports from many calling threads into batches for one writer thread. add() queues a
 * report with a promise and sleeps on its future; the loop takes a batch, commits it and answers
 * each promise with the shared result. The mutex guards the queue and the stopping flag.
 */
#include "server/GroupCommitWriter.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace pel::server {

GroupCommitWriter::GroupCommitWriter(std::size_t batchMax, ServerMetrics& metrics, CommitFn commit)
    : batchMax_(std::max<std::size_t>(1, batchMax)), metrics_(metrics), commit_(std::move(commit)) {}

void GroupCommitWriter::start() {
    thread_ = std::thread([this] { loop(); });
}

void GroupCommitWriter::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool GroupCommitWriter::add(Report report) {
    std::future<bool> done;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        queue_.push_back(Pending{std::move(report), {}});
        // Taken under the lock, before the writer can move the entry away.
        done = queue_.back().done.get_future();
    }
    ready_.notify_one();
    return done.get();
}

void GroupCommitWriter::loop() {
    for (;;) {
        std::deque<Pending> batch;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and everything handed in is written
            const std::size_t n = std::min(batchMax_, queue_.size());
            for (std::size_t i = 0; i < n; ++i) {
                // Moved out so that the commit runs unlocked, while new reports queue for the next
                // batch.
                batch.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
        }
        const auto start = std::chrono::steady_clock::now();
        // The commit must signal failure by returning false: an exception leaving the thread would
        // end the process.
        const bool ok = commit_(batch);
        metrics_.batch(batch.size(), std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        for (Pending& p : batch) {
            if (ok) metrics_.stored();
            p.done.set_value(ok);
        }
    }
}

}  // namespace pel::server
