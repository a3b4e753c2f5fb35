#include "engine/video/video_writer.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <system_error>

#include <fmt/format.h>

#include "engine/core/errors.hpp"

namespace engine::video {

namespace {

std::string AvErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

} // namespace

struct VideoWriter::Impl {
    VideoWriterDef def;
    std::filesystem::path partial;
    AVFormatContext* format = nullptr;
    AVCodecContext* encoder = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    std::int64_t frames = 0;
    bool headerWritten = false;
    bool finished = false;

    ~Impl() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&encoder);
        if (format) {
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
        if (!finished && !partial.empty()) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
        }
    }

    void Drain(bool flushing) {
        if (avcodec_send_frame(encoder, flushing ? nullptr : frame) < 0 && !flushing)
            throw FileSystemError(def.file.string(), "the encoder refused a frame");
        for (;;) {
            const int got = avcodec_receive_packet(encoder, packet);
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
            if (got < 0) throw FileSystemError(def.file.string(), fmt::format("encoding failed ({})", AvErrorText(got)));
            // Each frame lasts one tick of the encoder's clock; with it the
            // container's length counts the last frame too.
            if (packet->duration <= 0) packet->duration = 1;
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            const int written = av_interleaved_write_frame(format, packet);
            if (written < 0) throw FileSystemError(def.file.string(), fmt::format("writing failed ({})", AvErrorText(written)));
        }
    }
};

VideoWriter::VideoWriter(const VideoWriterDef& def) : impl_(std::make_unique<Impl>()) {
    Impl& w = *impl_;
    w.def = def;
    if (def.width < 2 || def.height < 2 || def.width % 2 || def.height % 2 || def.width > 4096 || def.height > 4096)
        throw ArgumentError(fmt::format("A video is 2 to 4096 pixels a side in even numbers, not {} x {}.", def.width, def.height),
                            "def");
    if (def.frameRate < 1 || def.frameRate > 240) throw ArgumentError("A video has 1 to 240 frames a second.", "def");
    if (w.def.sourceWidth <= 0 || w.def.sourceHeight <= 0) {
        w.def.sourceWidth = def.width;
        w.def.sourceHeight = def.height;
    }
    if (w.def.sourceWidth > 8192 || w.def.sourceHeight > 8192)
        throw ArgumentError("A picture handed in is at most 8192 pixels a side.", "def");
    const AVCodec* codec = avcodec_find_encoder_by_name(def.codec.c_str());
    if (!codec) throw NotSupportedError(fmt::format("This FFmpeg has no '{}' encoder", def.codec));
    w.partial = def.file;
    w.partial += ".part";
    const std::string container = def.file.extension().string().empty() ? "" : def.file.extension().string().substr(1);
    if (avformat_alloc_output_context2(&w.format, nullptr, container == "mkv" ? "matroska" : container.c_str(),
                                       w.partial.c_str()) < 0 ||
        !w.format)
        throw NotSupportedError(fmt::format("No container for '{}'", def.file.string()));

    w.encoder = avcodec_alloc_context3(codec);
    w.encoder->width = def.width;
    w.encoder->height = def.height;
    w.encoder->time_base = AVRational{1, def.frameRate};
    w.encoder->framerate = AVRational{def.frameRate, 1};
    w.encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    w.encoder->gop_size = std::max(1, def.keyFrameInterval);
    w.encoder->thread_count = 0;
    if (w.format->oformat->flags & AVFMT_GLOBALHEADER) w.encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const std::string quality = std::to_string(def.quality);
    if (def.codec == "libvpx-vp9" || def.codec == "libvpx") {
        av_opt_set(w.encoder->priv_data, "crf", quality.c_str(), 0);
        w.encoder->bit_rate = 0;
        av_opt_set(w.encoder->priv_data, "deadline", def.fast ? "realtime" : "good", 0);
        av_opt_set(w.encoder->priv_data, "cpu-used", def.fast ? "8" : "2", 0);
        av_opt_set(w.encoder->priv_data, "row-mt", "1", 0);
    } else if (def.codec == "libx264") {
        av_opt_set(w.encoder->priv_data, "crf", quality.c_str(), 0);
        av_opt_set(w.encoder->priv_data, "preset", def.fast ? "ultrafast" : "slow", 0);
    } else {
        w.encoder->qmin = w.encoder->qmax = std::clamp(def.quality, 1, 31);
    }
    int result = avcodec_open2(w.encoder, codec, nullptr);
    if (result < 0) throw NotSupportedError(fmt::format("The '{}' encoder cannot start ({})", def.codec, AvErrorText(result)));

    w.stream = avformat_new_stream(w.format, nullptr);
    avcodec_parameters_from_context(w.stream->codecpar, w.encoder);
    w.stream->time_base = w.encoder->time_base;
    result = avio_open(&w.format->pb, w.partial.c_str(), AVIO_FLAG_WRITE);
    if (result < 0) throw FileSystemError(w.partial.string(), AvErrorText(result));
    result = avformat_write_header(w.format, nullptr);
    if (result < 0) throw FileSystemError(w.partial.string(), AvErrorText(result));
    w.headerWritten = true;

    w.frame = av_frame_alloc();
    w.packet = av_packet_alloc();
    w.frame->format = AV_PIX_FMT_YUV420P;
    w.frame->width = def.width;
    w.frame->height = def.height;
    if (av_frame_get_buffer(w.frame, 0) < 0) throw std::bad_alloc();
    // Area averaging when shrinking keeps thin lines and text legible.
    w.scaler = sws_getContext(w.def.sourceWidth, w.def.sourceHeight, AV_PIX_FMT_RGBA, def.width, def.height,
                              AV_PIX_FMT_YUV420P, w.def.sourceWidth > def.width ? SWS_AREA : SWS_BICUBIC, nullptr, nullptr,
                              nullptr);
    if (!w.scaler) throw NotSupportedError("No RGBA to YUV 4:2:0 conversion");
}

VideoWriter::~VideoWriter() = default;

std::int64_t VideoWriter::FramesWritten() const noexcept { return impl_->frames; }

void VideoWriter::WriteFrame(std::span<const std::uint8_t> rgba) {
    Impl& w = *impl_;
    if (w.finished) throw InvalidOperationError("The video is finished.");
    if (rgba.size() != static_cast<std::size_t>(w.def.sourceWidth) * static_cast<std::size_t>(w.def.sourceHeight) * 4)
        throw ArgumentError("A frame holds sourceWidth * sourceHeight * 4 bytes.", "rgba");
    if (av_frame_make_writable(w.frame) < 0) throw std::bad_alloc();
    const std::uint8_t* planes[1] = {rgba.data()};
    const int strides[1] = {w.def.sourceWidth * 4};
    sws_scale(w.scaler, planes, strides, 0, w.def.sourceHeight, w.frame->data, w.frame->linesize);
    w.frame->pts = w.frames++;
    w.Drain(false);
}

void VideoWriter::Finish() {
    Impl& w = *impl_;
    if (w.finished) return;
    w.Drain(true);
    const int result = av_write_trailer(w.format);
    if (result < 0) throw FileSystemError(w.partial.string(), AvErrorText(result));
    avio_closep(&w.format->pb);
    std::error_code error;
    std::filesystem::rename(w.partial, w.def.file, error);
    if (error) throw FileSystemError(w.def.file.string(), error.message());
    w.finished = true;
}

} // namespace engine::video
