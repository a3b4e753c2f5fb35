/*
 * Turns the height reported by one installed callback into the screen rectangle the keyboard
 * covers. The callback sits in a static shared by the whole program and is asked again on every
 * query, so nothing here is cached.
 */
#include "game/ui/on_screen_keyboard.hpp"

#include <cmath>
#include <exception>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/tasks/error_text.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_system.hpp"

namespace project {

namespace {

// A static inside the function is built on first use, so installing a source does not depend on
// initialisation order between files.
OnScreenKeyboard::HeightSource& Source() {
    static OnScreenKeyboard::HeightSource source;
    return source;
}

engine::ui::ScreenInfo CurrentScreen() {
    const engine::ui::UiSystem* ui = engine::ui::UiSystem::For(engine::Engine::Current());
    return ui ? ui->Screen() : engine::ui::ScreenInfo{};
}

} // namespace

void OnScreenKeyboard::SetHeightSource(HeightSource source) { Source() = std::move(source); }

float OnScreenKeyboard::GetAndroidKeyboardHeight(bool includeInputField) {
    const HeightSource& source = Source();
    // Calling an empty std::function throws, which would log an error for the ordinary case of no
    // keyboard.
    if (!source) return 0.0f;
    try {
        const float height = source(includeInputField);
        // NaN, infinite and negative heights become 0, so layout code gets a finite value: 340
        // stays 340, -12 gives 0.
        return std::isfinite(height) && height > 0.0f ? height : 0.0f;
    } catch (...) {
        engine::Log::Error(engine::ErrorText(std::current_exception()));
        return 0.0f;
    }
}

engine::ui::Rect OnScreenKeyboard::area() {
    const engine::ui::ScreenInfo screen = CurrentScreen();
    return {0.0f, 0.0f, static_cast<float>(screen.width), GetAndroidKeyboardHeight(true)};
}

void OnScreenKeyboard::DescribeCommands(engine::console::CommandSetBuilder<OnScreenKeyboard>& c) {
    c.Prefix("").Method("Area", &OnScreenKeyboard::area).Description("The screen rectangle the on-screen keyboard covers");
}

} // namespace project
