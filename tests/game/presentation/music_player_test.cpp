// The music loop on a real audio system: the playlist's order from its
// random first track, disabling and enabling, and the playlists that must
// never make it spin.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "audio_fixture.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "foundation/collections/enumerable_extensions.hpp"
#include "foundation/collections/random_source.hpp"
#include "game/presentation/music_player.hpp"

namespace {

using namespace std::chrono_literals;
using project::MusicPlayer;

// Always draws the same index, so the first track is known.
class FixedDraw final : public veltrane::IRandomSource {
public:
    explicit FixedDraw(int index) : index_(index) {}

protected:
    int DrawInt(int minInclusive, int maxExclusive) override { return std::clamp(index_, minInclusive, maxExclusive - 1); }
    double DrawDouble() override { return 0.0; }

private:
    int index_;
};

class MusicPlayerTest : public audio_test::AudioFixture {
protected:
    explicit MusicPlayerTest(engine::audio::AudioSystemDef output = audio_test::DummyOutput()) : AudioFixture(std::move(output)) {
        replaced = veltrane::extensions::EnumerableExtensions::SetRandom(std::make_unique<FixedDraw>(1));
    }
    ~MusicPlayerTest() override { veltrane::extensions::EnumerableExtensions::SetRandom(std::move(replaced)); }

    // A player made inactive and filled in, as a scene file makes it.
    MusicPlayer& Player(std::vector<engine::Ref<engine::audio::AudioClip>> tracks) {
        engine::SceneObject& object = scene->CreateRoot("Music");
        object.SetActive(false);
        source = object.AddComponent<engine::audio::AudioSource>();
        auto* player = object.AddComponent<MusicPlayer>();
        player->Source = source;
        player->Tracks = std::move(tracks);
        return *player;
    }

    [[nodiscard]] std::vector<std::string> Played() const {
        std::vector<std::string> names;
        for (const engine::LogEntry& e : log->Entries())
            if (e.message.starts_with("[MusicPlayer] Now playing '")) names.push_back(e.message.substr(27, e.message.size() - 28));
        return names;
    }

    std::unique_ptr<veltrane::IRandomSource> replaced;
    engine::LogCapture log;
    engine::audio::AudioSource* source = nullptr;
};

TEST_F(MusicPlayerTest, ThePlaylistPlaysInOrderFromItsRandomFirstTrackAndWrapsRound) {
    MusicPlayer& player = Player({&Tone("A", 220, 0.12), &Tone("B", 330, 0.12), &Tone("C", 440, 0.12)});
    player.GetSceneObject().SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return Played().size() >= 5; }));
    EXPECT_EQ(Played(), (std::vector<std::string>{"B", "C", "A", "B", "C"}));
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(log->Count("", engine::LogLevel::Error), 0u);
}

TEST_F(MusicPlayerTest, DisablingStopsTheMusicAndEnablingStartsOverAtARandomTrack) {
    MusicPlayer& player = Player({&Tone("A", 220, 2.0), &Tone("B", 330, 2.0), &Tone("C", 440, 2.0)});
    player.GetSceneObject().SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return source->IsPlaying(); }));
    player.SetEnabled(false);
    RunFor(50ms);
    EXPECT_FALSE(source->IsPlaying()) << "the cancelled wait stopped the source";
    EXPECT_EQ(Played(), std::vector<std::string>{"B"});

    veltrane::extensions::EnumerableExtensions::SetRandom(std::make_unique<FixedDraw>(2));
    player.SetEnabled(true);
    ASSERT_TRUE(RunUntil([&] { return source->IsPlaying(); }));
    EXPECT_EQ(Played(), (std::vector<std::string>{"B", "C"})) << "one loop, starting over";
}

TEST_F(MusicPlayerTest, AnEmptyPlaylistEndsTheLoopWithAnIndexError) {
    Player({}).GetSceneObject().SetActive(true);
    RunFor(50ms);
    EXPECT_EQ(log->Count("", engine::LogLevel::Error), 1u);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(MusicPlayerTest, APlaylistWhoseTracksAreAllMissingEndsWithAnErrorInsteadOfSpinning) {
    engine::Ref<engine::audio::AudioClip> gone;
    {
        engine::audio::AudioClip clip;
        gone = &clip; // set, then dead
    }
    Player({gone, nullptr, gone}).GetSceneObject().SetActive(true);
    RunFor(50ms);
    EXPECT_EQ(log->Count("[MusicPlayer] None of the 3 tracks of 'Music' exists; the music stops.", engine::LogLevel::Error), 1u);
    EXPECT_TRUE(Played().empty());
}

TEST_F(MusicPlayerTest, MissingTracksAreSkipped) {
    MusicPlayer& player = Player({&Tone("A", 220, 0.1), nullptr, &Tone("C", 440, 0.1)});
    player.GetSceneObject().SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return Played().size() >= 3; }));
    EXPECT_EQ(Played(), (std::vector<std::string>{"C", "A", "C"}));
}

// Without a sound device nothing plays, and the loop waits instead of
// running through the playlist once a frame.
class SilentMusicPlayerTest : public MusicPlayerTest {
protected:
    SilentMusicPlayerTest() : MusicPlayerTest(engine::audio::AudioSystemDef{}) {}
};

TEST_F(SilentMusicPlayerTest, WithoutASoundDeviceTheLoopWaitsQuietly) {
    Player({&Tone("A", 220, 0.05), &Tone("B", 330, 0.05)}).GetSceneObject().SetActive(true);
    for (int i = 0; i < 600; ++i) engine.RunFrame();
    EXPECT_FALSE(source->HasOutput());
    EXPECT_TRUE(Played().empty()) << "no track is started while no device can play it";
    EXPECT_EQ(log->Count("", engine::LogLevel::Error), 0u);
    EXPECT_EQ(log->Count("", engine::LogLevel::Warning), 0u);
}

} // namespace
