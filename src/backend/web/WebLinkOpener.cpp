#include "backend/web/WebLinkOpener.h"

#include <emscripten.h>

#include <string>

namespace pel {

namespace {

EM_JS(void, pel_open_link, (const char* url), {
    if (typeof window !== 'undefined') window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
});

}  // namespace

void WebLinkOpener::open(std::string_view url) {
    // A javascript: or data: address would run in the page; only web links leave the game.
    if (!url.starts_with("https://") && !url.starts_with("http://")) return;
    pel_open_link(std::string(url).c_str());
}

}  // namespace pel
