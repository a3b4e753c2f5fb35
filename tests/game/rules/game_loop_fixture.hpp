// The game loop in a small scene of its own (tests/fixtures/game_loop): the
// real popup dialogs, decision handler, encounter summary, content feed and
// fill bars, a stand-in octopus, the three placements and the content's
// tween presets, on the virtual clock (1/60 s a frame). Cards are made in
// code per test and filed in the catalogue before Start() runs the first
// frame, which starts the first game.
//
// The tests play like a visitor: Decide presses a decision button and
// Answer a dialog's button through the event system.
//
// Dice: ScriptRolls puts a scripted source in place of the game's
// process-wide generator (GameState::SetRandomGenerator), so the creature
// turns that follow roll exactly the given numbers (the log lines "rolled N"
// show it), each after a default decision of Eat; later draws are random.
// The script lasts until the next game is built.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_catalogue.hpp"
#include "engine/assets/asset.hpp"
#include "engine/assets/asset_library.hpp"
#include "engine/assets/scene_files.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/type_registry.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/tasks/waits.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "foundation/collections/random_source.hpp"
#include "foundation/collections/scripted_random_source.hpp"
#include "game/exhibit.hpp"
#include "game/rules/cutscene_player.hpp"
#include "game/rules/game_loop.hpp"
#include "game/ui/decision_handler.hpp"
#include "game/ui/popup_dialog.hpp"

namespace game_loop_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using project::DecisionType;
using project::GameLoop;
using project::cards::Animal;
using project::ui::PopupDialog;

// A cutscene that records what the turn asks of it; each Play call waits
// PlaySeconds of game time, cancellably.
class RecordingCutscene final : public engine::Component, public project::ICutscenePlayer {
    ENGINE_OBJECT(RecordingCutscene, engine::Component)

public:
    engine::Ref<engine::Transform> Anchor;
    float PlaySeconds = 0.5f;

    // Every call of every instance, in order ("Initialise Shanny", "Intro",
    // "Encounter Eat true", "Outro"), and whether the octopus was held by
    // the anchor at each Play call.
    static inline std::vector<std::string> calls;
    static inline std::vector<bool> octopusHeld;
    // Makes every intro throw, as a broken cutscene would.
    static inline bool failIntro = false;

    void Initialise(const Animal& animal) override { calls.push_back("Initialise " + animal.GetName()); }
    engine::FrameTask<void> PlayIntroAsync(engine::CancellationToken token) override {
        if (failIntro) throw engine::InvalidOperationError("The intro broke");
        return Play("Intro", token);
    }
    engine::FrameTask<void> PlayEncounterAsync(Animal::DecisionResult outcome, engine::CancellationToken token) override {
        return Play("Encounter " + engine::EnumName(outcome.DecisionType) + (outcome.Success ? " true" : " false"), token);
    }
    engine::FrameTask<void> PlayOutroAsync(engine::CancellationToken token) override { return Play("Outro", token); }
    engine::Transform& OctopusParent() override { return *Anchor; }

    static void Describe(engine::TypeBuilder<RecordingCutscene>& t) {
        t.Field("Anchor", &RecordingCutscene::Anchor).Field("PlaySeconds", &RecordingCutscene::PlaySeconds);
    }

private:
    engine::FrameTask<void> Play(std::string call, engine::CancellationToken token) {
        calls.push_back(std::move(call));
        const GameLoop* loop = GetEngine()->Scenes().FindFirstObjectByType<GameLoop>();
        const engine::SceneObject* held = loop ? loop->CurrentOctopus.Get() : nullptr;
        octopusHeld.push_back(held && Anchor && held->GetTransform().Parent() == Anchor.Get());
        co_await engine::Delay(std::chrono::duration<double>(PlaySeconds), engine::TimeKind::Game,
                               engine::FramePhase::Update, token);
    }
};

using GameDiceScope = veltrane::testing::RandomScope<&project::GameState::SetRandomGenerator>;

