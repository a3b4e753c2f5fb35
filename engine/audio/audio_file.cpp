#include "engine/audio/audio_file.hpp"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/core/ascii.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/regular_file.hpp"

namespace engine::audio {

namespace {

[[noreturn]] void Refuse(const std::filesystem::path& path, std::string_view why) {
    throw FormatError(fmt::format("{}: {}", path.string(), why));
}

void CheckShape(const std::filesystem::path& path, int channels, int frequency, std::int64_t frames) {
    using L = AudioFileLimits;
    if (channels < 1 || channels > L::kMaxChannels)
        Refuse(path, fmt::format("has {} channels; a sound may have 1 to {}", channels, L::kMaxChannels));
    if (frequency < L::kMinFrequency || frequency > L::kMaxFrequency)
        Refuse(path, fmt::format("has a sample rate of {} Hz; {} to {} Hz are played", frequency, L::kMinFrequency,
                                 L::kMaxFrequency));
    if (frames <= 0) Refuse(path, "holds no sound");
    if (static_cast<double>(frames) / frequency > L::kMaxSeconds)
        Refuse(path, fmt::format("lasts longer than the {} seconds a sound may last", L::kMaxSeconds));
}

AudioFileKind KindOf(const std::filesystem::path& path, const std::string& bytes) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return AudioFileKind::OggVorbis;
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
        return AudioFileKind::Wave;
    Refuse(path, "is neither an Ogg Vorbis nor a WAV file");
}

// --- Ogg Vorbis, decoded from memory -------------------------------------------------

struct MemoryStream {
    const std::string* bytes;
    std::size_t position = 0;
};

std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source) {
    auto& s = *static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    const std::size_t left = s.bytes->size() - s.position;
    const std::size_t items = std::min(count, left / size);
    std::memcpy(out, s.bytes->data() + s.position, items * size);
    s.position += items * size;
    return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& s = *static_cast<MemoryStream*>(source);
    const auto size = static_cast<ogg_int64_t>(s.bytes->size());
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(s.position);
    else if (whence == SEEK_END) base = size;
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > size) return -1;
    s.position = static_cast<std::size_t>(target);
    return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->position); }

struct VorbisFile {
    OggVorbis_File file{};
    MemoryStream stream;
    bool open = false;

    VorbisFile(const std::filesystem::path& path, const std::string& bytes) : stream{&bytes} {
        const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
        const int result = ov_open_callbacks(&stream, &file, nullptr, 0, callbacks);
        if (result != 0) Refuse(path, result == OV_ENOTVORBIS ? "is an Ogg file without Vorbis sound" : "is a damaged Ogg Vorbis file");
        open = true;
    }
    ~VorbisFile() {
        if (open) ov_clear(&file);
    }
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;
};

AudioFileInfo ProbeVorbis(const std::filesystem::path& path, VorbisFile& vorbis) {
    const vorbis_info* first = ov_info(&vorbis.file, 0);
    if (!first) Refuse(path, "is a damaged Ogg Vorbis file");
    // Chained streams are played as one, so every link must share the format.
    for (long link = 1; link < ov_streams(&vorbis.file); ++link) {
        const vorbis_info* info = ov_info(&vorbis.file, static_cast<int>(link));
        if (!info || info->channels != first->channels || info->rate != first->rate)
            Refuse(path, "chains Vorbis streams of different formats");
    }
    const ogg_int64_t frames = ov_pcm_total(&vorbis.file, -1);
    if (frames < 0) Refuse(path, "is a damaged Ogg Vorbis file (its length cannot be read)");
    AudioFileInfo info;
    info.kind = AudioFileKind::OggVorbis;
    info.channels = first->channels;
    info.frequency = static_cast<int>(std::clamp<long>(first->rate, 0, AudioFileLimits::kMaxFrequency + 1));
    info.frames = frames;
    CheckShape(path, info.channels, info.frequency, info.frames);
    return info;
}

// --- WAV headers -----------------------------------------------------------------------

std::uint32_t Le32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t Le16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

