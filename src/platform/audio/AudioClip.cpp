/*
 * Turns an OGG or WAV file into a clip, either with samples in the open device's format or with
 * its length alone. A flag set by the backend chooses between the two inside DecodeClipFile, which
 * the synchronous loads call directly. Asynchronous loads hand out a load object first and
 * complete it later on the main thread. On desktop a single worker thread decodes and posts its
 * result back; under Emscripten the decoding is cut into short slices run from the main-thread
 * queue. Turning device decoding off waits for outstanding decodes, so the device must stay open
 * until that call returns.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fmt/format.h>
#include <fstream>
#include <mutex>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#endif

#include "platform/audio/MixerLibrary.h"
#include "platform/core/MainThread.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace platform::audio {
namespace {

const std::vector<std::string> kClipExtensions = {".ogg", ".wav"};

// Atomic because the worker thread reads it while the backend switches it from another thread.
std::atomic<bool> decodeForDevice{false};
// Consulted by the desktop StartDecode only; the sliced decoding runs on the main thread whatever
// its value.
std::atomic<bool> decodeOnCallingThread{false};

#ifndef __EMSCRIPTEN__
// One thread decodes clips in request order; the results travel back through the main-thread queue.
class DecodeWorker {
 public:
  // Run leaves its loop only when the queue is empty, so jobs still queued at destruction are
  // executed before the join returns.
  ~DecodeWorker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void Post(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
      // The thread starts with the first job, so a program that loads nothing asynchronously never
      // creates it. Testing joinable under the lock keeps two callers from both starting one.
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
  }

  // Must not be called from inside a job: that job still counts in running_, so the wait would
  // never end.
  void WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping with nothing left
      auto job = std::move(jobs_.front());
      jobs_.pop_front();
      // Counted before the lock is released. Otherwise WaitIdle could see an empty queue and
      // return while the job just taken is still decoding.
      ++running_;
      // The job runs unlocked so that Post does not block for the length of a decode.
      lock.unlock();
      job();
      lock.lock();
      --running_;
      if (jobs_.empty() && running_ == 0) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> jobs_;
  int running_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

DecodeWorker& Worker() {
  static DecodeWorker worker;
  return worker;
}
#endif  // __EMSCRIPTEN__

bool ReadFileBytes(const std::filesystem::path& file, std::vector<std::uint8_t>& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Assembles the value byte by byte, which makes it independent of the host's byte order and of
// alignment. The bytes 44 AC 00 00 (hex) give 0xAC44, which is 44100.
std::uint32_t ReadLE32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint64_t ReadLE64(const std::uint8_t* p) {
  return static_cast<std::uint64_t>(ReadLE32(p)) | (static_cast<std::uint64_t>(ReadLE32(p + 4)) << 32);
}

// The size test comes first and guards the reads after it: 27 bytes is the fixed part of an Ogg
// page header, before its segment table. The byte after the capture pattern is the stream
// structure version, which is 0.
bool IsPageStart(const std::vector<std::uint8_t>& b, size_t at) {
  return at + 27 <= b.size() && std::memcmp(&b[at], "OggS", 4) == 0 && b[at + 4] == 0;
}

// Length without decoding, for the silent backend: WAV through SDL's reader, OGG from its pages.
std::shared_ptr<AudioClip> MeasureClip(const std::filesystem::path& file, std::string_view name, std::string& error) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::string(name);
  std::vector<std::uint8_t> bytes;
  if (!ReadFileBytes(file, bytes)) {
    error = "cannot be read";
    return nullptr;
  }
  // The content decides, not the extension: bytes that do not measure as Ogg Vorbis are tried as
  // WAV.
  if (auto ogg = OggVorbisLength(bytes)) {
    clip->length = static_cast<float>(*ogg);
    return clip;
  }
  SDL_AudioSpec wavFormat;
  Uint8* buffer = nullptr;
  Uint32 size = 0;
  // SDL reads straight from `bytes` without copying, so the vector has to outlive this stream. The
  // 1 in the next call makes SDL close the stream itself, also on failure.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &size)) {
    error = fmt::format("is neither Ogg Vorbis nor WAV ({})", SDL_GetError());
    return nullptr;
  }
  SampleFormat format{wavFormat.format, wavFormat.freq, wavFormat.channels};
  // Bytes over bytes per frame gives frames, and frames over rate gives seconds: 352800 bytes of
  // 16-bit stereo at 44100 Hz are 88200 frames, or 2 s. The guard avoids dividing by zero for a
  // format without a size or rate.
  clip->length = format.BytesPerFrame() > 0 && wavFormat.freq > 0
                     ? static_cast<float>(static_cast<double>(size) / format.BytesPerFrame() / wavFormat.freq)
                     : 0.0f;
  SDL_FreeWAV(buffer);
  return clip;
}

std::shared_ptr<AudioClip> DecodeForDevice(const std::filesystem::path& file, std::string_view name, std::string& error) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  const MixerLibrary* mixer = Mixer();
  // Without a mixer library or an open device there is no target format, so the clip gets its
  // length only and keeps an empty sample buffer.
  if (!mixer || !mixer->QuerySpec(&frequency, &format, &channels)) return MeasureClip(file, name, error);
  // SDL_mixer converts to the device format while loading, which is why the queried spec, not the
  // file's own, is stored with the samples below.
  Mix_Chunk* chunk = mixer->LoadWAV_RW(SDL_RWFromFile(file.string().c_str(), "rb"), 1);
  if (!chunk) {
    error = fmt::format("cannot be decoded ({})", Mix_GetError());
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::string(name);
  clip->sampleFormat = {format, frequency, channels};
  // Copied into the clip so that the chunk can be freed at once and the clip's lifetime does not
  // depend on the mixer.
  clip->samples.assign(chunk->abuf, chunk->abuf + chunk->alen);
  mixer->FreeChunk(chunk);
  const int frameBytes = clip->sampleFormat.BytesPerFrame();
  clip->length = frameBytes > 0 ? static_cast<float>(static_cast<double>(clip->samples.size()) / frameBytes / frequency) : 0;
  return clip;
}

// The file name without directory and last extension: "Music/Theme.ogg" gives "Theme".
std::string ClipName(const std::filesystem::path& file) { return file.stem().string(); }

// "Audio/Effects/ChooseItem" -> "ChooseItem".
std::string_view BaseName(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

#ifndef __EMSCRIPTEN__
// `reportAs` is the path a failure is reported under, once per run.
std::shared_ptr<AudioClipLoad> StartDecode(std::filesystem::path file, std::string name, std::string reportAs) {
  auto load = std::make_shared<AudioClipLoad>(name);
  auto decode = [load, file = std::move(file), name = std::move(name), reportAs = std::move(reportAs)] {
    std::string error;
    std::shared_ptr<AudioClip> clip = DecodeClipFile(file, name, error);
    // Completion goes through the main-thread queue even when the decoding ran on the calling
    // thread. The caller therefore gets its load back before it completes, and reporting and
    // callbacks stay on the main thread.
    PostToMainThread([load, clip = std::move(clip), error = std::move(error), name, reportAs] {
      if (!clip) AppResources().ReportFailure(reportAs, fmt::format("Audio: clip \"{}\" {}", reportAs, error));
      load->Complete(clip);
    });
  };
  if (decodeOnCallingThread) {
    decode();
  } else {
    Worker().Post(std::move(decode));
  }
  return load;
}
#else
// A page has no worker thread: an Ogg Vorbis clip is decoded a slice at a time, a few milliseconds
// a frame, so that a long piece of music does not stall the frame that asked for it. Other clips
// (WAV, or the length alone without a device) are quick and done in one step.
constexpr double kDecodeBudgetSeconds = 0.004;

struct MemoryReader {
  std::vector<std::uint8_t> bytes;
  std::size_t at = 0;
};

// Follows fread's contract, as vorbisfile expects: it returns whole items read, and 0 at the end
// of the data.
std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source) {
  auto* reader = static_cast<MemoryReader*>(source);
  std::size_t want = size * count;
  std::size_t left = reader->bytes.size() - reader->at;
  std::size_t n = std::min(want, left);
  std::memcpy(out, reader->bytes.data() + reader->at, n);
  reader->at += n;
  return size ? n / size : 0;
}

// An offset outside the data returns -1 and leaves the position alone; the position just past the
// last byte is allowed. Vorbisfile uses this with TellMemory to treat the stream as seekable.
int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* reader = static_cast<MemoryReader*>(source);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(reader->at)
                                                                : static_cast<ogg_int64_t>(reader->bytes.size());
  ogg_int64_t to = base + offset;
  if (to < 0 || to > static_cast<ogg_int64_t>(reader->bytes.size())) return -1;
  reader->at = static_cast<std::size_t>(to);
  return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->at); }

// One clip's decoding, resumed across frames. Begin runs once on the first Step and opens the
// stream and converter, later Steps feed PCM through, and End collects the result. Vorbisfile
// keeps a pointer to reader_, so the object must stay at one address; it is not copyable and is
// held by unique_ptr.
class SlicedDecode {
 public:
  SlicedDecode(std::shared_ptr<AudioClipLoad> load, std::filesystem::path file, std::string name)
      : load_(std::move(load)), file_(std::move(file)), name_(std::move(name)) {}
  ~SlicedDecode() {
    if (opened_) ov_clear(&vorbis_);
    if (stream_) SDL_FreeAudioStream(stream_);
  }
  SlicedDecode(const SlicedDecode&) = delete;
  SlicedDecode& operator=(const SlicedDecode&) = delete;

  // Decodes until the deadline; true once the load is complete.
  bool Step(std::chrono::steady_clock::time_point deadline) {
    // When Begin returns false it has already completed the load, so true here tells StepDecodes
    // to drop this entry.
    if (!started_ && !Begin()) return true;
    char buffer[16384];
    // The clock is checked between reads, so a step may overrun its deadline by one read of at
    // most 16384 bytes, which is 4096 frames of 16-bit stereo.
    while (std::chrono::steady_clock::now() < deadline) {
      int section = 0;
      // The arguments 0, 2, 1 ask for little-endian, two-byte, signed samples. They must agree
      // with the AUDIO_S16LSB input format given to the converter in Begin.
      long got = ov_read(&vorbis_, buffer, sizeof buffer, 0, 2, 1, &section);
      if (got < 0) return Fail(fmt::format("cannot be decoded (Ogg Vorbis error {})", got));
      if (got == 0) return End();
      if (SDL_AudioStreamPut(stream_, buffer, static_cast<int>(got)) != 0) return Fail(SDL_GetError());
    }
    return false;
  }

 private:
  bool Begin() {
    started_ = true;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    const MixerLibrary* mixer = Mixer();
    // The order matters: the file is read only once a device format is known, and the length check
    // then serves as the test for Ogg Vorbis. Whatever fails here goes through DecodeClipFile in
    // one step.
    if (!decodeForDevice.load() || !mixer || !mixer->QuerySpec(&frequency, &format, &channels) ||
        !ReadFileBytes(file_, reader_.bytes) || !OggVorbisLength(reader_.bytes)) {
      // Quick: the length alone, a WAV, or a file that cannot be read (which says why).
      std::string error;
      std::shared_ptr<AudioClip> clip = DecodeClipFile(file_, name_, error);
      Complete(std::move(clip), error);
      return false;
    }
    // No close callback: the bytes belong to reader_ and are released with this object.
    ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    if (ov_open_callbacks(&reader_, &vorbis_, nullptr, 0, callbacks) != 0) {
      Complete(nullptr, "cannot be decoded (not a readable Ogg Vorbis stream)");
      return false;
    }
    // Set only after a successful open, so that the destructor calls ov_clear only on an
    // initialised stream.
    opened_ = true;
    vorbis_info* info = ov_info(&vorbis_, -1);
    stream_ = SDL_NewAudioStream(AUDIO_S16LSB, static_cast<Uint8>(info->channels), static_cast<int>(info->rate), format,
                                 static_cast<Uint8>(channels), frequency);
    if (!stream_) {
      Complete(nullptr, fmt::format("cannot be converted ({})", SDL_GetError()));
      return false;
    }
    format_ = {format, frequency, channels};
    return true;
  }

  bool End() {
    // The converter may hold back input while resampling; flushing releases that tail, so it has
    // to come before asking how much is available.
    SDL_AudioStreamFlush(stream_);
    auto clip = std::make_shared<AudioClip>();
    clip->name = name_;
    clip->sampleFormat = format_;
    clip->samples.resize(static_cast<std::size_t>(std::max(0, SDL_AudioStreamAvailable(stream_))));
    int got = clip->samples.empty() ? 0 : SDL_AudioStreamGet(stream_, clip->samples.data(), static_cast<int>(clip->samples.size()));
    // Shrinks the buffer to what was really delivered, and to nothing on an error, because the
    // length below is computed from its size.
    clip->samples.resize(static_cast<std::size_t>(std::max(0, got)));
    const int frameBytes = format_.BytesPerFrame();
    clip->length = frameBytes > 0 && format_.frequency > 0
                       ? static_cast<float>(static_cast<double>(clip->samples.size()) / frameBytes / format_.frequency)
                       : 0;
    Complete(std::move(clip), "");
    return true;
  }

  bool Fail(const std::string& error) {
    Complete(nullptr, error);
    return true;
  }

  void Complete(std::shared_ptr<AudioClip> clip, const std::string& error) {
    if (!clip) log::Error(fmt::format("Audio: clip \"{}\" {}", name_, error));
    load_->Complete(std::move(clip));
  }

  std::shared_ptr<AudioClipLoad> load_;
  std::filesystem::path file_;
  std::string name_;
  bool started_ = false;
  MemoryReader reader_;
  OggVorbis_File vorbis_{};
  bool opened_ = false;
  SDL_AudioStream* stream_ = nullptr;
  SampleFormat format_;
};

// The decodes in request order; the first gets the frame's budget, then the next.
std::deque<std::unique_ptr<SlicedDecode>>& Decodes() {
  static std::deque<std::unique_ptr<SlicedDecode>> decodes;
  return decodes;
}

bool stepScheduled = false;

void StepDecodes(double budgetSeconds) {
  // One deadline is shared by the whole loop. If the first decode finishes after 1 ms of a 4 ms
  // budget, the next one gets the remaining 3 ms.
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(budgetSeconds));
  auto& decodes = Decodes();
  while (!decodes.empty()) {
    // Completing a load runs its callbacks, which may start another decode. Appending to a deque
    // leaves references to its elements valid, so `front` survives that.
    std::unique_ptr<SlicedDecode>& front = decodes.front();
    if (!front->Step(deadline)) break;
    decodes.pop_front();
  }
}

// Once a frame, through the main-thread queue, while decodes are left.
void ScheduleStep() {
  // Keeps a single step queued however many clips are requested in a frame, so the budget is not
  // spent several times over.
  if (stepScheduled) return;
  stepScheduled = true;
  PostToMainThread([] {
    // Cleared before stepping so that a load started from a completion callback can queue the next
    // step; the call after it then does nothing.
    stepScheduled = false;
    StepDecodes(kDecodeBudgetSeconds);
    if (!Decodes().empty()) ScheduleStep();
  });
}

// The sliced decode reports its own failures (not yet once per path).
std::shared_ptr<AudioClipLoad> StartDecode(std::filesystem::path file, std::string name, std::string /*reportAs*/) {
  auto load = std::make_shared<AudioClipLoad>(name);
  Decodes().push_back(std::make_unique<SlicedDecode>(load, std::move(file), std::move(name)));
  ScheduleStep();
  return load;
}
#endif  // __EMSCRIPTEN__

}  // namespace

