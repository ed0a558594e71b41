#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "server/Report.h"
#include "server/Tuning.h"

namespace pel::server {

class ServerMetrics;

// What the dashboard draws, already summed by the database.
struct DashboardData {
    struct Day {
        std::string date;  // YYYY-MM-DD, UTC
        long long openings = 0;
        long long installs = 0;  // openings that were a device's first
    };
    struct Level {
        long long started = 0;   // players who started it
        long long finished = 0;  // players who finished it
        long long medianSeconds = -1;
        long long ads = 0;
    };
    std::vector<Day> days;              // newest last
    std::map<long long, Level> levels;  // by level number
    std::map<long long, long long> rateUs;  // answer (stars, -1 later, -2 never) -> count
    double meanStars = 0;                   // over the answers with stars
    std::map<std::string, long long> versions;  // version -> players
};

// Where reports go. add() returns once the report's batch has committed (or failed: false);
// many callers' reports share one commit.
class ReportStore {
public:
    virtual ~ReportStore() = default;
    virtual bool add(Report report) = 0;
    virtual Tuning tuning() = 0;
    // Stores the operator's values under the next setting number; the stored tuning.
    virtual Tuning changeTuning(int percent, int intervalSeconds, int publisher) = 0;
    virtual DashboardData dashboard() = 0;
    virtual long long rowCount(const std::string& table) = 0;
};

// Opens (creating and migrating) the store the settings name; throws std::runtime_error.
std::unique_ptr<ReportStore> openReportStore(const std::string& database, int batchMax, bool syncEveryCommit,
                                             ServerMetrics& metrics);

}  // namespace pel::server
