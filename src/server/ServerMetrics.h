/*
 * Keeps the server's running counts in memory until text() renders them. Single counts are atomics
 * that threads bump without waiting, while a histogram changes several fields together and so
 * needs the mutex.
 */
#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>

namespace pel::server {

// Counters for /metrics, in the Prometheus text format. Cheap to bump from any worker.
class ServerMetrics {
public:
    // The values index rejections_ and the label names in text(), so a new reason goes before
    // kReasons, with its label at the same place there.
    enum Reason { Markers, Table, Pairs, BadForm, TooLarge, RateLimited, StoreFailed, kReasons };

    // Relaxed order is enough, as no other data is published through the count.
    void request() { requests_.fetch_add(1, std::memory_order_relaxed); }
    void stored() { stored_.fetch_add(1, std::memory_order_relaxed); }
    void rejected(Reason r) { rejections_[r].fetch_add(1, std::memory_order_relaxed); }
    long long rejections(Reason r) const { return rejections_[r].load(); }
    long long storedCount() const { return stored_.load(); }
    void batch(std::size_t size, double commitSeconds);

    std::string text() const;

private:
    // Upper bounds of the histogram buckets.
    static constexpr std::array<double, 8> kBatchBounds = {1, 2, 5, 10, 50, 100, 500, 1000};
    static constexpr std::array<double, 8> kLatencyBounds = {0.0005, 0.001, 0.002, 0.005, 0.01, 0.05, 0.1, 1};
    struct Histogram {
        std::array<long long, 9> buckets{};  // the last one is +Inf
        double sum = 0;
        long long count = 0;
    };
    static void observe(Histogram& h, const std::array<double, 8>& bounds, double v);
    static void write(std::string& out, const char* name, const Histogram& h, const std::array<double, 8>& bounds);

    std::atomic<long long> requests_{0};
    std::atomic<long long> stored_{0};
    std::array<std::atomic<long long>, kReasons> rejections_{};
    // Guards both histograms; mutable because text() is const and still has to lock it.
    mutable std::mutex mutex_;
    Histogram batchSizes_, commitSeconds_;
};

}  // namespace pel::server
