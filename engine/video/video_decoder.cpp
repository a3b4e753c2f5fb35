#include "engine/video/video_decoder.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include <fmt/format.h>

namespace engine::video {

namespace {

struct FramePtr {
    AVFrame* frame = av_frame_alloc();
    ~FramePtr() { av_frame_free(&frame); }
};

struct PacketPtr {
    AVPacket* packet = av_packet_alloc();
    ~PacketPtr() { av_packet_free(&packet); }
};

struct ScalerPtr {
    SwsContext* context = nullptr;
    ~ScalerPtr() { sws_freeContext(context); }
};

// Pulls the next decoded picture out of the file. False at the end of the
// stream; a damaged packet is skipped.
class FrameReader {
public:
    FrameReader(VideoFile& file) : file_(file) {}

    bool Next(AVFrame* frame) {
        AVCodecContext* decoder = file_.Decoder();
        for (;;) {
            const int received = avcodec_receive_frame(decoder, frame);
            if (received == 0) return true;
            if (received == AVERROR_EOF) return false;
            if (received != AVERROR(EAGAIN)) return false;
            if (draining_) return false;
            const int read = av_read_frame(file_.Format(), packet_.packet);
            if (read < 0) {
                draining_ = true;
                avcodec_send_packet(decoder, nullptr);
                continue;
            }
            if (packet_.packet->stream_index == file_.Stream()) (void)avcodec_send_packet(decoder, packet_.packet);
            av_packet_unref(packet_.packet);
        }
    }

    void SeekTo(double seconds) {
        const auto target = static_cast<std::int64_t>(std::floor(seconds / file_.TimeBase())) + file_.StartTimestamp();
        av_seek_frame(file_.Format(), file_.Stream(), target, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(file_.Decoder());
        draining_ = false;
    }

private:
    VideoFile& file_;
    PacketPtr packet_;
    bool draining_ = false;
};

} // namespace

VideoDecoder::VideoDecoder(std::filesystem::path path, double startTime, std::uint64_t serial, int threads)
    : seekPending_(startTime > 0.0), seekTime_(startTime), serial_(serial) {
    free_.resize(kBuffers);
    thread_ = std::thread([this, path = std::move(path), threads]() mutable { Run(std::move(path), threads); });
}

VideoDecoder::~VideoDecoder() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

std::string VideoDecoder::Error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void VideoDecoder::Fail(std::string error) {
    {
        std::lock_guard lock(mutex_);
        error_ = std::move(error);
    }
    status_.store(Status::Failed, std::memory_order_release);
}

void VideoDecoder::Seek(double time, std::uint64_t serial) {
    {
        std::lock_guard lock(mutex_);
        seekPending_ = true;
        seekTime_ = std::max(time, 0.0);
        serial_ = serial;
        ended_ = false;
        for (Slot& slot : ready_) free_.push_back(std::move(slot.pixels));
        ready_.clear();
    }
    wake_.notify_all();
}

bool VideoDecoder::TakeFrame(double time, std::uint64_t serial, bool first, std::vector<std::uint8_t>& pixels,
                             FrameInfo& info) {
    std::unique_lock lock(mutex_);
    // Stale frames go back first.
    while (!ready_.empty() && ready_.front().serial != serial) {
        free_.push_back(std::move(ready_.front().pixels));
        ready_.pop_front();
    }
    if (ready_.empty() || (!first && ready_.front().info.time > time)) return false;
    while (!first && ready_.size() > 1 && ready_[1].serial == serial && ready_[1].info.time <= time) {
        free_.push_back(std::move(ready_.front().pixels));
        ready_.pop_front();
    }
    Slot& slot = ready_.front();
    pixels.swap(slot.pixels);
    info = slot.info;
    free_.push_back(std::move(slot.pixels));
    ready_.pop_front();
    lock.unlock();
    wake_.notify_all();
    return true;
}

bool VideoDecoder::Ended(std::uint64_t serial) const {
    std::lock_guard lock(mutex_);
    return ended_ && serial_ == serial && !seekPending_ &&
           std::none_of(ready_.begin(), ready_.end(), [serial](const Slot& s) { return s.serial == serial; });
}

void VideoDecoder::Run(std::filesystem::path path, int threads) {
    std::unique_ptr<VideoFile> file;
    try {
        file = std::make_unique<VideoFile>(path, threads);
    } catch (const std::exception& e) {
        Fail(e.what());
        return;
    }
    info_ = file->Info();
    status_.store(Status::Running, std::memory_order_release);

    const int width = info_.width, height = info_.height;
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    FrameReader reader(*file);
    FramePtr frame;
    FramePtr skipped;
    double skippedTime = 0.0;
    bool deliveredSinceSeek = false;
    ScalerPtr scaler;
    std::uint64_t serial = 0;
    double skipBefore = 0.0; // after a seek: frames before the target are decoded, not shown
    double lastTime = -1.0 / info_.frameRate;
    bool first = true;
    for (;;) {
        std::vector<std::uint8_t> buffer;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || seekPending_ || first || (!ended_ && !free_.empty()); });
            if (stopping_) return;
            if (seekPending_ || first) {
                const double target = seekPending_ ? seekTime_ : 0.0;
                seekPending_ = false;
                serial = serial_;
                lock.unlock();
                if (!first || target > 0.0) reader.SeekTo(target);
                skipBefore = target - 0.5 / info_.frameRate;
                lastTime = target - 1.0 / info_.frameRate;
                deliveredSinceSeek = false;
                av_frame_unref(skipped.frame);
                first = false;
                continue;
            }
            buffer = std::move(free_.back());
            free_.pop_back();
        }
        bool got = false;
        FrameInfo decoded;
        const auto convert = [&](AVFrame* picture, double time) {
            decoded.time = time;
            decoded.index = std::llround(time * info_.frameRate);
            buffer.resize(bytes); // once per buffer: they keep their size
            scaler.context = sws_getCachedContext(scaler.context, picture->width, picture->height,
                                                  static_cast<AVPixelFormat>(picture->format), width, height,
                                                  AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
            if (!scaler.context) return false;
            std::uint8_t* planes[1] = {buffer.data()};
            const int strides[1] = {width * 4};
            sws_scale(scaler.context, picture->data, picture->linesize, 0, picture->height, planes, strides);
            return true;
        };
        while (!got && reader.Next(frame.frame)) {
            const std::int64_t stamp = frame.frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame.frame->best_effort_timestamp
                                                                                            : frame.frame->pts;
            const double time = stamp != AV_NOPTS_VALUE ? static_cast<double>(stamp - file->StartTimestamp()) * file->TimeBase()
                                                        : lastTime + 1.0 / info_.frameRate;
            lastTime = time;
            if (time < skipBefore) {
                // Kept: when the seek went past the last frame, that frame is the answer.
                av_frame_unref(skipped.frame);
                av_frame_move_ref(skipped.frame, frame.frame);
                skippedTime = time;
                continue;
            }
            got = convert(frame.frame, time);
            av_frame_unref(frame.frame);
        }
        if (!got && !deliveredSinceSeek && skipped.frame->data[0]) got = convert(skipped.frame, skippedTime);
        if (got) {
            deliveredSinceSeek = true;
            av_frame_unref(skipped.frame);
        }
        std::lock_guard lock(mutex_);
        if (got && serial == serial_ && !seekPending_) {
            ready_.push_back({std::move(buffer), decoded, serial});
        } else {
            free_.push_back(std::move(buffer));
            if (!got && serial == serial_ && !seekPending_) ended_ = true;
        }
    }
}

} // namespace engine::video
