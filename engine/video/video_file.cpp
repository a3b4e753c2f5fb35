#include "engine/video/video_file.hpp"

extern "C" {
#include <libavutil/log.h>
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <mutex>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/errors.hpp"
#include "engine/log/log.hpp"

namespace engine::video {

namespace {

[[noreturn]] void RefuseVideo(const std::filesystem::path& path, std::string_view why) {
    throw FormatError(fmt::format("{}: {}", path.string(), why));
}

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

constexpr int kIoBufferBytes = 64 * 1024;

} // namespace

struct VideoFile::Source {
    int fd = -1;
    std::int64_t size = 0;
    std::int64_t position = 0;

    ~Source() {
        if (fd >= 0) ::close(fd);
    }

    static int Read(void* opaque, std::uint8_t* buffer, int bytes) {
        auto& s = *static_cast<Source*>(opaque);
        const ssize_t got = ::pread(s.fd, buffer, static_cast<std::size_t>(bytes), s.position);
        if (got < 0) return AVERROR(errno);
        if (got == 0) return AVERROR_EOF;
        s.position += got;
        return static_cast<int>(got);
    }

    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
        auto& s = *static_cast<Source*>(opaque);
        if (whence & AVSEEK_SIZE) return s.size;
        std::int64_t base = 0;
        switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET: base = 0; break;
        case SEEK_CUR: base = s.position; break;
        case SEEK_END: base = s.size; break;
        default: return AVERROR(EINVAL);
        }
        if (offset > s.size || base + offset < 0 || base + offset > s.size) return AVERROR(EINVAL);
        s.position = base + offset;
        return s.position;
    }
};

VideoFile::VideoFile(const std::filesystem::path& path, int decoderThreads) : path_(path), source_(std::make_unique<Source>()) {
    // Non-blocking, so that a FIFO cannot stall the open; the type is checked on the descriptor itself.
    source_->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (source_->fd < 0) throw FileSystemError(path.string(), std::strerror(errno));
    struct stat info {};
    if (::fstat(source_->fd, &info) != 0) throw FileSystemError(path.string(), std::strerror(errno));
    if (!S_ISREG(info.st_mode)) throw FileSystemError(path.string(), "is not a regular file");
    if (static_cast<std::uintmax_t>(info.st_size) > VideoFileLimits::kMaxFileBytes)
        throw FileSystemError(path.string(), fmt::format("is larger than the {} MiB a video may be", VideoFileLimits::kMaxFileBytes >> 20));
    source_->size = info.st_size;

    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferBytes));
    io_ = buffer ? avio_alloc_context(buffer, kIoBufferBytes, 0, source_.get(), &Source::Read, nullptr, &Source::Seek) : nullptr;
    if (!io_) {
        av_free(buffer);
        throw std::bad_alloc();
    }
    format_ = avformat_alloc_context();
    if (!format_) {
        av_freep(&io_->buffer);
        avio_context_free(&io_);
        throw std::bad_alloc();
    }
    format_->pb = io_;
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    try {
        int result = avformat_open_input(&format_, nullptr, nullptr, nullptr);
        if (result < 0) {
            // A failed open has freed the context and cleared the pointer.
            RefuseVideo(path, fmt::format("is not a video this engine can read ({})", AvError(result)));
        }
        result = avformat_find_stream_info(format_, nullptr);
        if (result < 0) RefuseVideo(path, fmt::format("is a damaged video ({})", AvError(result)));
        const AVCodec* codec = nullptr;
        stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (stream_ < 0 || !codec) RefuseVideo(path, "holds no video stream this engine can decode");
        AVStream* stream = format_->streams[stream_];
        decoder_ = avcodec_alloc_context3(codec);
        if (!decoder_ || avcodec_parameters_to_context(decoder_, stream->codecpar) < 0)
            RefuseVideo(path, "holds a video stream whose decoder cannot be set up");
        decoder_->thread_count = decoderThreads;
        result = avcodec_open2(decoder_, codec, nullptr);
        if (result < 0) RefuseVideo(path, fmt::format("holds a video stream that cannot be decoded ({})", AvError(result)));

        info_.width = decoder_->width;
        info_.height = decoder_->height;
        info_.codec = codec->name;
        if (info_.width < 2 || info_.height < 2 || info_.width > VideoFileLimits::kMaxSide || info_.height > VideoFileLimits::kMaxSide)
            RefuseVideo(path, fmt::format("is {} x {} pixels; a video may be 2 to {} pixels a side", info_.width, info_.height,
                                          VideoFileLimits::kMaxSide));
        AVRational rate = stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0 ? stream->avg_frame_rate
                                                                                             : stream->r_frame_rate;
        info_.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
        if (!(info_.frameRate > 0.0) || info_.frameRate > VideoFileLimits::kMaxFrameRate)
            RefuseVideo(path, fmt::format("has a frame rate of {} frames a second", info_.frameRate));
        timeBase_ = av_q2d(stream->time_base);
        start_ = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) info_.length = stream->duration * timeBase_;
        else if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0)
            info_.length = static_cast<double>(format_->duration) / AV_TIME_BASE;
        if (stream->nb_frames > 0) info_.frameCount = stream->nb_frames;
        else info_.frameCount = static_cast<std::int64_t>(std::llround(info_.length * info_.frameRate));
        if (info_.length <= 0.0 && info_.frameCount > 0) info_.length = static_cast<double>(info_.frameCount) / info_.frameRate;
        if (!(info_.length > 0.0) || info_.frameCount <= 0) RefuseVideo(path, "holds no frames");
        if (info_.length > VideoFileLimits::kMaxSeconds)
            RefuseVideo(path, fmt::format("lasts longer than the {} seconds a video may last", VideoFileLimits::kMaxSeconds));
    } catch (...) {
        if (decoder_) avcodec_free_context(&decoder_);
        if (format_) avformat_close_input(&format_);
        if (io_) {
            av_freep(&io_->buffer);
            avio_context_free(&io_);
        }
        throw;
    }
}

VideoFile::~VideoFile() {
    if (decoder_) avcodec_free_context(&decoder_);
    if (format_) avformat_close_input(&format_);
    if (io_) {
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
}

VideoFileInfo ProbeVideoFile(const std::filesystem::path& path) { return VideoFile(path, 1).Info(); }

void RouteFfmpegLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        av_log_set_level(AV_LOG_ERROR);
        av_log_set_callback([](void* object, int level, const char* format, va_list arguments) {
            if (level > av_log_get_level()) return;
            char line[1024];
            int prefix = 1;
            av_log_format_line2(object, level, format, arguments, line, sizeof line, &prefix);
            std::string_view text(line);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
            if (!text.empty()) Log::Warning(fmt::format("[Video] FFmpeg: {}", text));
        });
    });
}

} // namespace engine::video
