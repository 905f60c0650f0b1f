#include "conversion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "capture_stream.h"
#include "file_bytes.h"
#include "load_listener.h"

namespace orvinel::cli {
namespace {

constexpr std::size_t kBlockSize = 1 << 20;

class Descriptor {
 public:
  explicit Descriptor(int fd, bool owned) : fd_(fd), owned_(owned) {}
  ~Descriptor() {
    if (owned_ && fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
  bool owned_;
};

}  // namespace

void ReportFailure(const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "orvinel-export: %s: %s\n", path.c_str(), reason.c_str());
}

Conversion::Conversion(const Options& options, RecordOutput& output, Progress& progress,
                       const volatile std::sig_atomic_t& stopRequested)
    : options_(options), output_(output), progress_(progress), stopRequested_(stopRequested) {}

ConversionSummary Conversion::Run() {
  for (std::size_t k = 0; k < options_.files.size(); ++k) {
    const InputFile& input = options_.files[k];
    const std::string& path = input.path;
    const std::int64_t recordsBefore = summary_.records;
    const std::string failure = ReadFile(input, static_cast<int>(k));
    if (summary_.outputFailed || stopRequested_) break;
    if (failure.empty()) {
      ++summary_.filesRead;
      if (summary_.records == recordsBefore) {
        progress_.Clear();
        ReportFailure(path == "-" ? "standard input" : path, "no telemetry frame was found");
      }
    } else {
      ++summary_.filesFailed;
      progress_.Clear();
      ReportFailure(path == "-" ? "standard input" : path, failure);
    }
  }
  summary_.interrupted = stopRequested_ != 0;
  progress_.Clear();
  return summary_;
}

std::string Conversion::ReadFile(const InputFile& input, int index) {
  const std::string& path = input.path;
  const bool standardInput = path == "-";
  const Descriptor file(standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC),
                        !standardInput);
  if (file.get() < 0) return std::strerror(errno);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return std::strerror(errno);
  if (S_ISDIR(info.st_mode)) return std::strerror(EISDIR);

  SilentListener noWindow;
  store_.CurrentFile = path;
  CaptureStream stream(store_, noWindow, input.kind, [&] {
    if (store_.TlmCount == 0 || summary_.outputFailed) return;
    if (output_.Write(store_.Slot(store_.TlmCount), path))
      ++summary_.records;
    else
      summary_.outputFailed = true;
    store_.TlmCount = 0;
  });

  // What a regular file holds when its reading starts: fewer bytes at the end
  // mean another process cut it short, and the rows end early.
  const std::uint64_t expected =
      S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
  std::uint64_t fileBytes = 0;
  std::vector<std::uint8_t> block(kBlockSize);
  for (;;) {
    const ssize_t got = ::read(file.get(), block.data(), block.size());
    if (stopRequested_ || summary_.outputFailed) return {};
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::strerror(errno);
    }
    if (got == 0) break;
    stream.Feed(block.data(), static_cast<std::size_t>(got));
    bytesRead_ += static_cast<std::uint64_t>(got);
    fileBytes += static_cast<std::uint64_t>(got);
    progress_.Update(index + 1, static_cast<int>(options_.files.size()), bytesRead_,
                     summary_.records);
  }
  stream.Finish();
  summary_.oversizeFrames += stream.OversizeFrames();
  if (fileBytes < expected) return kBecameShorter;
  return {};
}

}  // namespace orvinel::cli