// SDL keeps the bits per sample in the low byte of the format code: 16-bit stereo gives 16 / 8 * 2
// = 4. A default-constructed format gives 0, which callers check before dividing.
int SampleFormat::BytesPerFrame() const { return static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels; }

std::optional<double> OggVorbisLength(const std::vector<std::uint8_t>& b) {
  if (!IsPageStart(b, 0)) return std::nullopt;
  // The first page carries the identification packet alone: type 1, "vorbis", version, channels, rate.
  const size_t segments = b[26];
  const size_t packet = 27 + segments;
  // The 16 bytes are type (1), "vorbis" (6), version (4), channels (1) and rate (4), which puts
  // the rate at offset 12.
  if (packet + 16 > b.size() || b[packet] != 1 || std::memcmp(&b[packet + 1], "vorbis", 6) != 0) return std::nullopt;
  const std::uint32_t rate = ReadLE32(&b[packet + 12]);
  if (rate == 0) return std::nullopt;
  // The last page's granule position counts the stream's samples.
  for (size_t at = b.size() - 27; at > 0; --at) {
    if (!IsPageStart(b, at)) continue;
    // A real page fits in the bytes with its segment table and body; a chance "OggS" in data does not.
    const size_t tableEnd = at + 27 + b[at + 26];
    if (tableEnd > b.size()) continue;
    size_t body = 0;
    // The segment table lists the size of each piece of the body; their sum is the body's size.
    for (size_t s = at + 27; s < tableEnd; ++s) body += b[s];
    if (tableEnd + body > b.size()) continue;
    const std::uint64_t granule = ReadLE64(&b[at + 6]);
    if (granule == ~std::uint64_t{0}) continue;  // a page on which no packet ends
    // For example, a granule position of 132300 at 44100 Hz is 3 s.
    return static_cast<double>(granule) / rate;
  }
  return std::nullopt;
}

