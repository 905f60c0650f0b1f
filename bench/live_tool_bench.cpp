// orvinel-export --connect against a KISS server on 127.0.0.1 sending
// 200,000 beacons as fast as it can, each after a binary timestamp frame as
// gr-satellites sends them (decoding, recording, a row flushed per record),
// against the same tool converting the same bytes from a capture file, and
// against a plain socket reader taking the same flood. The tool writes CSV
// into a pipe that the benchmark reads to the last row.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "capture_gen.h"
#include "kiss_server.h"

namespace orvinel::bench {
namespace {

constexpr int kFrames = 200000;

const std::string& Flood() {
  static const std::string bytes = MakeServerStream(kFrames);
  return bytes;
}

// A folder of its own for the captures, removed at exit.
class Folder {
 public:
  Folder() {
    char name[] = "/tmp/orvinel-live-bench-XXXXXX";
    if (::mkdtemp(name) == nullptr) std::abort();
    path_ = name;
  }
  ~Folder() { std::filesystem::remove_all(path_); }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  std::string Path(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

const Folder& Captures() {
  static const Folder folder;
  return folder;
}

// The tool with these arguments, its standard output a pipe read from here.
struct Tool {
  pid_t pid = -1;
  int output = -1;
};

Tool StartTool(const std::vector<std::string>& arguments) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) std::abort();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(ends[1], STDOUT_FILENO);
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(ORVINEL_EXPORT_TOOL)};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(ends[1]);
  return {pid, ends[0]};
}

// Reads the tool's output until it has this many lines (or ends); the lines read.
long ReadLines(const Tool& tool, long wanted) {
  std::vector<char> buffer(1 << 16);
  long lines = 0;
  while (lines < wanted) {
    const ssize_t got = ::read(tool.output, buffer.data(), buffer.size());
    if (got <= 0) break;
    lines += std::count(buffer.data(), buffer.data() + got, '\n');
  }
  return lines;
}

void EndTool(const Tool& tool, bool interrupt) {
  if (interrupt) ::kill(tool.pid, SIGTERM);
  ::close(tool.output);
  int status = 0;
  ::waitpid(tool.pid, &status, 0);
}

void BM_ToolConvertsTheFloodFromAFile(benchmark::State& state) {
  const std::string path = Captures().Path("flood.kss");
  std::ofstream(path, std::ios::binary) << Flood();
  for (auto _ : state) {
    const Tool tool = StartTool({"-q", path});
    const long lines = ReadLines(tool, kFrames + 1);
    EndTool(tool, false);
    if (lines != kFrames + 1) state.SkipWithError("rows are missing");
  }
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(kFrames) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ToolConvertsTheFloodFromAFile)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

void BM_ToolReceivesTheFlood(benchmark::State& state) {
  Flood();  // made before anything is measured
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    testing::KissServer server;
    const Tool tool =
        StartTool({"-q", "--connect", "127.0.0.1:" + std::to_string(server.Port()), "--record",
                   Captures().Path("live" + std::to_string(++run) + ".kss")});
    server.Send({});  // a job that only waits for the tool to connect
    while (!server.Idle()) ::usleep(1000);
    state.ResumeTiming();

    server.Send(Flood());
    const long lines = ReadLines(tool, kFrames + 1);

    state.PauseTiming();
    EndTool(tool, true);
    if (lines != kFrames + 1) state.SkipWithError("rows are missing");
    state.ResumeTiming();
  }
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(kFrames) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ToolReceivesTheFlood)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The floor: a plain socket reader taking the same flood from the same
// server, 64 KiB a read, looking at nothing.
void BM_PlainSocketReader(benchmark::State& state) {
  const std::size_t total = Flood().size();
  std::vector<char> buffer(1 << 16);
  for (auto _ : state) {
    state.PauseTiming();
    testing::KissServer server;
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(server.Port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) std::abort();
    server.Send({});
    while (!server.Idle()) ::usleep(1000);
    state.ResumeTiming();

    server.Send(Flood());
    std::size_t got = 0;
    while (got < total) {
      const ssize_t piece = ::read(socket, buffer.data(), buffer.size());
      if (piece <= 0) break;
      got += static_cast<std::size_t>(piece);
    }

    state.PauseTiming();
    ::close(socket);
    if (got != total) state.SkipWithError("bytes are missing");
    state.ResumeTiming();
  }
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(kFrames) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainSocketReader)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace orvinel::bench

BENCHMARK_MAIN();
