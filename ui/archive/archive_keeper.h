#pragma once

#include <QObject>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "archive.h"
#include "frame.h"

namespace orvinel {

// Keeps the window's records in the archive. The writing happens on a thread
// of its own, so the window does not wait for the database; only a reader
// that runs more than a few batches ahead of it waits, so memory stays
// bounded. A run is a batch of files or a live pass: what it added is told
// at its end, or why the archive could not be written as soon as that is
// known, once; the rest of that run is not archived.
class ArchiveKeeper : public QObject {
  Q_OBJECT

 public:
  explicit ArchiveKeeper(QObject* parent = nullptr);
  // Writes what was handed over, then ends the thread.
  ~ArchiveKeeper() override;

  // The archive (a file or a server URI) and the receiving station; from the
  // next run on.
  void Configure(const std::string& location, const std::string& station);
  // The input the next records come from; what is held is handed over first.
  void SetInput(const std::string& input);
  void Keep(const TlmRecord& record, Frame frame);
  // Hands what is held to the writing thread.
  void Flush();
  // The run is over: RunArchived or RunFailed follows once it is written.
  void EndRun();
  // Waits until everything handed over is written.
  void WaitUntilWritten();

 signals:
  void RunArchived(qint64 added, qint64 alreadyThere);
  void RunFailed(const QString& reason);

 private:
  struct Job {
    std::vector<ArchiveEntry> entries;
    ReceptionSource source;
    std::string location;
    bool endsRun = false;
  };
  void Queue(Job job);
  void Work();
  void Write(Job& job);
  void Fail(const std::string& reason);

  static constexpr std::size_t kBatch = 8192;
  static constexpr std::size_t kQueued = 4;  // batches ahead before the reader waits

  std::string location_;
  ReceptionSource source_;
  std::vector<ArchiveEntry> held_;

  // Shared with the writing thread.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  bool busy_ = false;
  bool stopping_ = false;

  // The writing thread's own.
  std::unique_ptr<Archive> archive_;
  std::string openLocation_;
  AddCounts runCounts_;
  Failure runFailure_;

  std::thread thread_;
};

}  // namespace orvinel
