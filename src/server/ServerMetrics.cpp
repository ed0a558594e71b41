/*
 * Sorts batch sizes and commit times into histograms and renders them with the plain counters as
 * Prometheus text. Both histograms are updated and read under one mutex, so a scrape sees a batch
 * in both or in neither. Buckets hold separate counts and are added up only when written.
 */
#include "server/ServerMetrics.h"

#include <cstdio>

namespace pel::server {

// The caller holds the mutex. A value equal to a bound belongs to that bucket: a batch of 5 goes
// to index 2, 6 to index 3 and 1001 to index 8.
void ServerMetrics::observe(Histogram& h, const std::array<double, 8>& bounds, double v) {
    std::size_t i = 0;
    while (i < bounds.size() && v > bounds[i]) ++i;
    ++h.buckets[i];
    h.sum += v;
    ++h.count;
}

void ServerMetrics::batch(std::size_t size, double commitSeconds) {
    std::lock_guard lock(mutex_);
    observe(batchSizes_, kBatchBounds, static_cast<double>(size));
    observe(commitSeconds_, kLatencyBounds, commitSeconds);
}

void ServerMetrics::write(std::string& out, const char* name, const Histogram& h,
                          const std::array<double, 8>& bounds) {
    char line[160];
    out += std::string("# TYPE ") + name + " histogram\n";
    long long cumulative = 0;
    for (std::size_t i = 0; i <= bounds.size(); ++i) {
        // Bucket counts of 3, 2 and 0 are written as 3, 5 and 5, so the +Inf line equals the total
        // count.
        cumulative += h.buckets[i];
        if (i < bounds.size())
            std::snprintf(line, sizeof line, "%s_bucket{le=\"%g\"} %lld\n", name, bounds[i], cumulative);
        else
            std::snprintf(line, sizeof line, "%s_bucket{le=\"+Inf\"} %lld\n", name, cumulative);
        out += line;
    }
    std::snprintf(line, sizeof line, "%s_sum %.6f\n%s_count %lld\n", name, h.sum, name, h.count);
    out += line;
}

std::string ServerMetrics::text() const {
    // Same order as Reason, since r indexes both arrays.
    static constexpr const char* kReasonNames[kReasons] = {"markers",      "table",        "pairs",       "bad_form",
                                                           "too_large",    "rate_limited", "store_failed"};
    std::string out;
    out += "# TYPE pelmora_requests_total counter\npelmora_requests_total " + std::to_string(requests_.load()) + "\n";
    out += "# TYPE pelmora_reports_stored_total counter\npelmora_reports_stored_total " +
           std::to_string(stored_.load()) + "\n";
    out += "# TYPE pelmora_rejections_total counter\n";
    for (int r = 0; r < kReasons; ++r)
        out += std::string("pelmora_rejections_total{reason=\"") + kReasonNames[r] + "\"} " +
               std::to_string(rejections_[r].load()) + "\n";
    std::lock_guard lock(mutex_);
    write(out, "pelmora_batch_size", batchSizes_, kBatchBounds);
    write(out, "pelmora_commit_seconds", commitSeconds_, kLatencyBounds);
    return out;
}

}  // namespace pel::server
