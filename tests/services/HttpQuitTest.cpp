// Reports in flight when the game quits: the curl client is closed while the loopback server is
// still holding the replies. curl resolves a host name on a thread of its own and the server
// answers on its threads, so this runs under ThreadSanitizer too (the tsan preset).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backend/net/CurlHttpClient.h"
#include "services/LoopbackServer.h"

namespace pel::test {
namespace {

// A bound for a stuck transfer, not a measure of speed.
constexpr int kMaxPolls = 5000;

struct Ended {
    int calls = 0;
    HttpResult result;
};

TEST(HttpQuit, PostsInFlightEndOnceAsCancelledWhenTheClientClosesAndAFinishedOneIsKept) {
    std::atomic<bool> release{false};
    LoopbackServer server([&](const LoopbackServer::Received& got, httplib::Response& res) {
        // The first post is answered at once; the others are held until the test lets go.
        if (const auto n = got.params.find("n"); n != got.params.end() && n->second == "0") {
            res.set_content("{\"ok\":1}", "text/plain");
            return;
        }
        for (int i = 0; i < 500 && !release; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        res.set_content("late", "text/plain");
    });
    // By name, so curl's resolver thread takes part.
    const std::string url = "http://localhost:" + std::to_string(server.port()) + "/appss/index.php/app/zb_data/add/";
    constexpr int kPosts = 4;
    std::vector<Ended> ended(kPosts);
    {
        auto client = std::make_unique<CurlHttpClient>(CurlHttpClient::Timeouts{5000, 20000});
        for (int n = 0; n < kPosts; ++n)
            client->post(url, {{"tb", "user_level"}, {"n", std::to_string(n)}, {"note", "a & b = c"}},
                         [&ended, n](const HttpResult& r) {
                             ++ended[static_cast<std::size_t>(n)].calls;
                             ended[static_cast<std::size_t>(n)].result = r;
                         });
        // Polled as the frames would, until every post has reached the server and the first is answered.
        for (int i = 0; i < kMaxPolls && (server.received().size() < kPosts || ended[0].calls == 0); ++i) {
            client->poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(server.received().size(), static_cast<std::size_t>(kPosts));
        EXPECT_EQ(client->inFlight(), static_cast<std::size_t>(kPosts - 1));
        client.reset();  // the game quits here
    }
    release = true;
    EXPECT_EQ(ended[0].calls, 1);
    EXPECT_EQ(ended[0].result.outcome, HttpOutcome::Success);
    EXPECT_EQ(ended[0].result.body, "{\"ok\":1}");
    for (int n = 1; n < kPosts; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(ended[static_cast<std::size_t>(n)].calls, 1);
        EXPECT_EQ(ended[static_cast<std::size_t>(n)].result.outcome, HttpOutcome::ConnectionError);
        EXPECT_EQ(ended[static_cast<std::size_t>(n)].result.error, "cancelled: the client closed");
    }
    for (const LoopbackServer::Received& got : server.received()) {
        ASSERT_NE(got.params.find("note"), got.params.end());
        EXPECT_EQ(got.params.find("note")->second, "a & b = c");
    }
}

}  // namespace
}  // namespace pel::test
