// A live engine with an audio system on SDL's dummy driver (real mixing in
// real time, no sound card), one scene, and tone clips made on the spot.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/assets/asset_library.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/engine_types.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/audio/test_sounds.hpp"
#include "foundation/foundation_types.hpp"
#include "game/game_types.hpp"

namespace audio_test {

inline engine::audio::AudioSystemDef DummyOutput() {
    engine::audio::AudioSystemDef def;
    def.driver = "dummy";
    def.configuration.dspBufferSize = 256;
    return def;
}

class AudioFixture : public ::testing::Test {
protected:
    explicit AudioFixture(engine::audio::AudioSystemDef output = DummyOutput()) {
        engine::RegisterEngineTypes();
        veltrane::RegisterFoundationTypes();
        project::RegisterGameTypes();
        audio = std::make_unique<engine::audio::AudioSystem>(engine, std::move(output));
        scene = &engine.Scenes().ActiveScene();
    }
    ~AudioFixture() override {
        engine.Quit();
        audio.reset();
    }

    engine::audio::AudioClip& Tone(const std::string& name, double hz, double seconds) {
        auto clip = std::make_unique<engine::audio::AudioClip>();
        clip->LoadFromFile(engine::test::WriteToneWave(folder / (name + ".wav"), hz, seconds).string());
        clip->SetName(name);
        return static_cast<engine::audio::AudioClip&>(library.Add(std::move(clip)));
    }

    // A new root object with a source on it.
    engine::audio::AudioSource& Speaker(const std::string& name = "Speaker") {
        return *scene->CreateRoot(name).AddComponent<engine::audio::AudioSource>();
    }

    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return engine::test::RunFramesUntil(engine, done, timeout);
    }
    void RunFor(std::chrono::milliseconds span) { engine::test::RunFramesFor(engine, span); }

    engine::test::TemporaryFolder folder;
    engine::AssetLibrary library;
    engine::Engine engine;
    std::unique_ptr<engine::audio::AudioSystem> audio;
    engine::Scene* scene = nullptr;
};

} // namespace audio_test