std::shared_ptr<AudioClip> DecodeClipFile(const std::filesystem::path& file, std::string_view name, std::string& error) {
  if (decodeForDevice.load()) return DecodeForDevice(file, name, error);
  return MeasureClip(file, name, error);
}

void SetDecodeForDevice(bool enabled) {
  // Stored before waiting, so that a decode starting from now on already takes the length-only
  // path while earlier ones finish with the device still open.
  decodeForDevice.store(enabled);
  if (!enabled) WaitForClipDecoding();
}

std::shared_ptr<const AudioClip> LoadClip(std::string_view resourcePath) {
  Resources& resources = AppResources();
  // The loaders go with the resources object, which tests may replace; registering is cheap.
  resources.RegisterLoader<AudioClip>(kClipExtensions, [](const std::filesystem::path& file, std::string_view path) {
    std::string error;
    auto clip = DecodeClipFile(file, BaseName(path), error);
    if (!clip) AppResources().ReportFailure(path, fmt::format("Audio: clip \"{}\" {}", path, error));
    return clip;
  });
  return resources.Load<AudioClip>(resourcePath);
}

// Bypasses the resource cache: each call reads and decodes the file again and returns a separate
// clip.
std::shared_ptr<const AudioClip> LoadClipFile(const std::filesystem::path& file) {
  std::string error;
  auto clip = DecodeClipFile(file, ClipName(file), error);
  if (!clip) log::Error(fmt::format("Audio: clip file {} {}", file.string(), error));
  return clip;
}

