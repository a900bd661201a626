#include "platform/net/Http.h"
#include "platform/net/HttpTransfer.h"

// The web build speaks through the browser's fetch instead (HttpFetch.cpp).
#ifndef __EMSCRIPTEN__

#include <algorithm>
#include <cctype>
#include <atomic>
#include <fmt/format.h>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/MainThread.h"
#include "platform/net/CurlLibrary.h"

namespace platform::net {

namespace {

// The worker's side of one transfer.
struct Job {
  std::string url;
  HttpGetOptions options;
  std::weak_ptr<detail::Transfer> owner;
  std::shared_ptr<std::atomic<bool>> cancelled;
  CURL* easy = nullptr;
  std::string body;
  bool bodyTooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* userData) {
  auto* job = static_cast<Job*>(userData);
  std::size_t bytes = size * count;
  if (job->body.size() + bytes > job->options.maxBodyBytes) {
    job->bodyTooLarge = true;
    return 0;  // makes libcurl end the transfer
  }
  job->body.append(data, bytes);
  return bytes;
}

bool StartsWithHttps(const std::string& url) {
  if (url.size() < 8) return false;
  std::string scheme = url.substr(0, 8);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme == "https://";
}

void Configure(Job& job) {
  CURL* easy = job.easy;
  long timeoutMs = std::max(1L, static_cast<long>(job.options.timeoutSeconds * 1000.0));
  Curl()->easy_setopt(easy, CURLOPT_URL, job.url.c_str());
  Curl()->easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  Curl()->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  Curl()->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, StartsWithHttps(job.url) ? "https" : "http,https");
  Curl()->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  Curl()->easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(job.options.maxRedirects));
  Curl()->easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
  Curl()->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  Curl()->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  Curl()->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  Curl()->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!job.options.caBundleFile.empty()) Curl()->easy_setopt(easy, CURLOPT_CAINFO, job.options.caBundleFile.c_str());
  Curl()->easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // the cap below counts decoded bytes
  Curl()->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.options.maxBodyBytes));
  Curl()->easy_setopt(easy, CURLOPT_WRITEFUNCTION, CollectBody);
  Curl()->easy_setopt(easy, CURLOPT_WRITEDATA, &job);
  Curl()->easy_setopt(easy, CURLOPT_ERRORBUFFER, job.errorBuffer);
  Curl()->easy_setopt(easy, CURLOPT_PRIVATE, &job);
}

HttpResponse ResponseOf(Job& job, CURLcode result) {
  HttpResponse response;
  if (result == CURLE_OK) {
    Curl()->easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &response.statusCode);
    response.httpError = response.statusCode >= 400;
    response.body = std::move(job.body);
    return response;
  }
  response.networkError = true;
  if (job.bodyTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    response.errorText = fmt::format("the response body is larger than {} bytes", job.options.maxBodyBytes);
  } else if (job.errorBuffer[0]) {
    response.errorText = fmt::format("{}: {}", Curl()->easy_strerror(result), job.errorBuffer);
  } else {
    response.errorText = Curl()->easy_strerror(result);
  }
  return response;
}

void Deliver(const Job& job, HttpResponse response) {
  PostToMainThread([owner = job.owner, response = std::move(response)]() mutable {
    if (auto transfer = owner.lock()) {
      transfer->response = std::move(response);
      transfer->done = true;
    }
  });
}

// A request that outlives the worker (a static destroyed after it at exit) must not wake it.
std::atomic<bool> workerRunning{false};

// One worker thread drives every transfer through a libcurl multi handle.
class HttpWorker {
 public:
  HttpWorker() {
    Curl()->global_init(CURL_GLOBAL_DEFAULT);
    multi_ = Curl()->multi_init();
    thread_ = std::thread([this] { Run(); });
    workerRunning = true;
  }

  ~HttpWorker() {
    workerRunning = false;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    Curl()->multi_wakeup(multi_);
    thread_.join();
    Curl()->multi_cleanup(multi_);
  }

  void Submit(std::unique_ptr<Job> job) {
    {
      std::lock_guard lock(mutex_);
      incoming_.push_back(std::move(job));
    }
    Curl()->multi_wakeup(multi_);
  }

  void Wake() { Curl()->multi_wakeup(multi_); }

 private:
  void Run() {
    std::vector<std::unique_ptr<Job>> running;
    while (true) {
      {
        std::lock_guard lock(mutex_);
        if (stopping_) break;
        for (auto& job : incoming_) Add(std::move(job), running);
        incoming_.clear();
      }
      DropCancelled(running);
      int active = 0;
      Curl()->multi_perform(multi_, &active);
      CollectFinished(running);
      Curl()->multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    for (auto& job : running) Release(*job);
  }

  void Add(std::unique_ptr<Job> job, std::vector<std::unique_ptr<Job>>& running) {
    job->easy = Curl()->easy_init();
    Configure(*job);
    Curl()->multi_add_handle(multi_, job->easy);
    running.push_back(std::move(job));
  }

  void Release(Job& job) {
    Curl()->multi_remove_handle(multi_, job.easy);
    Curl()->easy_cleanup(job.easy);
    job.easy = nullptr;
  }

  void DropCancelled(std::vector<std::unique_ptr<Job>>& running) {
    std::erase_if(running, [this](const std::unique_ptr<Job>& job) {
      if (!job->cancelled->load()) return false;
      Release(*job);
      return true;
    });
  }

  void CollectFinished(std::vector<std::unique_ptr<Job>>& running) {
    int left = 0;
    while (CURLMsg* message = Curl()->multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      Job* finished = nullptr;
      Curl()->easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &finished);
      CURLcode result = message->data.result;
      auto it = std::find_if(running.begin(), running.end(), [&](const auto& job) { return job.get() == finished; });
      if (it == running.end()) continue;
      if (!(*it)->cancelled->load()) Deliver(**it, ResponseOf(**it, result));
      Release(**it);
      running.erase(it);
    }
  }

  CURLM* multi_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Job>> incoming_;
  bool stopping_ = false;
};

HttpWorker& Worker() {
  static HttpWorker worker;
  return worker;
}

}  // namespace

void HttpRequest::Cancel() {
  if (!transfer_ || transfer_->done) return;
  transfer_->cancelled->store(true);
  if (workerRunning) Worker().Wake();
}

HttpRequest HttpGet(std::string url, const HttpGetOptions& options) {
  HttpRequest request;
  request.transfer_ = std::make_shared<detail::Transfer>();
  auto job = std::make_unique<Job>();
  job->url = std::move(url);
  job->options = options;
  job->owner = request.transfer_;
  job->cancelled = request.transfer_->cancelled;
  if (!Curl()) {
    HttpResponse failed;
    failed.networkError = true;
    failed.errorText = "libcurl cannot be loaded";
    Deliver(*job, std::move(failed));
    return request;
  }
  Worker().Submit(std::move(job));
  return request;
}

}  // namespace platform::net
#endif  // __EMSCRIPTEN__
