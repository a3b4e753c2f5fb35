// Sound files: what probing reports for good files of both kinds, what
// decoding makes of them for a device of another rate and channel count,
// and the clear refusal of everything else.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "engine/audio/audio_file.hpp"
#include "engine/core/errors.hpp"
#include "test_sounds.hpp"

namespace {

using engine::audio::AudioFileKind;
using engine::audio::PcmFormat;
using engine::test::TemporaryFolder;

struct GoodSoundFile {
    const char* name;
    bool ogg;
    int frequency;
    int channels;
    double seconds;
};

class AudioFileGoodTest : public testing::TestWithParam<GoodSoundFile> {};

TEST_P(AudioFileGoodTest, ProbesItsShapeAndDecodesTheToneForTheDevice) {
    const GoodSoundFile& c = GetParam();
    TemporaryFolder folder;
    const auto file = c.ogg ? engine::test::WriteToneOgg(folder / "tone.ogg", 440.0, c.seconds, c.frequency, c.channels)
                            : engine::test::WriteToneWave(folder / "tone.wav", 440.0, c.seconds, c.frequency, c.channels);

    const auto info = engine::audio::ProbeAudioFile(file);
    EXPECT_EQ(info.kind, c.ogg ? AudioFileKind::OggVorbis : AudioFileKind::Wave);
    EXPECT_EQ(info.channels, c.channels);
    EXPECT_EQ(info.frequency, c.frequency);
    EXPECT_NEAR(info.Length(), c.seconds, 0.002);

    // Always decoded to the device's 48 kHz stereo: the length in time and the pitch survive.
    const PcmFormat device{48000, 2};
    const auto samples = engine::audio::DecodeAudioFile(file, device);
    const std::size_t frames = samples.size() / 2;
    EXPECT_NEAR(static_cast<double>(frames) / device.frequency, c.seconds, 0.01);
    EXPECT_NEAR(engine::test::ToneFrequency(samples, 2, device.frequency, frames / 10, frames * 9 / 10), 440.0, 2.0);
    EXPECT_NEAR(engine::test::Rms(samples, 2, frames / 10, frames * 9 / 10), 0.5 / std::sqrt(2.0), 0.02);
}

INSTANTIATE_TEST_SUITE_P(Files, AudioFileGoodTest,
                         testing::Values(GoodSoundFile{"WaveStereo48k", false, 48000, 2, 0.5},
                                         GoodSoundFile{"WaveMono22k", false, 22050, 1, 0.4},
                                         GoodSoundFile{"OggStereo48k", true, 48000, 2, 0.6},
                                         GoodSoundFile{"OggMono44k", true, 44100, 1, 0.3}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadSoundFile {
    const char* name;
    std::string contents;
    const char* says;
};

std::string SoundWaveHeader(int channels, int bits, std::uint16_t tag, std::uint32_t dataBytes) {
    auto le = [](std::uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return s;
    };
    return "RIFF" + le(36 + dataBytes, 4) + "WAVEfmt " + le(16, 4) + le(tag, 2) + le(static_cast<std::uint32_t>(channels), 2) +
           le(48000, 4) + le(48000u * static_cast<std::uint32_t>(channels * bits / 8), 4) +
           le(static_cast<std::uint32_t>(channels * bits / 8), 2) + le(static_cast<std::uint32_t>(bits), 2) + "data" +
           le(dataBytes, 4) + std::string(dataBytes, '\0');
}

class AudioFileBadTest : public testing::TestWithParam<BadSoundFile> {};

TEST_P(AudioFileBadTest, IsRefusedNamingTheFileAndTheFault) {
    const BadSoundFile& c = GetParam();
    TemporaryFolder folder;
    const auto file = folder / "bad.sound";
    engine::test::WriteFile(file, c.contents);
    for (const bool decode : {false, true}) {
        try {
            if (decode) (void)engine::audio::DecodeAudioFile(file, {48000, 2});
            else (void)engine::audio::ProbeAudioFile(file);
            ADD_FAILURE() << "accepted";
        } catch (const engine::FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, AudioFileBadTest,
    testing::Values(BadSoundFile{"Empty", "", "neither an Ogg Vorbis nor a WAV"},
                    BadSoundFile{"Binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), "neither an Ogg Vorbis nor a WAV"},
                    BadSoundFile{"OggWithoutVorbis", std::string("OggS\0\x02", 6) + std::string(200, 'x'), "Ogg"},
                    BadSoundFile{"WaveWithoutChunks", std::string("RIFF\x04\0\0\0WAVE", 12), "without a format or a sound chunk"},
                    BadSoundFile{"WaveNineChannels", SoundWaveHeader(9, 16, 1, 18 * 100), "has 9 channels"},
                    BadSoundFile{"WaveCompressed", SoundWaveHeader(2, 4, 2, 400), "compressed format"},
                    BadSoundFile{"WaveWithoutSound", SoundWaveHeader(2, 16, 1, 0), "holds no sound"},
                    BadSoundFile{"WaveTwelveBits", SoundWaveHeader(1, 12, 1, 400), "12-bit"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioFileTest, SomethingThatIsNotARegularFileIsRefusedBeforeItIsOpened) {
    TemporaryFolder folder;
    const auto fifo = folder / "music.ogg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_THROW((void)engine::audio::ProbeAudioFile(fifo), engine::FileSystemError);
    EXPECT_THROW((void)engine::audio::ProbeAudioFile(folder / "missing.ogg"), engine::FileSystemError);
}

TEST(AudioFileTest, ATruncatedOggPlaysThePartThatIsThere) {
    TemporaryFolder folder;
    // Long enough that the headers (a few kilobytes) end well before the cut.
    const auto whole = engine::test::WriteToneOgg(folder / "tone.ogg", 440.0, 20.0);
    const std::string bytes = engine::test::ReadFile(whole);
    engine::test::WriteFile(folder / "cut.ogg", bytes.substr(0, bytes.size() / 2));
    const auto info = engine::audio::ProbeAudioFile(folder / "cut.ogg");
    const auto samples = engine::audio::DecodeAudioFile(folder / "cut.ogg", {48000, 2});
    EXPECT_GT(info.Length(), 4.0);
    EXPECT_LT(info.Length(), 16.0);
    EXPECT_NEAR(static_cast<double>(samples.size() / 2) / 48000.0, info.Length(), 0.01);
}

} // namespace
