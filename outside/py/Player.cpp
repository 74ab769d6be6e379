#include "Player.h"

#include "AudioOut.h"
#include "AvInput.h"
#include "Deinterlacer.h"
#include "PictureGeometry.h"
#include "QuotedArgs.h"
#include "RgbScaler.h"
#include "StreamLengths.h"
#include "StreamWalk.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Decoded frames held ahead of their time, and sound buffered ahead. The
// packets read on the way wait in their stream's queue: however far the file
// stores the sound behind the picture, both are read ahead by time.
const size_t kVideoAhead = 4;
const double kAudioAhead = 0.5;
// Packets queued beyond this stop the reading (a stream that ended early
// would otherwise have the whole file read for it).
const size_t kMaxQueuedBytes = 64u << 20;
// A frame this late is skipped when a later one is already waiting.
const double kLateDrop = 0.1;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

// One run of Play: the opened file, its decoders and the playback clock.
class Player::Session {
public:
    explicit Session(Player& owner) : p_(owner)
    {
        std::lock_guard<std::mutex> lock(owner.stateMutex_);
        positionCb_ = owner.positionCb_;
        positionCtx_ = owner.positionCtx_;
        frameCb_ = owner.frameCb_;
        frameCtx_ = owner.frameCtx_;
    }
    ~Session();
    int Run(const std::string& path);

private:
    bool OpenAudio();
    // A fresh resampler from the decoder's format to the device's.
    bool ResetResampler();
    // One step of reading ahead for the streams that want more: a queued
    // packet decoded, a decoder drained at the end, or a packet read; false
    // when none of that can be done now. Sound packets read on the way are
    // queued unless `keepSound` is false (a seek while paused drops them).
    bool Step(bool wantVideo, bool wantSound, bool keepSound = true);
    void ReadPacket(bool withSound);
    // A clock that jumps in a file whose format allows it (recordings
    // joined, a chained Ogg file starting over): the packet is moved back
    // onto the clock of those before it, as ffmpeg does when it converts.
    void MendClock(AVPacket* pkt);
    // Decodes the stream's next queued packet, or drains its decoder once
    // the file has ended; false when it has nothing left to give.
    bool Feed(std::deque<AVPacket*>& queue, bool& drained, const AVCodecContext* decoder,
              void (Session::*decode)(const AVPacket*));
    bool Exhausted() const;
    void ClearPackets();
    void DecodeVideo(const AVPacket* pkt);
    // A decoded picture, its pts in microseconds, to the queue or the skip.
    void Queue(AVFrame* f);
    // The deinterlacer's pictures that are ready, to Queue.
    void QueueDeinterlaced();
    void DecodeAudio(const AVPacket* pkt);
    void Rewind(double seconds);
    void SeekTo(double seconds);
    void ShowPausedAt(int seconds);
    bool Primed();
    void Prime();
    void Show(const AVFrame* f);
    // Hands the picture to the frame callback at the size drawn now.
    void Render(const AVFrame* f);
    // The picture shown last again, when the size drawn changed.
    void RedrawIfResized();
    void ShowFront();
    bool ShowDueFrame();
    double Now();
    void SetClock(double seconds);
    double SoundAhead();
    void ReportPosition(bool force);
    void Pause();

    Player& p_;
    ZRPyPositionCallback positionCb_ = nullptr;
    void* positionCtx_ = nullptr;
    ZRPyFrameCallback frameCb_ = nullptr;
    void* frameCtx_ = nullptr;
    AvInput in_;
    AVCodecContext* video_ = nullptr;
    AVCodecContext* audio_ = nullptr;
    int vs_ = -1, as_ = -1;
    double start_ = 0;  // the file's start time, seconds
    int duration_ = 0;
    RgbScaler rgb_;
    PictureGeometry geometry_;
    Deinterlacer deinterlacer_;
    bool interlaced_ = false;  // pictures go through the deinterlacer (PictureGeometry::FieldOrder)
    AVFrame* shown_ = av_frame_alloc();  // the picture shown last
    uint64_t shownSize_ = 0;             // the size it was drawn at (Player::drawSize_)
    std::deque<AVPacket*> videoPackets_, audioPackets_;
    size_t queuedBytes_ = 0;
    bool videoDrained_ = false, audioDrained_ = false;  // flushed at the end
    SwrContext* swr_ = nullptr;
    std::vector<int16_t> pcm_;
    AudioOut sound_;
    std::deque<AVFrame*> frames_;
    AVPacket* pkt_ = av_packet_alloc();
    AVFrame* scratch_ = av_frame_alloc();
    AVFrame* lastSkipped_ = av_frame_alloc();  // the latest frame dropped before skipBefore_
    bool eof_ = false;
    double skipBefore_ = -1;  // frames before this time are decoded and dropped
    double audioNext_ = 0;    // time of the next sound sample when pts is missing
    double videoNext_ = 0;    // time of the next frame when pts is missing
    double resumeAt_ = -1;    // a seek while paused showed this time: play on from it
    bool primed_ = false;     // until the first picture is shown the clock holds at heldAt_
    double heldAt_ = 0;
    Clock::time_point wallBase_ = Clock::now();
    int lastPosition_ = -1;
    // MendClock's: the seconds added to the file's times since a jump, the
    // last packet's time and each stream's latest, on the mended clock.
    double clockShift_ = 0;
    double clockLast_ = -1e300;
    std::vector<double> clockOf_;
};