AudioFileInfo ProbeWave(const std::filesystem::path& path, const std::string& bytes) {
    constexpr std::uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
    std::size_t at = 12;
    int channels = 0, frequency = 0, blockAlign = 0, bits = 0;
    bool haveFormat = false;
    std::uint64_t dataBytes = 0;
    bool haveData = false;
    while (at + 8 <= bytes.size() && !haveData) {
        const std::string id = bytes.substr(at, 4);
        const std::uint64_t size = Le32(bytes, at + 4);
        const std::size_t body = at + 8;
        const std::uint64_t available = bytes.size() - body;
        if (id == "fmt ") {
            if (size < 16 || size > available) Refuse(path, "has a damaged WAV format chunk");
            std::uint16_t tag = Le16(bytes, body);
            channels = Le16(bytes, body + 2);
            frequency = static_cast<int>(std::min<std::uint32_t>(Le32(bytes, body + 4), AudioFileLimits::kMaxFrequency + 1));
            blockAlign = Le16(bytes, body + 12);
            bits = Le16(bytes, body + 14);
            if (tag == kExtensible && size >= 26) tag = Le16(bytes, body + 24);
            if (tag != kPcm && tag != kFloat) Refuse(path, fmt::format("is a WAV file in a compressed format ({:#x})", tag));
            if ((tag == kPcm && bits != 8 && bits != 16 && bits != 24 && bits != 32) || (tag == kFloat && bits != 32))
                Refuse(path, fmt::format("is a WAV file with {}-bit samples", bits));
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) Refuse(path, "is a WAV file whose sound comes before its format");
            dataBytes = std::min(size, available);
            haveData = true;
        }
        at = body + static_cast<std::size_t>(std::min(size + (size & 1), available));
    }
    if (!haveFormat || !haveData) Refuse(path, "is a WAV file without a format or a sound chunk");
    if (channels < 1 || blockAlign != channels * (bits / 8)) Refuse(path, "is a WAV file whose frame size does not fit its format");
    AudioFileInfo info;
    info.kind = AudioFileKind::Wave;
    info.channels = channels;
    info.frequency = frequency;
    info.frames = static_cast<std::int64_t>(dataBytes / static_cast<std::uint64_t>(blockAlign));
    CheckShape(path, info.channels, info.frequency, info.frames);
    return info;
}

// --- conversion ---------------------------------------------------------------------------

using StreamPtr = std::unique_ptr<SDL_AudioStream, decltype(&SDL_FreeAudioStream)>;

StreamPtr MakeConverter(const std::filesystem::path& path, SDL_AudioFormat format, int channels, int frequency,
                        const PcmFormat& target) {
    StreamPtr stream(SDL_NewAudioStream(format, static_cast<Uint8>(channels), frequency, AUDIO_S16SYS,
                                        static_cast<Uint8>(target.channels), target.frequency),
                     &SDL_FreeAudioStream);
    if (!stream) Refuse(path, fmt::format("cannot be converted for the sound device ({})", SDL_GetError()));
    return stream;
}

void Put(const std::filesystem::path& path, SDL_AudioStream& stream, const void* data, int bytes) {
    if (bytes > 0 && SDL_AudioStreamPut(&stream, data, bytes) != 0)
        Refuse(path, fmt::format("cannot be converted for the sound device ({})", SDL_GetError()));
}

// Everything the converter holds, exactly `expectedFrames` long. The
// resampler keeps a tail back even when flushed, so silence is fed after the
// sound to push it out, and cut off again.
std::vector<std::int16_t> Drain(SDL_AudioStream& stream, std::int64_t expectedFrames, const PcmFormat& target,
                                SDL_AudioFormat sourceFormat, int sourceChannels, int sourceFrequency) {
    const std::size_t padFrames = static_cast<std::size_t>(sourceFrequency / 10);
    const std::vector<std::uint8_t> silence(padFrames * static_cast<std::size_t>(sourceChannels) *
                                                (SDL_AUDIO_BITSIZE(sourceFormat) / 8),
                                            sourceFormat == AUDIO_U8 ? 0x80 : 0);
    SDL_AudioStreamPut(&stream, silence.data(), static_cast<int>(silence.size()));
    SDL_AudioStreamFlush(&stream);
    std::vector<std::int16_t> out(static_cast<std::size_t>(SDL_AudioStreamAvailable(&stream)) / sizeof(std::int16_t));
    const int got = SDL_AudioStreamGet(&stream, out.data(), static_cast<int>(out.size() * sizeof(std::int16_t)));
    out.resize(static_cast<std::size_t>(std::max(got, 0)) / sizeof(std::int16_t));
    const std::size_t frame = static_cast<std::size_t>(target.channels);
    out.resize(std::min(out.size() / frame, static_cast<std::size_t>(std::max<std::int64_t>(expectedFrames, 0))) * frame);
    return out;
}

