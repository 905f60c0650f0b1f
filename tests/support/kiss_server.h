#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace orvinel::testing {

// A KISS server on 127.0.0.1 with a port of its own, on a thread of its own
// so the program under test reads while it sends. Jobs run in order: each
// waits for a client when none is connected, sends its bytes in pieces
// (each piece a send of its own, a pause after it, so pieces arrive apart)
// and may close the client afterwards.
class KissServer {
 public:
  KissServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 4);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~KissServer() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
    if (client_ >= 0) ::close(client_);
    ::close(listener_);
  }
  KissServer(const KissServer&) = delete;
  KissServer& operator=(const KissServer&) = delete;

  int Port() const { return port_; }

  void Send(std::string bytes, std::size_t piece = std::string::npos,
            std::chrono::microseconds pause = std::chrono::microseconds(0),
            bool closeAfter = false) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      jobs_.push_back({std::move(bytes), piece, pause, closeAfter});
    }
    changed_.notify_all();
  }
  // Closes the client once the jobs before have run.
  void CloseClient() { Send({}, std::string::npos, std::chrono::microseconds(0), true); }

  // Every job has run.
  bool Idle() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return jobs_.empty() && !busy_;
  }
  int Clients() const { return clients_; }

 private:
  struct Job {
    std::string bytes;
    std::size_t piece;
    std::chrono::microseconds pause;
    bool closeAfter;
  };

  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
      if (ending_) return;
      Job job = jobs_.front();
      busy_ = true;
      lock.unlock();
      const bool done = RunJob(job);
      lock.lock();
      busy_ = false;
      if (done) jobs_.pop_front();
    }
  }

  bool Ending() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return ending_;
  }

  // False when the server ends before a client came.
  bool RunJob(const Job& job) {
    while (client_ < 0) {
      pollfd waiting{listener_, POLLIN, 0};
      if (::poll(&waiting, 1, 20) > 0) {
        client_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client_ >= 0) {
          const int on = 1;
          ::setsockopt(client_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
          ++clients_;
        }
      }
      if (client_ < 0 && Ending()) return false;
    }
    for (std::size_t at = 0; at < job.bytes.size(); at += job.piece) {
      const std::size_t size = std::min(job.piece, job.bytes.size() - at);
      for (std::size_t sent = 0; sent < size;) {
        const ssize_t n = ::send(client_, job.bytes.data() + at + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0) return true;  // the client went away
        sent += static_cast<std::size_t>(n);
      }
      if (job.pause.count() > 0) std::this_thread::sleep_for(job.pause);
    }
    if (job.closeAfter) {
      ::close(client_);
      client_ = -1;
    }
    return true;
  }

  int listener_ = -1;
  int client_ = -1;
  int port_ = 0;
  std::atomic<int> clients_{0};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  bool busy_ = false;
  bool ending_ = false;
  std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens.
inline int UnusedPort() {
  const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);
  return ntohs(address.sin_port);
}

}  // namespace orvinel::testing
