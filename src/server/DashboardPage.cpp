/*
 * Builds the login page and the reports dashboard as complete HTML strings, with no template and
 * no state kept between calls. Both pages start with the shared head and close the body
 * themselves. The dashboard copies the collected figures into label and series vectors for the SVG
 * bar charts, writes the tables row by row and ends with the tuning form. Text that comes in from
 * outside the page code passes through the HTML escaper before it is joined to the markup, while
 * numbers go in directly.
 */
#include "server/DashboardPage.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace pel::server {
namespace {

// The classes bar0 and bar1 are the ones barChart() picks with k % 2, so a rename has to be made
// in both places.
const char* kStyle =
    "<style>body{font-family:sans-serif;margin:2em;color:#222}table{border-collapse:collapse}"
    "td,th{border:1px solid #ccc;padding:2px 8px;text-align:right}h2{margin-top:1.5em}"
    ".bar0{fill:#4a7fc1}.bar1{fill:#e0913a}svg text{font-size:10px}</style>";

// The title is inserted without escaping, so it has to be a fixed literal, as it is in both
// callers. The body tag is left open for the caller to close.
std::string head(const char* title) {
    return std::string("<!doctype html><html><head><meta charset=\"utf-8\"><title>") + title + "</title>" + kStyle +
           "</head><body>";
}

// One colour of bars; values[i] belongs to the chart's label i.
struct Series {
    std::string label;
    std::vector<long long> values;
};

// Grouped bars, one group per label; at most `kMaxGroups` groups are drawn (the newest/first).
std::string barChart(const std::vector<std::string>& labels, const std::vector<Series>& series) {
    // Limits the width of the SVG. Labels past the sixtieth are left out of the drawing and of the
    // scale, but the funnel table still lists each level.
    static constexpr std::size_t kMaxGroups = 60;
    const std::size_t groups = std::min(labels.size(), kMaxGroups);
    if (groups == 0 || series.empty()) return "<p>No data yet.</p>";
    // Starting at 1 keeps the division below from dividing by zero when all the values are zero.
    long long top = 1;
    for (const Series& s : series)
        for (std::size_t i = 0; i < groups && i < s.values.size(); ++i) top = std::max(top, s.values[i]);
    // Each bar takes 14 pixels, 12 drawn and 2 of gap, and 8 more part the groups: two series give
    // groups 36 pixels wide.
    const int height = 160, groupWidth = 14 * static_cast<int>(series.size()) + 8;
    const int width = static_cast<int>(groups) * groupWidth + 40;
    std::string svg = "<svg width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height + 30) +
                      "\" role=\"img\">";
    char buf[256];
    for (std::size_t g = 0; g < groups; ++g) {
        for (std::size_t k = 0; k < series.size(); ++k) {
            // A series shorter than the labels counts as zero for the rest.
            const long long v = g < series[k].values.size() ? series[k].values[g] : 0;
            // Scaled to the largest value: with a top of 200, a value of 50 becomes 40 of the 160
            // pixels. SVG's y grows downwards, so that bar starts at y 120 to stand on the line at
            // 160.
            const int h = static_cast<int>(static_cast<double>(v) / static_cast<double>(top) * height);
            std::snprintf(buf, sizeof buf,
                          "<rect class=\"bar%zu\" x=\"%d\" y=\"%d\" width=\"12\" height=\"%d\"><title>%lld</title></rect>",
                          k % 2, 30 + static_cast<int>(g) * groupWidth + static_cast<int>(k) * 14, height - h, h, v);
            svg += buf;
        }
        std::snprintf(buf, sizeof buf, "<text x=\"%d\" y=\"%d\">", 30 + static_cast<int>(g) * groupWidth, height + 14);
        // The label is joined outside the fixed buffer, so its length cannot cut the markup short.
        svg += buf + escapeHtml(labels[g]) + "</text>";
    }
    // The largest value is written at the upper left as the only mark of the scale. The legend
    // below repeats the k % 2 choice, so its colours match the bars.
    svg += "<text x=\"0\" y=\"10\">" + std::to_string(top) + "</text></svg><p>";
    for (std::size_t k = 0; k < series.size(); ++k)
        svg += "<svg width=\"10\" height=\"10\"><rect class=\"bar" + std::to_string(k % 2) +
               "\" width=\"10\" height=\"10\"/></svg> " + escapeHtml(series[k].label) + " ";
    return svg + "</p>";
}

std::string cell(long long v) { return "<td>" + std::to_string(v) + "</td>"; }

}  // namespace