class GameLoopFixture : public ::testing::Test {
protected:
    GameLoopFixture() : root(fs::temp_directory_path() / ("coralind-game-loop-" + std::to_string(::getpid()))) {
        project::RegisterAllTypes();
        engine::TypeRegistry::Instance().Register<RecordingCutscene>("game_loop_test");
        RecordingCutscene::calls.clear();
        RecordingCutscene::octopusHeld.clear();
        RecordingCutscene::failIntro = false;
        fs::remove_all(root);
        fs::create_directories(root);
        engine::Preferences::Shared().Open(root / "preferences.json");
        GameLoop::SetHasSeenGameplayGuide(true);

        for (const fs::path& folder : {fs::path(CORALIND_CONTENT_DIR) / "tween", fs::path(CORALIND_TEST_FIXTURES) / "game_loop"}) {
            const auto report = library.LoadDirectory(folder);
            for (const std::string& error : report.errors) ADD_FAILURE() << error;
        }
        engine.Scenes().SetSource(std::make_shared<engine::SceneFiles>(fs::path(CORALIND_TEST_FIXTURES) / "game_loop", library));
        scene = &engine.Scenes().LoadScene("main");
        loop = scene->Find("Game")->GetComponent<GameLoop>();
        loop->ChatMessageEvent.AddListener([this](const std::string& line) { chat.push_back(line); });
        handler = scene->Find("Canvas/Decisions")->GetComponent<project::ui::DecisionHandler>();
        handler->OnDecisionAsked.AddListener([this] { ++asked; });
    }

    ~GameLoopFixture() override {
        engine.Quit();
        engine::Preferences::Shared().Open({});
        fs::remove_all(root);
    }

