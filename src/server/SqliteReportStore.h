#pragma once
#include <sqlite3.h>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "server/GroupCommitWriter.h"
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
    using Pending = GroupCommitWriter::Pending;
    bool commitBatch(std::deque<Pending>& batch);

    ServerMetrics& metrics_;
    sqlite3* writer_ = nullptr;
    sqlite3* reader_ = nullptr;  // under readMutex_
    std::mutex readMutex_;
    std::mutex tuningMutex_;
    Tuning tuning_;
    GroupCommitWriter commits_;  // last: its thread stops before the connections close
};

}  // namespace pel::server
