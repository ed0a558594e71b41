// The dashboard's rules as a browser meets them: a session cookie, a CSRF token in every form.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "ServerFixture.h"

namespace pel::server::test {
namespace {

// Talks to a running server over HTTP as a browser would and checks the login, the form tokens,
// the tuning form and the figures on the dashboard page. Page requests send the kept cookie and
// take up any new one a reply sets, so the calls of one test form a single browser session.
// Logging in builds on them and hands back the token that later forms need. Game reports go
// straight through the server's client without the cookie. Each test has its own fixture, so no
// session or data carries over.
class Dashboard : public testing::Test {
protected:
    // Must stay above the server: members are built in order and destroyed in reverse, so the
    // directory exists before the server's settings take its path and outlives the server.
    ScratchDir dir;
    RunningServer server{testSettings(dir.path())};
    std::string cookie;  // what the browser would send back

    httplib::Result get(const std::string& path) {
        httplib::Headers h;
        if (!cookie.empty()) h.emplace("Cookie", cookie);
        auto r = server.client().Get(path.c_str(), h);
        keepCookie(r);
        return r;
    }
    httplib::Result postForm(const std::string& path, const FormFields& form) {
        httplib::Headers h;
        if (!cookie.empty()) h.emplace("Cookie", cookie);
        auto r = server.client().Post(path.c_str(), h, encodeForm(form), "application/x-www-form-urlencoded");
        keepCookie(r);
        return r;
    }
    // Keeps the part before the first semicolon, so "id=ab; HttpOnly" is sent back as "id=ab". A
    // failed request or a reply that sets no cookie leaves the old one in place.
    void keepCookie(const httplib::Result& r) {
        if (!r || !r->has_header("Set-Cookie")) return;
        const std::string set = r->get_header_value("Set-Cookie");
        cookie = set.substr(0, set.find(';'));
    }
    // Matches only lower-case hex with name directly before value, and gives an empty string when
    // the page has no such field. A change to the form's markup therefore shows up as a failed
    // login or an empty token.
    static std::string csrfOf(const std::string& page) {
        std::smatch m;
        return std::regex_search(page, m, std::regex("name=\"csrf\" value=\"([0-9a-f]+)\"")) ? m[1].str() : "";
    }
    // Logs in through the login page; the dashboard page's CSRF token.
    std::string logIn() {
        // Fetched first because the login post needs this page's token along with the cookie that
        // came with it.
        const auto loginPage = get("/");
        if (!loginPage) return {};
        const auto r = postForm("/login", {{"csrf", csrfOf(loginPage->body)}, {"password", kPassword}});
        if (!r || r->status != 303) return {};
        const auto page = get("/");
        // A wrong password is answered with 303 as well, so the status alone proves nothing; only
        // the funnel on the next page shows that the login worked.
        return page && page->body.find("id=\"funnel\"") != std::string::npos ? csrfOf(page->body) : "";
    }
    nlohmann::json openingReply() {
        const auto r = server.client().Post("/add/", encodeForm(gameForm("pelmora_app_opening", {})),
                                            "application/x-www-form-urlencoded");
        // A failed request gives a null value, so the comparisons in the tests fail instead of
        // throwing.
        return r && r->status == 200 ? nlohmann::json::parse(r->body) : nlohmann::json();
    }
    static FormFields tuningForm(const std::string& csrf, const std::string& percent) {
        FormFields f{{"reklamOyunSonuCikmaYuzdesi", percent}, {"reklamKacSaniyedeBirCiksin", "90"}, {"isPublishertatics", "0"}};
        // An empty token leaves the field out altogether, which makes a missing token a different
        // case from a wrong one.
        if (!csrf.empty()) f.emplace_back("csrf", csrf);
        return f;
    }
};

TEST_F(Dashboard, TheLoginPageComesFirstWithAStrictHttpOnlyCookie) {
    const auto r = get("/");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_NE(r->body.find("type=\"password\""), std::string::npos);
    EXPECT_EQ(r->body.find("id=\"funnel\""), std::string::npos);
    // Read from the reply itself, since the kept cookie has lost its attributes.
    const std::string set = r->get_header_value("Set-Cookie");
    EXPECT_NE(set.find("HttpOnly"), std::string::npos);
    EXPECT_NE(set.find("SameSite=Strict"), std::string::npos);
}

TEST_F(Dashboard, LoginNeedsThePasswordAndTheFormsToken) {
    const auto page = get("/");
    ASSERT_TRUE(page);
    const std::string csrf = csrfOf(page->body);
    ASSERT_FALSE(csrf.empty());
    const auto noToken = postForm("/login", {{"password", kPassword}});
    ASSERT_TRUE(noToken);
    EXPECT_EQ(noToken->status, 403);
    const auto wrong = postForm("/login", {{"csrf", csrf}, {"password", "incorrect horse"}});
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->status, 303);
    const auto still = get("/");
    ASSERT_TRUE(still);
    EXPECT_EQ(still->body.find("id=\"funnel\""), std::string::npos);
    // Taken after the refused attempts, so a difference later can only come from the requests
    // logIn makes.
    const std::string before = cookie;
    EXPECT_FALSE(logIn().empty());
    EXPECT_NE(cookie, before);  // a new session id once logged in
}

TEST_F(Dashboard, TuningIsRefusedWithoutTheTokenAndTheNextOpeningCarriesIt) {
    // Not logged in: even the visitor's own token changes nothing.
    const auto visitor = get("/");
    ASSERT_TRUE(visitor);
    const auto notIn = postForm("/tuning", tuningForm(csrfOf(visitor->body), "40"));
    ASSERT_TRUE(notIn);
    EXPECT_EQ(notIn->status, 403);

    const std::string csrf = logIn();
    ASSERT_FALSE(csrf.empty());
    // No token, one of other content, and the real one cut to 63 characters: a matching prefix
    // must not be enough.
    for (const std::string& token : {std::string(), std::string(64, '0'), csrf.substr(0, 63)}) {
        const auto r = postForm("/tuning", tuningForm(token, "40"));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 403) << token;
    }
    // Still 125 after the refused posts. The 101 below is refused for its range although its token
    // is right, and it must not use up a number either: the accepted post gives 126, not 127.
    EXPECT_EQ(openingReply()["settingNumber"], 125);
    const auto bad = postForm("/tuning", tuningForm(csrf, "101"));
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);

    const auto ok = postForm("/tuning", tuningForm(csrf, "40"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 303);
    // Compares the whole reply, so an added or missing field fails too. Values posted as text come
    // back as numbers.
    EXPECT_EQ(openingReply(), (nlohmann::json{{"settingNumber", 126},
                                              {"reklamOyunSonuCikmaYuzdesi", 40},
                                              {"reklamKacSaniyedeBirCiksin", 90},
                                              {"isPublishertatics", 0}}));
}