    // Files the cards made so far and runs the first frame: the game starts.
    void Start() {
        cards.Install();
        Step();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.RunFrame();
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Frames until `done`, at most `seconds` of frames; false when it never was.
    bool RunUntil(const std::function<bool()>& done, double seconds = 60.0) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (done()) return true;
            engine.RunFrame();
        }
        return done();
    }

    PopupDialog& Dialog(const std::string& name) { return *scene->Find("Canvas/" + name)->GetComponent<PopupDialog>(); }

    // A tap at the centre of the button, as a finger would.
    void Press(const engine::ui::Button& button) {
        const engine::ui::RectTransform& rect = *engine::ui::RectOf(button.GetSceneObject());
        const glm::vec2 point(rect.TransformPoint(glm::vec3(rect.GetRect().Center(), 0.0f)));
        engine::ui::EventSystem& events = *ui.CurrentEventSystem();
        events.InjectPointerDown(0, point);
        events.InjectPointerUp(0, point);
    }

    // Waits for the dialog to open and show, presses its button `index` (its
    // own close button when it made none) and waits for it to close. The
    // title, message and picture it showed are kept in shownTitle,
    // shownMessage and shownPicture.
    void Answer(PopupDialog& dialog, std::size_t index = 0) {
        ASSERT_TRUE(RunUntil([&] { return dialog.IsOpen(); })) << dialog.GetName() << " never opened";
        StepSeconds(0.5);
        shownTitle = dialog.TitleText ? dialog.TitleText->Text : "";
        shownMessage = dialog.MessageText ? dialog.MessageText->Text : "";
        shownPicture = dialog.ContentImage ? dialog.ContentImage->GetSprite() : nullptr;
        if (dialog.spawnedButtons.empty()) {
            Press(*dialog.ExistingButton);
        } else {
            ASSERT_LT(index, dialog.spawnedButtons.size());
            Press(*dialog.spawnedButtons[index]);
        }
        ASSERT_TRUE(RunUntil([&] { return !dialog.IsOpen(); }, 5.0)) << dialog.GetName() << " did not close";
    }

    // Frames until `done`, answering every turn dialog half a second after it
    // opens and every question with `decision` a second after it is asked.
    bool PlayUntil(const std::function<bool()>& done, double seconds = 120.0, DecisionType decision = DecisionType::Flee) {
        int answeredAsks = asked;
        double askedAt = -1.0;
        std::map<PopupDialog*, double> openedAt;
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (done()) return true;
            const double now = frame / 60.0;
            for (const char* name : {"PopupWindow", "ScholarWindow", "Summary"}) {
                PopupDialog& dialog = Dialog(name);
                if (!dialog.IsOpen()) {
                    openedAt.erase(&dialog);
                    continue;
                }
                const double since = openedAt.try_emplace(&dialog, now).first->second;
                if (now - since >= 0.5 && !dialog.spawnedButtons.empty()) {
                    Press(*dialog.spawnedButtons.front());
                    openedAt[&dialog] = now + 1.0; // give it time to close
                }
            }
            if (asked > answeredAsks) {
                if (askedAt < 0.0) askedAt = now;
                if (now - askedAt >= 1.0) {
                    Press(*handler->Buttons.At(decision).Button);
                    answeredAsks = asked;
                    askedAt = -1.0;
                }
            }
            engine.RunFrame();
        }
        return done();
    }

    // Waits for the question and presses the decision's button.
    void Decide(DecisionType decision) {
        const int before = asked;
        ASSERT_TRUE(RunUntil([&] { return asked > before; })) << "no decision was asked";
        StepSeconds(1.0);
        Press(*handler->Buttons.At(decision).Button);
    }

    // The creature turns that follow roll these numbers, one per turn.
    void ScriptRolls(const std::vector<int>& rolls) {
        std::vector<int> draws;
        for (int roll : rolls) {
            draws.push_back(static_cast<int>(DecisionType::Eat)); // the default decision, drawn when asked
            draws.push_back(roll);
        }
        dice.emplace(std::move(draws), std::vector<double>{}, std::make_unique<veltrane::RandomSource>(1));
    }

    // A creature with every outcome text filled: title "<Decision> <won|lost>",
    // body "<decision> body of {NAME}".
    Animal& AddAnimal(const std::string& name, float difficulty, int abundance = 1) {
        Animal& animal = cards.AddAnimal(name, abundance);
        animal.Difficulty = difficulty;
        animal.DrawChatMessage = "A {NAME} appears";
        animal.ScholarMessage = "Facts about {NAME}";
        for (DecisionType decision : {DecisionType::Eat, DecisionType::Flee, DecisionType::Hide, DecisionType::Scare})
            for (bool success : {true, false})
                animal.Dialog.Set({decision, success},
                                  {engine::EnumName(decision) + (success ? " won" : " lost"), engine::EnumName(decision) + " body of {NAME}"});
        return animal;
    }
    project::cards::Event& AddEvent(const std::string& name, float health, float population, int abundance) {
        project::cards::Event& e = cards.AddEvent(name, 1);
        e.HealthEffect = health;
        e.PopulationEffect = population;
        e.AbundanceEffect = abundance;
        e.DrawChatMessage = "The {NAME} comes";
        e.ScholarMessage = "Facts about {NAME}";
        return e;
    }

    // Log lines written through GameLoop::Log, without their tag.
    [[nodiscard]] std::vector<std::string> GameLines() const {
        static const std::string tag = "<color=#00FF00><b>[GameLoop] </b></color>";
        std::vector<std::string> lines;
        for (const engine::LogEntry& entry : log->Entries())
            if (entry.message.starts_with(tag)) lines.push_back(entry.message.substr(tag.size()));
        return lines;
    }
    [[nodiscard]] bool Logged(const std::string& line) const {
        for (const std::string& l : GameLines())
            if (l == line) return true;
        return false;
    }
    [[nodiscard]] std::size_t Errors() const { return log->Count({}, engine::LogLevel::Error); }

    [[nodiscard]] project::GameState& State() const { return *loop->GameState; }
    [[nodiscard]] int OctopusCount() {
        int count = 0;
        for (engine::Transform* t : engine.Scenes().FindObjectsByType<engine::Transform>(true))
            if (t->GetName() == "Octopus" && !t->GetSceneObject().IsDestroying()) ++count;
        return count;
    }

    fs::path root;
    engine::LogCapture log{5000};
    rules_test::CardCatalogue cards;
    engine::AssetLibrary library;
    engine::Engine engine;
    engine::ui::UiSystem ui{engine};
    engine::Scene* scene = nullptr;
    GameLoop* loop = nullptr;
    project::ui::DecisionHandler* handler = nullptr;
    std::vector<std::string> chat;
    int asked = 0;
    std::string shownTitle;
    std::string shownMessage;
    std::optional<GameDiceScope> dice;
    const engine::Sprite* shownPicture = nullptr;
};

} // namespace game_loop_test
