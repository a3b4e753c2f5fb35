// The in-game console window: a panel with the scroll-back of the console
// log and the input line, drawn with the interface toolkit's labels and
// driven by ConsoleWindowModel and ConsoleKeyboard.
//
// Scene set-up: put it on an object of its own (it stays active) and give it
//   Panel      the object shown while the console is open (hidden at start)
//   Output     a label for the last VisibleLines log entries; errors red,
//              warnings amber
//   InputLine  a label for "> " and the line being typed, with the caret
// It reads the keyboard from the engine's renderer input every frame; only
// the toggle key (Backquote) opens it, and no pointer or touch ever does.
// The labels are refilled only when something they show has changed.
//
// It works on Console::Instance() as it is at creation; without a console it
// stays closed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/console/console_keyboard.hpp"
#include "engine/console/console_window_model.hpp"
#include "engine/core/component.hpp"
#include "engine/ui/label.hpp"

namespace engine::console {

class ConsoleWindow final : public Component {
    ENGINE_OBJECT(ConsoleWindow, Component)

public:
    Ref<SceneObject> Panel;
    Ref<ui::Label> Output;
    Ref<ui::Label> InputLine;
    int VisibleLines = 20;

    ConsoleWindow();
    ~ConsoleWindow() override;

    // Null until created, and without a console.
    [[nodiscard]] ConsoleWindowModel* Model() noexcept { return model_.get(); }

    void OnCreate() override;
    void OnUpdate() override;
    static void Describe(TypeBuilder<ConsoleWindow>& t);

private:
    void Redraw();

    std::unique_ptr<ConsoleWindowModel> model_;
    ConsoleKeyboard keyboard_;
    // What the labels show now, to skip refilling them.
    struct Shown {
        bool open = false;
        std::string input;
        std::size_t caret = 0;
        std::uint64_t logWritten = 0;
        std::size_t scroll = 0;
        bool valid = false;
        friend bool operator==(const Shown&, const Shown&) = default;
    } shown_;
};

// Adds ConsoleWindow to the type registry (namespace "engine") so scene
// files can place it. Calling it again does nothing more.
void RegisterConsoleTypes();

} // namespace engine::console
