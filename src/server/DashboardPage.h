#pragma once
#include <string>

#include "server/ReportStore.h"
#include "server/Tuning.h"

namespace pel::server {

std::string escapeHtml(const std::string& text);
std::string loginPage(const std::string& csrf, const std::string& message);
// The whole dashboard; charts are SVG drawn here, so the page needs nothing from elsewhere.
std::string dashboardPage(const DashboardData& data, const Tuning& tuning, const std::string& csrf,
                          const std::string& message);

}  // namespace pel::server
