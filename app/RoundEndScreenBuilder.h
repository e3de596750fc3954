#pragma once

namespace engine {
class Button;
class Scene;
class Transform;
}  // namespace engine
class Layoff;
class PointsMeetTransformPoint;
class RoundEndScreen;
class RoundEndSkip;
class RoundResultPanel;

// The objects of a built round end screen, for the code that drives it (tests, tools).
struct RoundEndScreenObjects {
    RoundEndScreen* screen = nullptr;
    Layoff* layoffArea = nullptr;
    PointsMeetTransformPoint* meetingPoint = nullptr;
    engine::Button* returnBackButton = nullptr;
    engine::Button* playNextGame = nullptr;
    // A guest's way to play the same deal again.
    engine::Button* replayDeal = nullptr;
    // The result over the rows at the end, and the tap that hurries the round end there.
    RoundResultPanel* resultPanel = nullptr;
    RoundEndSkip* skip = nullptr;
};

// Builds the round end screen in code: the one place that knows its layout on the 1920 x 1080
// canvas and the names its components look up (the rows, "CircleBG" beside each deadwood row
// and under the meeting point, "Layoff", the buttons).
//
// Each side has a meld row and a deadwood row at 0.6 of a card's size (the opponent's at the
// top, the human's at the bottom, each dealt from where that hand lay), the staging row for
// layoffs in the middle, the meeting point of the two balls and both seats' picture and score
// on the right. The cards take no touches there; the two buttons do.
class RoundEndScreenBuilder {
public:
    // The "Score" and "CircleBG" templates and the pictures the screen uses. Safe to call again.
    static void RegisterAssets();

    // The screen as a child of `parent`, drawn just after the table screen ("GameArea") when
    // `parent` holds one, so that the banner and the popups stay on top of it. Every creation
    // step runs once the whole screen exists: at once when `parent` is switched on, and the
    // screen is then hidden; with `parent` still off (a tree being put together) they run when
    // it comes up, and the caller hides the screen afterwards (screen->TurnOffScreen()).
    // The match controller must exist by then: the screen subscribes to it on creation. The
    // screen comes wired to the wallet, the player record and the lobby (RoundEndLinks).
    static RoundEndScreenObjects Build(engine::Scene& scene, engine::Transform* parent);
};
