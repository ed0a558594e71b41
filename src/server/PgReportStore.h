#pragma once
#include <libpq-fe.h>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>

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
    struct Pending {
        Report report;
        std::promise<bool> done;
    };
    void writerLoop();
    bool commitBatch(std::deque<Pending>& batch);
    // Makes the day partition `receivedMs` falls in, once per day and table (writer thread only).
    void ensureDay(PGconn* db, const std::string& table, long long receivedMs);

    ServerMetrics& metrics_;
    std::size_t batchMax_;
    PGconn* writer_ = nullptr;
    PGconn* reader_ = nullptr;  // under readMutex_
    std::mutex readMutex_;
    std::mutex queueMutex_;
    std::condition_variable queueReady_;
    std::deque<Pending> queue_;
    bool stopping_ = false;
    std::mutex tuningMutex_;
    Tuning tuning_;
    std::unordered_set<std::string> knownDays_;  // writer thread only
    std::thread writerThread_;
};

}  // namespace pel::server
