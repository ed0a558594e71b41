#pragma once

namespace pel {

class GameSession;

// A bot that plays whole levels without input: whenever an upgrade step is affordable it buys the
// cheapest one through the level scene's purchase (with the gold check, as the buttons do), and once
// the level-end panel shows it moves on as the next button would.
class Autoplay {
public:
    explicit Autoplay(GameSession& session) : session_(session) {}

    // Call once after every frame while the bot is on.
    void afterFrame();
    int purchases() const { return purchases_; }
    int levelsFinished() const { return levelsFinished_; }

private:
    GameSession& session_;
    int purchases_ = 0;
    int levelsFinished_ = 0;
};

}  // namespace pel
