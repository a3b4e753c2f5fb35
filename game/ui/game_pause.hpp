// GamePause: the one owner of "the game is paused because a dialog is open".
//
// Several pausing dialogs may be open at once (the first-run guide under the
// lock screen, say) and they close in any order. Each open one holds a
// GamePause::Hold on the engine's Time: the first hold remembers the time
// scale and sets it to 0, later holds only count, and the last one to go
// puts the remembered scale back. So the game never stays paused after the
// last pausing dialog has closed, and never runs while one is still open.
//
//   GamePause::Hold pause = GamePause::Acquire(engine.GetTime());  // paused
//   ...
//   pause.Release();                                                // or let it go out of scope
//
// A change of the time scale made while paused (from the console, say) is
// overwritten when the last hold goes. The count is kept per Time object, so
// engines made one after another (tests) do not share it. Main thread only.
#pragma once

namespace engine {
class Time;
}

namespace project::ui {

class GamePause {
public:
    // Move-only; an empty hold (default-made, moved from or released) does nothing.
    class Hold {
    public:
        Hold() noexcept = default;
        Hold(Hold&& other) noexcept;
        Hold& operator=(Hold&& other) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { Release(); }

        [[nodiscard]] bool IsHeld() const noexcept { return time_ != nullptr; }
        // Gives the hold up; the last one restores the time scale.
        void Release() noexcept;

    private:
        friend class GamePause;
        explicit Hold(engine::Time& time) noexcept : time_(&time) {}
        engine::Time* time_ = nullptr;
    };

    // Pauses `time` (time scale 0) for as long as the hold, or another one, lives.
    [[nodiscard]] static Hold Acquire(engine::Time& time);
    // The holds alive on `time`.
    [[nodiscard]] static int HoldCount(const engine::Time& time) noexcept;
};

} // namespace project::ui