// Works for element text and for quoted attribute values, since both kinds of quote are replaced.
// Each character is looked at once, so the ampersands it writes are not escaped again: a<b becomes
// a&lt;b. Calling it on text already escaped would double the ampersands.
std::string escapeHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// The csrf value travels in a hidden field and comes back with the password in the POST to /login.
// An empty message leaves out its paragraph.
std::string loginPage(const std::string& csrf, const std::string& message) {
    std::string page = head("Pelmora reports: log in");
    page += "<h1>Pelmora reports</h1>";
    if (!message.empty()) page += "<p id=\"message\">" + escapeHtml(message) + "</p>";
    page += "<form method=\"post\" action=\"/login\"><input type=\"hidden\" name=\"csrf\" value=\"" + escapeHtml(csrf) +
            "\"><label>Password <input type=\"password\" name=\"password\" id=\"password\" autofocus></label> "
            "<button type=\"submit\" id=\"login\">Log in</button></form></body></html>";
    return page;
}

std::string dashboardPage(const DashboardData& d, const Tuning& t, const std::string& csrf,
                          const std::string& message) {
    std::string page = head("Pelmora reports");
    page += "<h1>Pelmora reports</h1><form method=\"post\" action=\"/logout\"><input type=\"hidden\" name=\"csrf\" "
            "value=\"" + escapeHtml(csrf) + "\"><button type=\"submit\">Log out</button></form>";
    if (!message.empty()) page += "<p id=\"message\">" + escapeHtml(message) + "</p>";

    page += "<h2>Installs and openings per day</h2>";
    std::vector<std::string> days;
    Series installs{"installs", {}}, openings{"openings", {}};
    for (const auto& day : d.days) {
        // Drops the year so that the label fits under a narrow group: 2024-05-17 becomes 05-17.
        // Anything shorter than ten characters is kept whole.
        days.push_back(day.date.size() >= 10 ? day.date.substr(5) : day.date);
        installs.values.push_back(day.installs);
        openings.values.push_back(day.openings);
    }
    page += barChart(days, {installs, openings});

    page += "<h2>Level funnel</h2>";
    std::vector<std::string> levels;
    Series started{"players who started", {}}, finished{"players who finished", {}};
    for (const auto& [no, l] : d.levels) {
        levels.push_back(std::to_string(no));
        started.values.push_back(l.started);
        finished.values.push_back(l.finished);
    }
    page += barChart(levels, {started, finished});
    page += "<table id=\"funnel\"><tr><th>level</th><th>started</th><th>finished</th><th>median seconds</th>"
            "<th>ads shown</th></tr>";
    // A negative median means that there is none, and shows as a dash in place of a number.
    for (const auto& [no, l] : d.levels)
        page += "<tr>" + cell(no) + cell(l.started) + cell(l.finished) +
                (l.medianSeconds < 0 ? std::string("<td>-</td>") : cell(l.medianSeconds)) + cell(l.ads) + "</tr>";
    page += "</table>";

    page += "<h2>Rate us</h2><table id=\"rateus\"><tr><th>answer</th><th>count</th></tr>";
    for (const auto& [answer, count] : d.rateUs) {
        // Negative keys are answers without stars, -1 for later and -2 for never; others are star
        // counts.
        const std::string label = answer == -1 ? "later" : answer == -2 ? "never" : std::to_string(answer) + " stars";
        page += "<tr><td>" + label + "</td>" + cell(count) + "</tr>";
    }
    char mean[64];
    std::snprintf(mean, sizeof mean, "%.2f", d.meanStars);
    page += std::string("</table><p>Mean stars: <span id=\"meanstars\">") + mean + "</span></p>";

    page += "<h2>Versions in use</h2><table id=\"versions\"><tr><th>version</th><th>players</th></tr>";
    for (const auto& [version, players] : d.versions)
        page += "<tr><td>" + escapeHtml(version) + "</td>" + cell(players) + "</tr>";
    page += "</table>";

    // The input names are the field names that arrive in the POST to /tuning, so changing one here
    // changes what its handler has to look for.
    page += "<h2>Tuning</h2><p>Setting number <span id=\"settingNumber\">" + std::to_string(t.settingNumber) +
            "</span> (a change sends the next number, so every game takes it at its next opening)</p>"
            "<form method=\"post\" action=\"/tuning\" id=\"tuning\"><input type=\"hidden\" name=\"csrf\" value=\"" +
            escapeHtml(csrf) +
            "\"><label>End-of-level ad percent <input name=\"reklamOyunSonuCikmaYuzdesi\" type=\"number\" min=\"0\" "
            "max=\"100\" value=\"" + std::to_string(t.reklamOyunSonuCikmaYuzdesi) +
            "\"></label><br><label>Seconds between timed ads (0 off) <input name=\"reklamKacSaniyedeBirCiksin\" "
            "type=\"number\" min=\"0\" max=\"86400\" value=\"" + std::to_string(t.reklamKacSaniyedeBirCiksin) +
            "\"></label><br><label>Publisher analytics (0 or 1) <input name=\"isPublishertatics\" type=\"number\" "
            "min=\"0\" max=\"1\" value=\"" + std::to_string(t.isPublishertatics) +
            "\"></label><br><button type=\"submit\" id=\"save\">Save</button></form></body></html>";
    return page;
}

}  // namespace pel::server
