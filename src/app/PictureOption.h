#pragma once
#include <string>

namespace pel {

class GameSession;

// --picture: the picture of the next fresh level, checked before any level starts; one that cannot
// be read is refused here (false) rather than played without its colours. The reason is said once
// on standard error: it holds what the search logged on the way, so those lines are held back when
// the picture is refused and let through when it is taken. An empty name is no choice (true).
bool chooseCommandLinePicture(GameSession& session, const std::string& picture);

}  // namespace pel
