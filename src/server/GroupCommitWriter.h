#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "server/Report.h"
#include "server/ServerMetrics.h"

namespace pel::server {

// One writer thread that takes whatever reports are waiting (up to batchMax), hands them to the
// store's commit in one go and only then releases their callers: a group commit, so many reports
// share one transaction and one fsync, and an answered report has always been committed.
class GroupCommitWriter {
public:
    struct Pending {
        Report report;
        std::promise<bool> done;
    };
    // True when the whole batch was committed.
    using CommitFn = std::function<bool(std::deque<Pending>& batch)>;

    GroupCommitWriter(std::size_t batchMax, ServerMetrics& metrics, CommitFn commit);
    ~GroupCommitWriter() { stop(); }
    GroupCommitWriter(const GroupCommitWriter&) = delete;
    GroupCommitWriter& operator=(const GroupCommitWriter&) = delete;

    // Once the store's connections are ready.
    void start();
    // Writes everything handed in so far, then ends the thread; add() refuses from then on.
    void stop();
    // Blocks until the report's batch has been committed or given up.
    bool add(Report report);

private:
    void loop();

    std::size_t batchMax_;
    ServerMetrics& metrics_;
    CommitFn commit_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Pending> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace pel::server
