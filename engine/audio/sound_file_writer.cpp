#include "engine/audio/sound_file_writer.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/errors.hpp"
#include "engine/prefs/atomic_file_write.hpp"

namespace engine::audio {

namespace {

void Check(const PcmSignal& signal) {
    if (signal.channels < 1 || signal.channels > 8 || signal.frequency <= 0 || signal.samples.empty() ||
        signal.samples.size() % static_cast<std::size_t>(signal.channels) != 0)
        throw ArgumentError("A sound needs 1 to 8 channels, a rate and whole frames of samples.", "signal");
}

void Append16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void Append32(std::string& out, std::uint32_t v) {
    Append16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    Append16(out, static_cast<std::uint16_t>(v >> 16));
}

float Clip(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }

} // namespace

void WriteWaveFile(const std::filesystem::path& file, const PcmSignal& signal) {
    Check(signal);
    const auto dataBytes = static_cast<std::uint32_t>(signal.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    Append32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Append32(out, 16);
    Append16(out, 1);
    Append16(out, static_cast<std::uint16_t>(signal.channels));
    Append32(out, static_cast<std::uint32_t>(signal.frequency));
    Append32(out, static_cast<std::uint32_t>(signal.frequency * signal.channels * 2));
    Append16(out, static_cast<std::uint16_t>(signal.channels * 2));
    Append16(out, 16);
    out += "data";
    Append32(out, dataBytes);
    for (float s : signal.samples)
        Append16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(Clip(s) * 32767.0f))));
    WriteFileAtomically(file, out);
}

void WriteOggVorbisFile(const std::filesystem::path& file, const PcmSignal& signal, float quality) {
    Check(signal);
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, signal.channels, signal.frequency, std::clamp(quality, -0.1f, 1.0f)) != 0) {
        vorbis_info_clear(&info);
        throw ArgumentError("Vorbis cannot encode this channel count and rate.", "signal");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "coralind");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A fixed serial number: the same sound always makes the same file.
    ogg_stream_init(&stream, 0x636f7261);

    std::string out;
    auto writePage = [&out](const ogg_page& page) {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

    const std::size_t channels = static_cast<std::size_t>(signal.channels);
    const std::size_t frames = signal.samples.size() / channels;
    constexpr std::size_t kBlock = 4096;
    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) writePage(page);
            }
        }
    };
    for (std::size_t start = 0; start < frames; start += kBlock) {
        const std::size_t count = std::min(kBlock, frames - start);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (std::size_t f = 0; f < count; ++f)
            for (std::size_t c = 0; c < channels; ++c) buffer[c][f] = Clip(signal.samples[(start + f) * channels + c]);
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        drain();
    }
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    WriteFileAtomically(file, out);
}

} // namespace engine::audio
