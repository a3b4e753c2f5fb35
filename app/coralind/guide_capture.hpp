// The capture mode (coralind --capture-guide DIR): records the gameplay
// guide's clips from the game itself. The real main scene plays in a hidden
// 1920 x 1080 window (on a private Xvfb when there is no display) with a
// fixed seed and the built-in player, on a fixed 1/30 s step, and each page
// is cut out of it when its moment comes:
//
//   guide_1_draw     a card is drawn: from its line in the feed until the
//                    decision buttons are up
//   guide_2_decide   the four decisions, one pressed, the die rolled
//   guide_3_outcome  the encounter summary with its bars and the roll
//   guide_4_health   an octopus runs out of health and the next takes over
//
// Frames are shrunk to 1280 x 720 and encoded as VP9 WebM, a key frame a
// second. The run leaves the visitor's preferences alone (the guide itself
// stays shut) and fails, writing nothing, when a page's moment never comes.
#pragma once

#include <filesystem>
#include <string>

namespace coralind {

struct GuideCaptureDef {
    std::filesystem::path content;
    std::filesystem::path out;
    int seed = 11;
};

struct GuideCaptureOutcome {
    bool written = false;
    std::string message;
};

[[nodiscard]] GuideCaptureOutcome CaptureGuideClips(const GuideCaptureDef& def);

} // namespace coralind
