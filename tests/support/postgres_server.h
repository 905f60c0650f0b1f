#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace orvinel::testing {

// A PostgreSQL server of the test's own: initdb and pg_ctl of Debian's
// package in a temporary folder, as an unprivileged user (nobody when the
// test runs as root), listening on a Unix socket there alone. Stopped with
// the object.
class PostgresServer {
 public:
  PostgresServer() {
    for (const char* version : {"17", "16", "15", "14", "13"}) {
      const std::string bin = std::string("/usr/lib/postgresql/") + version + "/bin";
      if (std::filesystem::exists(bin + "/pg_ctl")) bin_ = bin;
      if (!bin_.empty()) break;
    }
    if (bin_.empty()) return;
    ::chmod(dir_.Root().c_str(), 0777);
    if (Run({bin_ + "/initdb", "-D", Data(), "-U", "orvinel", "--auth=trust", "-E", "UTF8",
             "--locale=C"}) != 0)
      return;
    running_ = Start();
  }
  ~PostgresServer() {
    if (running_) Stop();
  }
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  // Why there is no server, or empty.
  std::string Missing() const {
    if (bin_.empty()) return "PostgreSQL is not installed (scripts/install-deps test)";
    return running_ ? std::string() : "the test's PostgreSQL server did not start";
  }
  std::string Uri() const { return "postgresql:///postgres?host=" + Socket() + "&user=orvinel"; }

  bool Start() {
    return Run({bin_ + "/pg_ctl", "-D", Data(), "-w", "-s", "-l", dir_.Path("server.log"), "-o",
                "-k " + Socket() + " -c listen_addresses='' -F", "start"}) == 0;
  }
  bool Stop() {
    return Run({bin_ + "/pg_ctl", "-D", Data(), "-w", "-s", "-m", "fast", "stop"}) == 0;
  }

 private:
  std::string Data() const { return dir_.Path("data"); }
  std::string Socket() const { return dir_.Root().string(); }

  // Runs a server program as the unprivileged user; its exit code.
  static int Run(std::vector<std::string> arguments) {
    const pid_t child = ::fork();
    if (child == 0) {
      if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(126);
      std::vector<char*> argv;
      for (std::string& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      const int quiet = ::open("/dev/null", O_WRONLY);
      ::dup2(quiet, 1);
      ::dup2(quiet, 2);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  }

  TempDir dir_;
  std::string bin_;
  bool running_ = false;
};

}  // namespace orvinel::testing
