#pragma once
#include <libpq-fe.h>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>

#include "server/GroupCommitWriter.h"
#include "server/ReportStore.h"
#include "server/ServerMetrics.h"

namespace pel::server {

// PostgreSQL through libpq, the same tables and the same group commit as the SQLite store: the
// writer thread sends each batch as one multi-row INSERT per table in one transaction.
class PgReportStore final : public ReportStore {
public:
    PgReportStore(const std::string& url, int batchMax, ServerMetrics& metrics);
    ~PgReportStore() override;

    bool add(Report report) override;
    Tuning tuning() override;
    Tuning changeTuning(int percent, int intervalSeconds, int publisher) override;
    DashboardData dashboard() override;
    long long rowCount(const std::string& table) override;

private:
    using Pending = GroupCommitWriter::Pending;
    bool commitBatch(std::deque<Pending>& batch);
    // Makes the day partition `receivedMs` falls in, once per day and table (writer thread only).
    void ensureDay(PGconn* db, const std::string& table, long long receivedMs);

    ServerMetrics& metrics_;
    PGconn* writer_ = nullptr;
    PGconn* reader_ = nullptr;  // under readMutex_
    std::mutex readMutex_;
    std::mutex tuningMutex_;
    Tuning tuning_;
    std::unordered_set<std::string> knownDays_;  // writer thread only
    GroupCommitWriter commits_;                  // last: its thread stops before the connections close
};

}  // namespace pel::server