void AudioClipLoad::OnCompleted(std::function<void(std::shared_ptr<const AudioClip>)> callback) {
  if (!callback) return;
  // Runs before returning to the caller, so code after OnCompleted cannot assume that the callback
  // is still to come.
  if (done_) return callback(clip_);
  callbacks_.push_back(std::move(callback));
}

void AudioClipLoad::Complete(std::shared_ptr<const AudioClip> clip) {
  clip_ = std::move(clip);
  done_ = true;
  // The list is moved out before the calls. A callback may then call OnCompleted on this same
  // load, which runs at once because done_ is already set, without disturbing the loop. What the
  // callbacks captured is released when this returns.
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (auto& callback : callbacks) callback(clip_);
}

// Uses the resources only to find the file, not their cache, so two requests for one path decode
// twice and yield two clips.
std::shared_ptr<AudioClipLoad> LoadClipAsync(std::string_view resourcePath) {
  // Resolving is quick and safe here; only the decoding goes to the worker.
  auto file = AppResources().Resolve(resourcePath, kClipExtensions);
  if (!file) {
    auto load = std::make_shared<AudioClipLoad>(std::string(resourcePath));
    std::string path(resourcePath);
    // A missing clip completes like any other, from the next drain, so callers see one behaviour.
    PostToMainThread([load, path] {
      AppResources().ReportFailure(path, fmt::format("Audio: no clip at \"{}\" (.ogg or .wav)", path));
      load->Complete(nullptr);
    });
    return load;
  }
  return StartDecode(*file, std::string(BaseName(resourcePath)), std::string(resourcePath));
}

void SetDecodeOnCallingThread(bool on) { decodeOnCallingThread = on; }

std::shared_ptr<AudioClipLoad> LoadClipFileAsync(const std::filesystem::path& file) {
  return StartDecode(file, ClipName(file), file.string());
}

#ifndef __EMSCRIPTEN__
// When this returns the decoding is over, but the loads themselves complete only when the
// main-thread queue is next drained.
void WaitForClipDecoding() { Worker().WaitIdle(); }
#else
// Finishes every decode now.
void WaitForClipDecoding() {
  while (!Decodes().empty()) StepDecodes(3600);
}
#endif

}  // namespace platform::audio
