/*
 * Freezes a clock while at least one hold on it is alive. Acquire and Release meet in one table
 * keyed by the clock's address, which keeps the hold count and the scale to put back. The entry
 * goes with the last hold, so a later Acquire reads the scale afresh.
 */
#include "game/ui/game_pause.hpp"

#include <unordered_map>
#include <utility>

#include "engine/time/time.hpp"

namespace project::ui {

namespace {

struct PauseState {
    int holds = 0;
    float scaleBefore = 1.0f;
};

// Keyed by the Time paused; an entry lives only while it has holds.
std::unordered_map<const engine::Time*, PauseState>& States() {
    static std::unordered_map<const engine::Time*, PauseState> states;
    return states;
}

} // namespace

GamePause::Hold::Hold(Hold&& other) noexcept : time_(std::exchange(other.time_, nullptr)) {}

GamePause::Hold& GamePause::Hold::operator=(Hold&& other) noexcept {
    if (this != &other) {
        Release();
        time_ = std::exchange(other.time_, nullptr);
    }
    return *this;
}

void GamePause::Hold::Release() noexcept {
    // Emptied first, so a second Release, or the destructor after it, finds null and cannot lower
    // the count twice.
    engine::Time* time = std::exchange(time_, nullptr);
    if (!time) return;
    auto& states = States();
    const auto it = states.find(time);
    if (it == states.end()) return;
    // With two holds, the first release leaves 1 and returns; the second reaches 0 and goes on.
    if (--it->second.holds > 0) return;
    const float restored = it->second.scaleBefore;
    states.erase(it);
    // The scale was read from this Time, so it is valid for it.
    time->SetTimeScale(restored);
}

GamePause::Hold GamePause::Acquire(engine::Time& time) {
    PauseState& state = States()[&time];
    if (state.holds == 0) {
        state.scaleBefore = time.TimeScale();
        time.SetTimeScale(0.0f);
    }
    ++state.holds;
    return Hold(time);
}

int GamePause::HoldCount(const engine::Time& time) noexcept {
    const auto& states = States();
    const auto it = states.find(&time);
    return it == states.end() ? 0 : it->second.holds;
}

} // namespace project::ui
