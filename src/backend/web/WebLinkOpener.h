#pragma once
#include "platform/links/LinkOpener.h"

namespace pel {

// Opens a link in a new tab (window.open, no opener handed over); only http and https links.
class WebLinkOpener : public LinkOpener {
protected:
    void open(std::string_view url) override;
};

}  // namespace pel
