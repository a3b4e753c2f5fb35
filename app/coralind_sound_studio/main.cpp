// coralind_sound_studio: composes the exhibit's music and sound effects
// from its own instruments (synth.hpp) and writes them as Ogg Vorbis to
// content/audio/music/<piece>.ogg and content/audio/effects/<effect>.ogg,
// where the asset library finds each as a clip named after its file.
//
//   coralind_sound_studio [--out DIR] [--wav] [name ...]
//
// With names only those pieces or effects are made. --wav writes WAV files
// beside them as well, for listening in any player. The same build always
// makes the same sounds.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "engine/audio/sound_file_writer.hpp"
#include "music_pieces.hpp"
#include "sound_effects.hpp"

namespace {

namespace fs = std::filesystem;
using namespace coralind::sound;

constexpr int kRate = 44100;
// Vorbis quality: the music is long and soft, the effects short.
constexpr float kMusicQuality = 0.0f;
constexpr float kEffectQuality = 0.3f;

void Write(const fs::path& file, const StereoBuffer& sound, float quality, bool wav) {
    fs::create_directories(file.parent_path());
    const std::vector<float> samples = sound.Interleaved();
    const engine::audio::PcmSignal signal{samples, 2, sound.rate};
    engine::audio::WriteOggVorbisFile(file, signal, quality);
    if (wav) engine::audio::WriteWaveFile(fs::path(file).replace_extension(".wav"), signal);
    std::printf("%s: %.1f s, %ju bytes\n", file.string().c_str(), static_cast<double>(sound.Frames()) / sound.rate,
                static_cast<std::uintmax_t>(fs::file_size(file)));
}

} // namespace

int main(int argc, char** argv) {
    fs::path out = fs::path(CORALIND_SOURCE_CONTENT_DIR) / "audio";
    bool wav = false;
    std::set<std::string, std::less<>> only;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--out" && i + 1 < argc) out = argv[++i];
        else if (arg == "--wav") wav = true;
        else if (arg.starts_with("--")) {
            std::fprintf(stderr, "usage: coralind_sound_studio [--out DIR] [--wav] [name ...]\n");
            return 2;
        } else only.emplace(arg);
    }
    try {
        for (const PieceDef& piece : MusicPieces())
            if (only.empty() || only.contains(piece.file))
                Write(out / "music" / (std::string(piece.file) + ".ogg"), RenderPiece(piece, kRate), kMusicQuality, wav);
        for (const EffectDef& effect : SoundEffects())
            if (only.empty() || only.contains(effect.file))
                Write(out / "effects" / (std::string(effect.file) + ".ogg"), effect.render(kRate), kEffectQuality, wav);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "coralind_sound_studio: %s\n", e.what());
        return 1;
    }
    return 0;
}
