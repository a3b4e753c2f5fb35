/*
 * Each frame feeds the renderer's input events through the keyboard object into the window model,
 * then compares a snapshot of the model with the one last drawn and updates the panel and labels
 * only if they differ. The model is made in OnCreate when a console exists; without one, OnUpdate
 * returns at once and the panel stays as OnCreate left it, inactive.
 */
#include "engine/console/console_window.hpp"

#include <algorithm>

#include "engine/console/console.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/type_registry.hpp"
#include "engine/render/render_system.hpp"

namespace engine::console {

namespace {

// Counts the bytes that start a character, so "é" (0xC3 0xA9) adds one, not two. A bytes value
// past the end stops at the text's size.
std::size_t CodePointsBefore(const std::string& text, std::size_t bytes) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < bytes && i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++count;
    return count;
}

} // namespace

ConsoleWindow::ConsoleWindow() = default;
ConsoleWindow::~ConsoleWindow() = default;

void ConsoleWindow::OnCreate() {
    if (Console* console = Console::Instance()) model_ = std::make_unique<ConsoleWindowModel>(*console);
    if (SceneObject* panel = Panel.Get()) panel->SetActive(false);
}

void ConsoleWindow::OnUpdate() {
    if (!model_) return;
    if (Engine* engine = GetEngine())
        if (RenderSystem* renderer = RenderSystem::Of(*engine)) keyboard_.Feed(*model_, renderer->Input().Events());
    Redraw();
}

void ConsoleWindow::Redraw() {
    const Console* console = Console::Instance();
    // The final true sets valid, which a default Shown lacks, so the first call differs from
    // shown_ and draws even while the window is closed.
    const Shown now{model_->IsOpen(), model_->Input(), model_->Caret(), console ? console->Log().TotalWritten() : 0,
                    model_->ScrollOffset(), true};
    if (now == shown_) return;
    // True on closing as well as opening, and on the first draw.
    const bool opened = now.open != shown_.open || !shown_.valid;
    shown_ = now;
    if (opened)
        if (SceneObject* panel = Panel.Get()) panel->SetActive(now.open);
    // The labels keep their old text while closed; reopening changes the snapshot, so they are
    // refilled then.
    if (!now.open) return;

    if (ui::Label* output = Output.Get()) {
        std::string text;
        // A negative VisibleLines becomes 0 here; cast directly it would wrap to a huge row count.
        for (const LogEntry& entry : model_->VisibleLines(static_cast<std::size_t>(std::max(VisibleLines, 0)))) {
            if (!text.empty()) text += '\n';
            if (entry.level == LogLevel::Error)
                text += "<color=#FF5A5A>" + entry.message + "</color>";
            else if (entry.level == LogLevel::Warning)
                text += "<color=#FFC247>" + entry.message + "</color>";
            else
                text += entry.message;
        }
        output->SetText(text);
    }
    if (ui::Label* inputLine = InputLine.Get()) {
        inputLine->RichText = false; // typed text shows as typed, secrets masked
        inputLine->SetText("> " + (console ? console->MaskWhileTyping(now.input) : now.input));
        ui::TextDecoration caret;
        // The 2 stands for "> ". With input "aé" and the caret at byte 3, two characters precede
        // it and the label's caret is 4.
        caret.caret = static_cast<int>(2 + CodePointsBefore(now.input, now.caret));
        inputLine->SetDecoration(caret);
    }
}

void ConsoleWindow::Describe(TypeBuilder<ConsoleWindow>& t) {
    t.Field("Panel", &ConsoleWindow::Panel)
        .Field("Output", &ConsoleWindow::Output)
        .Field("InputLine", &ConsoleWindow::InputLine)
        .Field("VisibleLines", &ConsoleWindow::VisibleLines);
}

void RegisterConsoleTypes() { TypeRegistry::Instance().Register<ConsoleWindow>("engine"); }

} // namespace engine::console