Player::Session::~Session()
{
    for (AVFrame* f : frames_)
        av_frame_free(&f);
    ClearPackets();
    av_frame_free(&shown_);
    if (video_)
        avcodec_free_context(&video_);
    if (audio_)
        avcodec_free_context(&audio_);
    swr_free(&swr_);
    av_packet_free(&pkt_);
    av_frame_free(&scratch_);
    av_frame_free(&lastSkipped_);
}

bool Player::Session::OpenAudio()
{
    return audio_ && sound_.Open(audio_->sample_rate, audio_->ch_layout.nb_channels) &&
           ResetResampler();
}

bool Player::Session::ResetResampler()
{
    // Zeroed: av_channel_layout_copy first frees what its target holds.
    AVChannelLayout in = {}, out = {};
    if (audio_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || !av_channel_layout_check(&audio_->ch_layout))
        av_channel_layout_default(&in, audio_->ch_layout.nb_channels);
    else
        av_channel_layout_copy(&in, &audio_->ch_layout);
    av_channel_layout_default(&out, sound_.Channels());
    swr_free(&swr_);
    int rc = swr_alloc_set_opts2(&swr_, &out, AV_SAMPLE_FMT_S16, sound_.Rate(), &in,
                                 audio_->sample_fmt, audio_->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    return rc >= 0 && swr_init(swr_) >= 0;
}

double Player::Session::Now()
{
    // While sound flows its device sets the time; otherwise the wall clock
    // carries on from where the sound left it.
    if (!primed_)
        return heldAt_;
    if (sound_.IsOpen() && sound_.Buffered() > 0) {
        double t = sound_.Clock();
        SetClock(t);
        return t;
    }
    return Seconds(Clock::now() - wallBase_);
}

void Player::Session::SetClock(double seconds)
{
    wallBase_ = Clock::now() - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

double Player::Session::SoundAhead()
{
    // Without a device the sound is decoded, dropped and paced by the clock.
    if (sound_.IsOpen() && swr_)
        return sound_.Buffered();
    return std::max(0.0, audioNext_ - Now());
}

void Player::Session::ReportPosition(bool force)
{
    int pos = int(std::floor(Now() + 1e-6));
    pos = std::max(0, duration_ > 0 ? std::min(pos, duration_) : pos);
    // While playing the position only moves on: after the sound ran dry the
    // device's clock may lag the wall clock that stood in for it. Starts,
    // seeks and pauses report where they are.
    if (pos <= lastPosition_ && !force)
        return;
    lastPosition_ = pos;
    if (positionCb_)
        positionCb_(&p_, 1, pos, duration_, 0, positionCtx_);
}

void Player::Session::DecodeVideo(const AVPacket* pkt)
{
    if (avcodec_send_packet(video_, pkt) < 0 && pkt)
        return;
    AVStream* s = in_.get()->streams[vs_];
    while (avcodec_receive_frame(video_, scratch_) >= 0) {
        int64_t ts = scratch_->best_effort_timestamp;
        double t = ts == AV_NOPTS_VALUE ? videoNext_ : ts * av_q2d(s->time_base) - start_;
        AVRational rate = s->avg_frame_rate.num > 0 ? s->avg_frame_rate : AVRational{25, 1};
        videoNext_ = t + av_q2d(av_inv_q(rate));
        // From here on pts holds the frame's time in microseconds.
        scratch_->pts = int64_t(std::llround(t * 1e6));
        if (interlaced_ && deinterlacer_.Push(scratch_)) {
            av_frame_unref(scratch_);
            QueueDeinterlaced();
            continue;
        }
        AVFrame* f = av_frame_clone(scratch_);
        av_frame_unref(scratch_);
        if (f)
            Queue(f);
    }
    if (!pkt && interlaced_ && deinterlacer_.Push(nullptr))
        QueueDeinterlaced();
}

void Player::Session::QueueDeinterlaced()
{
    // The filter's pictures carry its own time base: back to microseconds.
    const AVRational filtered = deinterlacer_.TimeBase();
    while (AVFrame* f = deinterlacer_.Take()) {
        if (f->pts != AV_NOPTS_VALUE)
            f->pts = av_rescale_q(f->pts, filtered, Deinterlacer::kTimeBaseIn);
        Queue(f);
    }
}

void Player::Session::Queue(AVFrame* f)
{
    const double t = double(f->pts) / 1e6;
    if (skipBefore_ >= 0 && t < skipBefore_ - 0.02) {
        av_frame_unref(lastSkipped_);
        av_frame_move_ref(lastSkipped_, f);
        av_frame_free(&f);
        return;
    }
    frames_.push_back(f);
}

void Player::Session::DecodeAudio(const AVPacket* pkt)
{
    if (avcodec_send_packet(audio_, pkt) < 0 && pkt)
        return;
    AVStream* s = in_.get()->streams[as_];
    while (avcodec_receive_frame(audio_, scratch_) >= 0) {
        int64_t ts = scratch_->best_effort_timestamp;
        double t = ts == AV_NOPTS_VALUE ? audioNext_ : ts * av_q2d(s->time_base) - start_;
        double length = scratch_->sample_rate > 0 ? double(scratch_->nb_samples) / scratch_->sample_rate : 0;
        audioNext_ = t + length;
        if (swr_ && !(skipBefore_ >= 0 && t + length < skipBefore_)) {
            int room = swr_get_out_samples(swr_, scratch_->nb_samples);
            pcm_.resize(size_t(std::max(room, 0)) * size_t(sound_.Channels()) + 16);
            uint8_t* out = reinterpret_cast<uint8_t*>(pcm_.data());
            int n = swr_convert(swr_, &out, room, const_cast<const uint8_t**>(scratch_->extended_data),
                                scratch_->nb_samples);
            if (n > 0) {
                sound_.PadTo(t, Now());
                sound_.Push(pcm_.data(), n, std::max(0.0, t));
            }
        }
        av_frame_unref(scratch_);
    }
}

void Player::Session::MendClock(AVPacket* pkt)
{
    const AVFormatContext* fmt = in_.get();
    const unsigned i = unsigned(pkt->stream_index);
    const int64_t ts = pkt->dts != AV_NOPTS_VALUE ? pkt->dts : pkt->pts;
    if (!(fmt->iformat->flags & AVFMT_TS_DISCONT) || i >= fmt->nb_streams || ts == AV_NOPTS_VALUE)
        return;
    const AVRational tb = fmt->streams[i]->time_base;
    if (clockOf_.size() < fmt->nb_streams)
        clockOf_.resize(fmt->nb_streams, -1e300);
    double t = double(ts) * av_q2d(tb) + clockShift_;
    const double delta = t - clockLast_;
    if (clockLast_ > -1e300 && (std::fabs(delta) > StreamWalk::kJumpSeconds ||
                                t + StreamWalk::kBackSeconds < clockOf_[i])) {
        clockShift_ -= delta;
        t -= delta;
    }
    if (clockShift_ != 0) {
        const int64_t shift = av_rescale_q(std::llround(clockShift_ * AV_TIME_BASE), AV_TIME_BASE_Q, tb);
        if (pkt->pts != AV_NOPTS_VALUE)
            pkt->pts += shift;
        if (pkt->dts != AV_NOPTS_VALUE)
            pkt->dts += shift;
    }
    clockLast_ = t;
    clockOf_[i] = std::max(clockOf_[i], t);
}

void Player::Session::ReadPacket(bool withSound)
{
    if (av_read_frame(in_.get(), pkt_) < 0) {
        eof_ = true;
        return;
    }
    MendClock(pkt_);
    std::deque<AVPacket*>* queue = pkt_->stream_index == vs_ && video_ ? &videoPackets_
                                   : pkt_->stream_index == as_ && audio_ && withSound ? &audioPackets_
                                                                                        : nullptr;
    AVPacket* kept = queue ? av_packet_alloc() : nullptr;
    if (kept) {
        av_packet_move_ref(kept, pkt_);
        queuedBytes_ += size_t(std::max(kept->size, 0));
        queue->push_back(kept);
    }
    av_packet_unref(pkt_);
}

bool Player::Session::Feed(std::deque<AVPacket*>& queue, bool& drained, const AVCodecContext* decoder,
                           void (Session::*decode)(const AVPacket*))
{
    if (!queue.empty()) {
        AVPacket* p = queue.front();
        queue.pop_front();
        queuedBytes_ -= size_t(std::max(p->size, 0));
        (this->*decode)(p);
        av_packet_free(&p);
        return true;
    }
    if (!eof_ || drained || !decoder)
        return false;
    drained = true;
    (this->*decode)(nullptr);
    return true;
}

bool Player::Session::Step(bool wantVideo, bool wantSound, bool keepSound)
{
    if (wantVideo && Feed(videoPackets_, videoDrained_, video_, &Session::DecodeVideo))
        return true;
    if (wantSound && Feed(audioPackets_, audioDrained_, audio_, &Session::DecodeAudio))
        return true;
    if (eof_ || queuedBytes_ > kMaxQueuedBytes || !(wantVideo || wantSound))
        return false;
    ReadPacket(keepSound);
    return true;
}

bool Player::Session::Exhausted() const
{
    return eof_ && videoPackets_.empty() && audioPackets_.empty() && (!video_ || videoDrained_) &&
           (!audio_ || audioDrained_);
}

void Player::Session::ClearPackets()
{
    for (auto* queue : {&videoPackets_, &audioPackets_}) {
        for (AVPacket* p : *queue)
            av_packet_free(&p);
        queue->clear();
    }
    queuedBytes_ = 0;
}

void Player::Session::Rewind(double seconds)
{
    if (duration_ > 0)
        seconds = std::min(seconds, double(duration_));
    seconds = std::max(seconds, 0.0);
    int64_t target = std::llround((seconds + start_) * AV_TIME_BASE);
    av_seek_frame(in_.get(), -1, target, AVSEEK_FLAG_BACKWARD);
    // A seek lands on the file's own times.
    clockShift_ = 0;
    clockLast_ = -1e300;
    clockOf_.clear();
    if (video_)
        avcodec_flush_buffers(video_);
    if (audio_)
        avcodec_flush_buffers(audio_);
    if (swr_)
        ResetResampler();  // drops what the resampler holds
    for (AVFrame* f : frames_)
        av_frame_free(&f);
    frames_.clear();
    ClearPackets();
    deinterlacer_.Reset();
    av_frame_unref(lastSkipped_);
    sound_.Clear(seconds);
    audioNext_ = videoNext_ = seconds;
    skipBefore_ = seconds;
    eof_ = videoDrained_ = audioDrained_ = false;
    resumeAt_ = -1;
    primed_ = false;
    heldAt_ = seconds;
}

void Player::Session::SeekTo(double seconds)
{
    Rewind(seconds);
    ReportPosition(true);
}

void Player::Session::ShowPausedAt(int seconds)
{
    // Only the pictures are decoded: the sound starts afresh on resume.
    Rewind(seconds);
    while (frames_.empty() && !p_.stop_ && p_.seekTo_ < 0 && Step(true, false, false)) {
    }
    if (p_.stop_ || p_.seekTo_ >= 0)
        return;
    // Past the last picture the last one stands for the target.
    const AVFrame* f = !frames_.empty() ? frames_.front() : lastSkipped_->buf[0] ? lastSkipped_ : nullptr;
    if (!f) {
        ReportPosition(true);
        return;
    }
    const double t = double(f->pts) / 1e6;
    heldAt_ = t;
    sound_.Clear(t);
    ReportPosition(true);
    Show(f);
    resumeAt_ = t;
    skipBefore_ = -1;
    for (AVFrame* g : frames_)
        av_frame_free(&g);
    frames_.clear();
    av_frame_unref(lastSkipped_);
}

bool Player::Session::Primed()
{
    // As many pictures as playing keeps ahead, or fewer when the sound is
    // ahead enough already.
    if (frames_.empty())
        return !video_ && SoundAhead() >= kAudioAhead;
    return frames_.size() >= kVideoAhead || (audio_ && SoundAhead() >= kAudioAhead);
}

void Player::Session::Prime()
{
    // Opening the decoders and filling their threads takes a while: the clock
    // and the sound wait, so that the first pictures are not late already.
    sound_.Pause(true);
    while (!Primed() && !p_.stop_ && p_.seekTo_ < 0 &&
           Step(video_ && frames_.size() < kVideoAhead, audio_ && SoundAhead() < kAudioAhead)) {
    }
    if (p_.stop_ || p_.seekTo_ >= 0)
        return;
    if (!frames_.empty()) {
        heldAt_ = double(frames_.front()->pts) / 1e6;
        ShowFront();
    }
    SetClock(heldAt_);
    primed_ = true;
    if (!p_.paused_)
        sound_.Pause(false);
}

void Player::Session::Show(const AVFrame* f)
{
    // The position goes first: whoever shows the picture knows its time.
    ReportPosition(false);
    Render(f);
    if (f != shown_) {
        av_frame_unref(shown_);
        av_frame_ref(shown_, f);
    }
}

void Player::Session::Render(const AVFrame* f)
{
    shownSize_ = p_.drawSize_;
    const int width = int(shownSize_ >> 32), height = int(shownSize_ & 0xffffffffu);
    if (rgb_.Convert(f, geometry_, width, height) && frameCb_)
        frameCb_(const_cast<unsigned char*>(rgb_.Pixels()), rgb_.RowBytes(), rgb_.Width(),
                 rgb_.Height(), frameCtx_);
}

void Player::Session::RedrawIfResized()
{
    if (shown_ && shown_->buf[0] && p_.drawSize_ != shownSize_)
        Render(shown_);
}

bool Player::Session::ShowDueFrame()
{
    while (!frames_.empty()) {
        AVFrame* f = frames_.front();
        double t = double(f->pts) / 1e6;
        double now = Now();
        if (t > now)
            return false;
        if (t < now - kLateDrop && frames_.size() > 1) {
            frames_.pop_front();
            av_frame_free(&f);
            continue;
        }
        ShowFront();
        return true;
    }
    return false;
}

void Player::Session::ShowFront()
{
    AVFrame* f = frames_.front();
    skipBefore_ = -1;
    Show(f);
    frames_.pop_front();
    av_frame_free(&f);
}

void Player::Session::Pause()
{
    Clock::time_point began = Clock::now();
    sound_.Pause(true);
    while (p_.paused_ && !p_.stop_ && p_.seekTo_ < 0) {
        RedrawIfResized();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A seek while paused keeps the sound held, as does a clock not yet started.
    if (!p_.paused_ && primed_)
        sound_.Pause(false);
    wallBase_ += Clock::now() - began;
}

int Player::Session::Run(const std::string& path)
{
    if (path.empty() || !in_.Open(path) || !pkt_ || !scratch_)
        return ZR_PY_FAILED;
    AVFormatContext* fmt = in_.get();
    vs_ = in_.VideoStream();
    as_ = in_.AudioStream();
    video_ = in_.OpenDecoder(vs_, 0);
    audio_ = in_.OpenDecoder(as_, 1);
    if (!video_ && !audio_)
        return ZR_PY_FAILED;
    if (video_)
        geometry_ = PictureGeometry::Of(fmt->streams[vs_]);
    start_ = StreamLengths::FileStart(fmt);
    // The file as the conversion reads it, through an input of its own
    // (reading moves a demuxer's position, and seeking back to the start
    // does not always reach its first key picture): its field order, which
    // the conversion deinterlaces by as well, and the length the file list
    // shows, what it holds whatever its header states.
    AvInput look;
    if (look.Open(path)) {
        if (video_)
            interlaced_ = PictureGeometry::Interlaced(PictureGeometry::FieldOrder(look, vs_));
        const double length = StreamLengths::Of(look.get()).length;
        if (length > 0 && length < INT32_MAX)
            duration_ = int(std::llround(length));
    }
    if (!OpenAudio())
        swr_free(&swr_);  // play the pictures on the wall clock
    sound_.SetVolume(p_.volume_);
    ReportPosition(true);

    while (!p_.stop_) {
        int seek = p_.seekTo_.exchange(-1);
        if (seek >= 0) {
            if (p_.paused_ && video_)
                ShowPausedAt(seek);
            else
                SeekTo(seek);
            continue;
        }
        if (p_.paused_) {
            Pause();
            continue;
        }
        if (resumeAt_ >= 0) {
            SeekTo(resumeAt_);
            continue;
        }
        if (!primed_) {
            Prime();
            continue;
        }
        sound_.SetVolume(p_.volume_);
        RedrawIfResized();
        // A picture that is due goes first: reading for a sound that cannot
        // get ahead must not starve the pictures.
        if (ShowDueFrame()) {
            ReportPosition(false);
            continue;
        }
        if (Step(video_ && frames_.size() < kVideoAhead, audio_ && SoundAhead() < kAudioAhead))
            continue;
        if (Exhausted() && frames_.empty() && (!audio_ || SoundAhead() <= 0))
            break;
        ReportPosition(false);
        double wait = 0.01;
        if (!frames_.empty())
            wait = std::min(wait, std::max(0.0, double(frames_.front()->pts) / 1e6 - Now()));
        std::this_thread::sleep_for(std::chrono::duration<double>(std::max(wait, 0.001)));
    }
    if (p_.stop_) {
        p_.LoopEnded();
        return ZR_PY_STOPPED;
    }
    // The end of the file is its whole length.
    if (duration_ > 0 && lastPosition_ != duration_ && positionCb_)
        positionCb_(&p_, 1, duration_, duration_, 0, positionCtx_);
    p_.LoopEnded();
    return ZR_PY_ENDED;
}

Player::~Player()
{
    Stop();
    std::lock_guard<std::mutex> play(playMutex_);
}

std::string Player::PathFromArguments(const std::string& arguments)
{
    std::vector<QuotedArg> parts = QuotedArgs::Split(arguments);
    for (size_t i = 0; i + 1 < parts.size(); ++i)
        if (!parts[i].quoted && parts[i].text == "-file")
            return parts[i + 1].text;
    return "";
}

void Player::Reset()
{
    stop_ = false;
    paused_ = false;
    seekTo_ = -1;
}

int Player::Play(const char* arguments)
{
    std::lock_guard<std::mutex> play(playMutex_);
    {
        std::lock_guard<std::mutex> lock(stateMutex_);
        if (stop_)
            return ZR_PY_STOPPED;
        playing_ = true;
        playThread_ = std::this_thread::get_id();
    }
    int result;
    {
        Session session(*this);
        result = session.Run(arguments ? PathFromArguments(arguments) : std::string());
    }
    // SDL keeps per-thread state (its error text) for threads it did not
    // start and frees it only when asked, on the thread itself.
    SDL_TLSCleanup();
    LoopEnded();
    return result;
}

void Player::LoopEnded()
{
    std::lock_guard<std::mutex> lock(stateMutex_);
    playing_ = false;
    ended_.notify_all();
}

void Player::Stop()
{
    std::unique_lock<std::mutex> lock(stateMutex_);
    stop_ = true;
    if (playing_ && playThread_ != std::this_thread::get_id())
        ended_.wait_for(lock, std::chrono::seconds(1), [this] { return !playing_; });
}

void Player::TogglePause()
{
    paused_ = !paused_;
}

void Player::Seek(int seconds)
{
    seekTo_ = seconds < 0 ? 0 : seconds;
}

void Player::SetVolume(int value, int maximum)
{
    volume_ = maximum > 0 ? float(std::clamp(value, 0, maximum)) / float(maximum) : 0.0f;
}

void Player::SetDrawSize(int width, int height)
{
    drawSize_ = width > 0 && height > 0 ? uint64_t(uint32_t(width)) << 32 | uint32_t(height) : 0;
}

void Player::SetPositionCallback(ZRPyPositionCallback callback, void* context)
{
    std::lock_guard<std::mutex> lock(stateMutex_);
    positionCb_ = callback;
    positionCtx_ = context;
}

void Player::SetFrameCallback(ZRPyFrameCallback callback, void* context)
{
    std::lock_guard<std::mutex> lock(stateMutex_);
    frameCb_ = callback;
    frameCtx_ = context;
}
