#include "platform/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fmt/format.h>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/core/MainThread.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace platform::audio {
namespace {

const std::vector<std::string> kClipExtensions = {".ogg", ".wav"};

std::atomic<bool> decodeForDevice{false};

// One thread decodes clips in request order; the results travel back through the main-thread queue.
class DecodeWorker {
 public:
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
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
  }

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
      ++running_;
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

bool ReadFileBytes(const std::filesystem::path& file, std::vector<std::uint8_t>& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

std::uint32_t ReadLE32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint64_t ReadLE64(const std::uint8_t* p) {
  return static_cast<std::uint64_t>(ReadLE32(p)) | (static_cast<std::uint64_t>(ReadLE32(p + 4)) << 32);
}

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
  if (auto ogg = OggVorbisLength(bytes)) {
    clip->length = static_cast<float>(*ogg);
    return clip;
  }
  SDL_AudioSpec wavFormat;
  Uint8* buffer = nullptr;
  Uint32 size = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &size)) {
    error = fmt::format("is neither Ogg Vorbis nor WAV ({})", SDL_GetError());
    return nullptr;
  }
  SampleFormat format{wavFormat.format, wavFormat.freq, wavFormat.channels};
  clip->length = format.BytesPerFrame() > 0 && wavFormat.freq > 0
                     ? static_cast<float>(static_cast<double>(size) / format.BytesPerFrame() / wavFormat.freq)
                     : 0.0f;
  SDL_FreeWAV(buffer);
  return clip;
}

std::shared_ptr<AudioClip> DecodeForDevice(const std::filesystem::path& file, std::string_view name, std::string& error) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&frequency, &format, &channels)) return MeasureClip(file, name, error);
  Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
  if (!chunk) {
    error = fmt::format("cannot be decoded ({})", Mix_GetError());
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::string(name);
  clip->sampleFormat = {format, frequency, channels};
  clip->samples.assign(chunk->abuf, chunk->abuf + chunk->alen);
  Mix_FreeChunk(chunk);
  const int frameBytes = clip->sampleFormat.BytesPerFrame();
  clip->length = frameBytes > 0 ? static_cast<float>(static_cast<double>(clip->samples.size()) / frameBytes / frequency) : 0;
  return clip;
}

std::string ClipName(const std::filesystem::path& file) { return file.stem().string(); }

// "Audio/Effects/ChooseItem" -> "ChooseItem".
std::string_view BaseName(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// `reportAs` is the path a failure is reported under, once per run.
std::shared_ptr<AudioClipLoad> StartDecode(std::filesystem::path file, std::string name, std::string reportAs) {
  auto load = std::make_shared<AudioClipLoad>(name);
  Worker().Post([load, file = std::move(file), name = std::move(name), reportAs = std::move(reportAs)] {
    std::string error;
    std::shared_ptr<AudioClip> clip = DecodeClipFile(file, name, error);
    PostToMainThread([load, clip = std::move(clip), error = std::move(error), name, reportAs] {
      if (!clip) AppResources().ReportFailure(reportAs, fmt::format("Audio: clip \"{}\" {}", reportAs, error));
      load->Complete(clip);
    });
  });
  return load;
}

}  // namespace

int SampleFormat::BytesPerFrame() const { return static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels; }

std::optional<double> OggVorbisLength(const std::vector<std::uint8_t>& b) {
  if (!IsPageStart(b, 0)) return std::nullopt;
  // The first page carries the identification packet alone: type 1, "vorbis", version, channels, rate.
  const size_t segments = b[26];
  const size_t packet = 27 + segments;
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
    for (size_t s = at + 27; s < tableEnd; ++s) body += b[s];
    if (tableEnd + body > b.size()) continue;
    const std::uint64_t granule = ReadLE64(&b[at + 6]);
    if (granule == ~std::uint64_t{0}) continue;  // a page on which no packet ends
    return static_cast<double>(granule) / rate;
  }
  return std::nullopt;
}

std::shared_ptr<AudioClip> DecodeClipFile(const std::filesystem::path& file, std::string_view name, std::string& error) {
  if (decodeForDevice.load()) return DecodeForDevice(file, name, error);
  return MeasureClip(file, name, error);
}

void SetDecodeForDevice(bool enabled) {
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

std::shared_ptr<const AudioClip> LoadClipFile(const std::filesystem::path& file) {
  std::string error;
  auto clip = DecodeClipFile(file, ClipName(file), error);
  if (!clip) log::Error(fmt::format("Audio: clip file {} {}", file.string(), error));
  return clip;
}

void AudioClipLoad::OnCompleted(std::function<void(std::shared_ptr<const AudioClip>)> callback) {
  if (!callback) return;
  if (done_) return callback(clip_);
  callbacks_.push_back(std::move(callback));
}

void AudioClipLoad::Complete(std::shared_ptr<const AudioClip> clip) {
  clip_ = std::move(clip);
  done_ = true;
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (auto& callback : callbacks) callback(clip_);
}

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

std::shared_ptr<AudioClipLoad> LoadClipFileAsync(const std::filesystem::path& file) {
  return StartDecode(file, ClipName(file), file.string());
}

void WaitForClipDecoding() { Worker().WaitIdle(); }

}  // namespace platform::audio