TEST_F(Dashboard, ShowsTheFunnelOfASeededDataSet) {
    const auto send = [&](const std::string& table, const FormFields& pairs, const std::string& player) {
        const auto r = server.client().Post("/add/", encodeForm(gameForm(table, pairs, player)),
                                            "application/x-www-form-urlencoded");
        return r && r->status == 200;
    };
    // Three players start level 0; two finish it, in 30 and 50 seconds; one starts level 1.
    for (const char* p : {"a", "b", "c"}) ASSERT_TRUE(send("pelmora_game_playing", levelPairs(0, 0, 0), p));
    ASSERT_TRUE(send("pelmora_game_playing", levelPairs(0, 1, 30), "a"));
    ASSERT_TRUE(send("pelmora_game_playing", levelPairs(0, 1, 50), "b"));
    ASSERT_TRUE(send("pelmora_game_playing", levelPairs(1, 0, 0), "a"));
    ASSERT_TRUE(send("pelmora_ads_showing", {{"level_no", "0"}, {"ads_info", "cat,"}}, "a"));
    ASSERT_TRUE(send("pelmora_rate_us", {{"star_count", "5"}}, "a"));
    ASSERT_TRUE(send("pelmora_rate_us", {{"star_count", "2"}}, "b"));
    // A star count of -1 is listed as "later" and stays out of the mean: (5 + 2) / 2 = 3.50, where
    // counting it would give 2.00.
    ASSERT_TRUE(send("pelmora_rate_us", {{"star_count", "-1"}}, "c"));

    ASSERT_FALSE(logIn().empty());
    const auto page = get("/");
    ASSERT_TRUE(page);
    const std::string& html = page->body;
    // Level 0 has three starts, two finishes and one ad. Of the times 30 and 50 the row shows 30,
    // not their mean of 40.
    EXPECT_NE(html.find("<tr><td>0</td><td>3</td><td>2</td><td>30</td><td>1</td></tr>"), std::string::npos) << html;
    // With no finish there is no time to show, so the cell holds a dash instead of a zero.
    EXPECT_NE(html.find("<tr><td>1</td><td>1</td><td>0</td><td>-</td><td>0</td></tr>"), std::string::npos);
    EXPECT_NE(html.find("<span id=\"meanstars\">3.50</span>"), std::string::npos);
    EXPECT_NE(html.find("<td>later</td><td>1</td>"), std::string::npos);
    EXPECT_NE(html.find("<svg"), std::string::npos);
    const auto message = get("/?m=%3Cscript%3Ex%3C/script%3E");
    ASSERT_TRUE(message);
    // Searches the whole page, so a script element of the dashboard's own would fail this check as
    // well.
    EXPECT_EQ(message->body.find("script"), std::string::npos);  // the address puts no text on the page
}

}  // namespace
}  // namespace pel::server::test