std::vector<std::int16_t> DecodeVorbis(const std::filesystem::path& path, const std::string& bytes, const PcmFormat& target) {
    VorbisFile vorbis(path, bytes);
    const AudioFileInfo info = ProbeVorbis(path, vorbis);
    StreamPtr stream = MakeConverter(path, AUDIO_S16SYS, info.channels, info.frequency, target);
    constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;
    char buffer[16384];
    std::int64_t decodedBytes = 0;
    const std::int64_t maxBytes = info.frames * info.channels * 2;
    for (;;) {
        int link = 0;
        const long got = ov_read(&vorbis.file, buffer, sizeof buffer, kBigEndian, 2, 1, &link);
        if (got == 0) break;
        if (got == OV_HOLE) continue; // a gap in the stream: carry on after it
        if (got < 0) Refuse(path, "is a damaged Ogg Vorbis file (decoding failed part-way)");
        // Never more than the header promised, whatever the pages say.
        const long keep = static_cast<long>(std::min<std::int64_t>(got, maxBytes - decodedBytes));
        Put(path, *stream, buffer, static_cast<int>(keep));
        decodedBytes += keep;
        if (decodedBytes >= maxBytes) break;
    }
    const auto expected = static_cast<std::int64_t>(static_cast<double>(decodedBytes / (2 * info.channels)) *
                                                    target.frequency / info.frequency);
    return Drain(*stream, expected, target, AUDIO_S16SYS, info.channels, info.frequency);
}

std::vector<std::int16_t> DecodeWave(const std::filesystem::path& path, const std::string& bytes, const PcmFormat& target) {
    (void)ProbeWave(path, bytes);
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!source || !SDL_LoadWAV_RW(source, 1, &spec, &samples, &length))
        Refuse(path, fmt::format("is a WAV file that cannot be read ({})", SDL_GetError()));
    std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(samples, &SDL_FreeWAV);
    StreamPtr stream = MakeConverter(path, spec.format, spec.channels, spec.freq, target);
    Put(path, *stream, samples, static_cast<int>(length));
    const std::int64_t frames = length / static_cast<Uint32>(spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8));
    const auto expected = static_cast<std::int64_t>(static_cast<double>(frames) * target.frequency / spec.freq);
    return Drain(*stream, expected, target, spec.format, spec.channels, spec.freq);
}

std::string ReadSoundFile(const std::filesystem::path& path) {
    return ReadRegularFileOrThrow(path, AudioFileLimits::kMaxFileBytes);
}

} // namespace

AudioFileInfo ProbeAudioFile(const std::filesystem::path& path) {
    const std::string bytes = ReadSoundFile(path);
    if (KindOf(path, bytes) == AudioFileKind::Wave) return ProbeWave(path, bytes);
    VorbisFile vorbis(path, bytes);
    return ProbeVorbis(path, vorbis);
}

std::vector<std::int16_t> DecodeAudioFile(const std::filesystem::path& path, const PcmFormat& target) {
    if (target.channels < 1 || target.channels > AudioFileLimits::kMaxChannels || target.frequency <= 0)
        throw ArgumentOutOfRangeError("target", fmt::format("{} channels at {} Hz", target.channels, target.frequency));
    const std::string bytes = ReadSoundFile(path);
    if (KindOf(path, bytes) == AudioFileKind::Wave) return DecodeWave(path, bytes, target);
    return DecodeVorbis(path, bytes, target);
}

} // namespace engine::audio
