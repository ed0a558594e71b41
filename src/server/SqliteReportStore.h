#pragma once
#include <sqlite3.h>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "server/ReportStore.h"
#include "server/ServerMetrics.h"

namespace pel::server {

// One SQLite file in WAL mode. A single writer thread takes whatever reports are waiting (up to
// batchMax), inserts them in one transaction and only then releases their callers: a group
// commit, so many reports share one fsync. Reads for the dashboard use a second connection.
class SqliteReportStore final : public ReportStore {
public:
    SqliteReportStore(const std::string& file, int batchMax, bool syncEveryCommit, ServerMetrics& metrics);
    ~SqliteReportStore() override;

    bool add(Report report) override;
    Tuning tuning() override;
    Tuning changeTuning(int percent, int intervalSeconds, int publisher) override;
    DashboardData dashboard() override;
    long long rowCount(const std::string& table) override;

private:
    struct Pending {
        Report report;
        std::promise<bool> done;
    };
    void writerLoop();
    bool commitBatch(std::deque<Pending>& batch);

    ServerMetrics& metrics_;
    std::size_t batchMax_;
    sqlite3* writer_ = nullptr;
    sqlite3* reader_ = nullptr;  // under readMutex_
    std::mutex readMutex_;
    std::mutex queueMutex_;
    std::condition_variable queueReady_;
    std::deque<Pending> queue_;
    bool stopping_ = false;
    std::mutex tuningMutex_;
    Tuning tuning_;
    std::thread writerThread_;
};

}  // namespace pel::server
