/*
 * Posts to a running server over loopback and checks three things together: the HTTP status, the
 * rows in the store and the counters in the metrics. Well-formed traffic goes through an HTTP
 * library, while RawClient writes to the socket itself to stall or leave in the middle of a body.
 * The rate limiter is also tested alone with made-up times. Tests that need other settings build
 * their own server instead of using the fixture's.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "ServerFixture.h"
#include "server/RateLimiter.h"

namespace pel::server::test {
namespace {

// The order of the members matters: the settings need the folder and the server needs the
// settings, and destruction runs the other way. GoogleTest makes a new fixture for each test, so
// rows and counters start at zero.
class ServerHttp : public testing::Test {
protected:
    ScratchDir dir;
    ServerSettings settings = testSettings(dir.path());
    std::unique_ptr<RunningServer> server = std::make_unique<RunningServer>(settings);

    httplib::Result post(const FormFields& form) {
        return server->client().Post("/add/", encodeForm(form), "application/x-www-form-urlencoded");
    }
    long long rows(const char* table) { return server->store().rowCount(table); }
};

// A raw connection, for clients that misbehave below the level of an HTTP library.
class RawClient {
public:
    explicit RawClient(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~RawClient() { close(); }
    bool connected() const { return connected_; }
    // MSG_NOSIGNAL turns a write to a closed connection into a failed call; otherwise SIGPIPE
    // would end the whole test process.
    bool send(const std::string& s) { return ::send(fd_, s.data(), s.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(s.size()); }
    // True once the server has closed its side (end of stream or reset) within `ms`.
    bool closedByServer(int ms) {
        // poll also wakes for an end of stream or a reset, not just for data. No event within the
        // time means the server still holds the connection.
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, ms) != 1) return false;
        char buf[4096];
        for (int i = 0; i < 64; ++i) {
            const ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
            // Zero is an orderly close. EAGAIN means the data has run out with the connection
            // still open, and another error, such as a reset, counts as closed.
            if (n <= 0) return n == 0 || errno != EAGAIN;
            got_.append(buf, static_cast<std::size_t>(n));
        }
        // After 64 reads of up to 4096 bytes, 262,144 in all, the server is still sending, so it
        // has not closed.
        return false;
    }
    const std::string& got() const { return got_; }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        // Forgetting the descriptor makes a second close() harmless; the number may by then belong
        // to another open file.
        fd_ = -1;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
    std::string got_;
};

TEST_F(ServerHttp, AStandardReportIsStoredAndTheOpeningIsAnsweredWithTheTuning) {
    const auto opening = post(gameForm("pelmora_app_opening", {}));
    ASSERT_TRUE(opening);
    EXPECT_EQ(opening->status, 200);
    const auto tuning = nlohmann::json::parse(opening->body);
    // These are the values a new database starts with, before any changeTuning.
    EXPECT_EQ(tuning, (nlohmann::json{{"settingNumber", 125},
                                      {"reklamOyunSonuCikmaYuzdesi", 0},
                                      {"reklamKacSaniyedeBirCiksin", 300},
                                      {"isPublishertatics", 1}}));
    const auto level = post(gameForm("pelmora_game_playing", levelPairs(0, 0, 0)));
    ASSERT_TRUE(level);
    EXPECT_EQ(level->status, 200);
    // Answered means committed: the rows are there already.
    EXPECT_EQ(rows("pelmora_app_opening"), 1);
    EXPECT_EQ(rows("pelmora_game_playing"), 1);
    // The opening and the level report each count once.
    EXPECT_EQ(server->metrics().storedCount(), 2);
}

TEST_F(ServerHttp, RefusedPostsAreCountedByReasonAndNeverStored) {
    FormFields mismatched = gameForm("pelmora_rate_us", {{"star_count", "3"}});
    // Two names now stand in a row, the first without a value.
    mismatched.insert(mismatched.begin() + 1, {"names[]", "orphan"});
    struct Case {
        const char* what;
        std::string body;
        int status;
        ServerMetrics::Reason reason;
    };
    // No two cases share a reason, so each counter must stand at exactly 1 after its post. The
    // oversized value is 65 * 1024 = 66,560 bytes, more than 64 KB before the other fields are
    // added.
    const Case cases[] = {
        {"wrong markers", encodeForm(gameForm("pelmora_rate_us", {}, "p", "11111", "22222")), 403, ServerMetrics::Markers},
        {"an unknown table", encodeForm(gameForm("users", {})), 400, ServerMetrics::Table},
        {"mismatched pairs", encodeForm(mismatched), 400, ServerMetrics::Pairs},
        {"a broken escape", "tb=%zz", 400, ServerMetrics::BadForm},
        {"a body over 64 KB", encodeForm(gameForm("pelmora_rate_us", {{"star_count", std::string(65 * 1024, 'x')}})),
         413, ServerMetrics::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = server->client().Post("/add/", c.body, "application/x-www-form-urlencoded");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status);
        EXPECT_EQ(server->metrics().rejections(c.reason), 1);
    }
    for (const char* table : kReportTables) EXPECT_EQ(rows(table), 0) << table;
    const auto metrics = server->client().Get("/metrics");
    ASSERT_TRUE(metrics);
    // One post above had wrong markers, so the exported counter reads 1.
    EXPECT_NE(metrics->body.find("pelmora_rejections_total{reason=\"markers\"} 1"), std::string::npos);
    EXPECT_NE(metrics->body.find("pelmora_commit_seconds_count"), std::string::npos);
    // The metrics page must not reveal the marker.
    EXPECT_EQ(metrics->body.find(kMarker1), std::string::npos);
    const auto health = server->client().Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
}

TEST_F(ServerHttp, ABodyOfExactly64KilobytesIsTakenOneByteMoreIsNot) {
    FormFields form = gameForm("pelmora_ads_showing", {{"level_no", "2"}, {"ads_info", ""}});
    // Measures the form with an empty value to find the space left under the limit. If that took
    // 900 bytes, 64,636 would remain of 65,536. The letter "a" needs no escape, so each one adds
    // exactly one byte.
    const std::size_t room = ReportServer::kMaxBody - encodeForm(form).size();
    form[4].second = std::string(room, 'a');  // the ads_info value
    ASSERT_EQ(encodeForm(form).size(), ReportServer::kMaxBody);
    const auto r = post(form);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    form[4].second += 'a';
    const auto over = post(form);
    ASSERT_TRUE(over);
    EXPECT_EQ(over->status, 413);
    // The first post is stored and the longer one is not.
    EXPECT_EQ(rows("pelmora_ads_showing"), 1);
}

TEST(ServerRateLimit, AnAddressGetsItsRequestsASecondAndThenWaits) {
    RateLimiter limiter(3);
    // Times are passed in rather than read from a clock, so the test neither sleeps nor depends on
    // the machine's speed.
    const auto t0 = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    int allowed = 0;
    for (int i = 0; i < 10; ++i) allowed += limiter.allow("10.0.0.1", t0);
    EXPECT_EQ(allowed, 3);
    EXPECT_TRUE(limiter.allow("10.0.0.2", t0));  // another address has its own bucket
    // Three requests a second means one more every 333 ms or so. After 300 ms there is 0.9 of a
    // request, which is refused; after 340 ms there is 1.02, which is allowed. The refusal in
    // between must not restart the wait.
    EXPECT_FALSE(limiter.allow("10.0.0.1", t0 + std::chrono::milliseconds(300)));
    EXPECT_TRUE(limiter.allow("10.0.0.1", t0 + std::chrono::milliseconds(340)));
    // A limit of 0 means no limit.
    EXPECT_TRUE(RateLimiter(0).allow("10.0.0.1", t0));
}

TEST(ServerRateLimit, PostsOverTheLimitAre429AndNotStored) {
    ScratchDir dir;
    ServerSettings s = testSettings(dir.path());
    s.requestsPerSecond = 1;
    RunningServer server(s);
    int ok = 0, limited = 0;
    for (int i = 0; i < 20; ++i) {
        const auto r = server.client().Post("/add/", encodeForm(gameForm("pelmora_rate_us", {{"star_count", "5"}})),
                                            "application/x-www-form-urlencoded");
        ASSERT_TRUE(r);
        ok += r->status == 200;
        limited += r->status == 429;
    }
    EXPECT_EQ(ok + limited, 20);
    // How many get through depends on how long the loop takes at one request a second, so the test
    // asks for at least one refusal, not for an exact count.
    EXPECT_GE(limited, 1);
    // The rows must match the accepted posts, and the counter below the refused ones.
    EXPECT_EQ(server.store().rowCount("pelmora_rate_us"), ok);
    EXPECT_EQ(server.metrics().rejections(ServerMetrics::RateLimited), limited);
}

TEST(ServerSlowClients, ABodyTrickledByteByByteIsCutOffAndFreesItsWorker) {
    ScratchDir dir;
    ServerSettings s = testSettings(dir.path());
    s.threads = 2;  // both held by trickling clients until they are cut off
    RunningServer server(s);
    const std::string body = encodeForm(gameForm("pelmora_rate_us", {{"star_count", "5"}}));
    // The length announces the whole body, so the server goes on waiting for bytes that have not
    // come.
    const std::string head = "POST /add/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                             "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    // Held by pointer because a RawClient closes its descriptor when destroyed; a copy would close
    // the same one a second time.
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 2; ++i) {
        slow.push_back(std::make_unique<RawClient>(server.port()));
        ASSERT_TRUE(slow.back()->connected());
        ASSERT_TRUE(slow.back()->send(head + body.substr(0, 1)));
    }
    // One byte a second, far slower than the 300 ms the server waits: each is cut off well
    // before its body is complete.
    std::vector<bool> cut(slow.size(), false);
    // Starts at 1 because the first byte went out with the head. The wait inside closedByServer
    // sets the pace: its 1000 ms are more than three times the server's 300 ms read timeout.
    for (std::size_t sent = 1; sent < body.size(); ++sent) {
        for (std::size_t i = 0; i < slow.size(); ++i) {
            if (!cut[i]) cut[i] = slow[i]->closedByServer(1000);
            // The result is ignored, as the server may close just before the write; the next round
            // sees that.
            if (!cut[i]) slow[i]->send(body.substr(sent, 1));
        }
        if (std::all_of(cut.begin(), cut.end(), [](bool c) { return c; })) break;
    }
    EXPECT_TRUE(std::all_of(cut.begin(), cut.end(), [](bool c) { return c; }));
    // With both workers held earlier, an answer here shows that one has been freed.
    const auto r = server.client().Post("/add/", body, "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    // The one row is from the complete post, so nothing of the cut-off bodies was stored.
    EXPECT_EQ(server.store().rowCount("pelmora_rate_us"), 1);
}

TEST_F(ServerHttp, AClientThatLeavesMidBodyStoresNothingAndTheServerGoesOn) {
    const std::string body = encodeForm(gameForm("pelmora_rate_us", {{"star_count", "2"}}));
    {
        // The client announces the full length, sends half and closes its socket at the end of
        // this scope.
        RawClient c(server->port());
        ASSERT_TRUE(c.connected());
        ASSERT_TRUE(c.send("POST /add/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(body.size()) +
                           "\r\n\r\n" + body.substr(0, body.size() / 2)));
    }
    const auto r = post(gameForm("pelmora_rate_us", {{"star_count", "4"}}));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    // Just the later, complete report is there.
    EXPECT_EQ(rows("pelmora_rate_us"), 1);
}

TEST_F(ServerHttp, ReportsAndTuningOutliveARestart) {
    ASSERT_TRUE(post(gameForm("pelmora_app_opening", {})));
    ASSERT_EQ(server->store().changeTuning(20, 60, 0).settingNumber, 126);
    // Stops the old server and closes its store first. Assigning the new one directly would build
    // it while the old one still had the database file open.
    server.reset();
    server = std::make_unique<RunningServer>(settings);  // migrations find the schema in place
    EXPECT_EQ(rows("pelmora_app_opening"), 1);
    // post() asks the current server for a client, so it finds the new port by itself.
    const auto r = post(gameForm("pelmora_app_opening", {}));
    ASSERT_TRUE(r);
    EXPECT_EQ(nlohmann::json::parse(r->body)["settingNumber"], 126);
    EXPECT_EQ(nlohmann::json::parse(r->body)["reklamOyunSonuCikmaYuzdesi"], 20);
}

TEST(ServerPort, ASecondServerCannotTakeAPortInUse) {
    // Separate folders give the two servers separate databases, so the port is the one thing they
    // compete for.
    ScratchDir dir, otherDir;
    RunningServer first(testSettings(dir.path()));
    ASSERT_GT(first.port(), 0);
    ServerSettings settings = testSettings(otherDir.path());
    settings.port = first.port();
    ServerMetrics metrics;
    auto store = openReportStore(settings.database, settings.batchMax, settings.syncEveryCommit, metrics);
    ReportServer second(settings, *store, metrics);
    // -1 is the sign that the port could not be taken. If both sockets allowed port reuse, Linux
    // could let the second bind succeed and share out the connections between the servers.
    EXPECT_EQ(second.bind(), -1);
}

}  // namespace
}  // namespace pel::server::test

