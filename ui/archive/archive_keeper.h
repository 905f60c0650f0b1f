#pragma once

#include <QObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "archive.h"
#include "capture_archiving.h"
#include "frame.h"

namespace orvinel {

// Keeps the window's records in the archive. The writing happens on a thread
// of its own, so the window never waits for the database; a reader keeps
// to HasRoom(), so memory stays bounded. A run is a batch of files or a
// live pass: what it added is told at its end. Why the archive could not be
// written is told as soon as that is known, once; the rest of that run is
// not archived, and its end tells how many records did not reach the
// archive and what to do.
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
  void Keep(const std::vector<ArchiveEntry>& entries);
  // A file of a batch, as the window has read it: read again on the writing
  // thread and archived there, so the window's reading never waits for the
  // archive. Archiving comes as it goes.
  void KeepCapture(CaptureToArchive capture);
  // Hands what is held to the writing thread.
  void Flush();
  // The records from here on are of a live pass: while the archive cannot
  // be written they are held (up to kHoldLimit) and tried again every 5 s,
  // as a lost server is, instead of the pass's archiving being given up.
  void StartPass();
  // The run is over: RunArchived or RunFailed follows once it is written.
  void EndRun();
  // Whether a live pass may hand over two more batches without waiting.
  bool HasRoom();
  // Waits until everything handed over is written.
  void WaitUntilWritten();
  // Whether the archive at `location` can be opened comes as Probed.
  void Probe(const std::string& location);

 signals:
  void RunArchived(qint64 added, qint64 alreadyThere);
  // The records of the run's files written so far (added or already there).
  void Archiving(qint64 written);
  void RunFailed(const QString& reason);
  // The run is over and some of its records did not reach the archive: the
  // whole account (ArchiveShortfallText).
  void RunFellShort(const QString& account);
  // A pass's records wait for the archive, are written again, or find the
  // hold full: the words the tool says too.
  void PassTold(const QString& text);
  // `name`: the archive as a person may see it; `failure` empty when it was reached.
  void Probed(const QString& name, const QString& failure);

 private:
  struct Job {
    std::vector<ArchiveEntry> entries;
    ReceptionSource source;
    std::string location;
    bool endsRun = false;
    bool holdable = false;
    bool probe = false;  // only whether the archive can be opened
    std::optional<CaptureToArchive> capture;
  };
  void Queue(Job job);
  void Work();
  void Write(Job& job);
  void TellRunEnd();
  void TellPass(const std::string& text);
  // The archive at `location` open on the writing thread; the failure, or none.
  Failure OpenAt(const std::string& location);
  void Fail(const std::string& reason);
  // Adds a job's beacons; the failure, or none.
  Failure Add(Job& job);
  void AddCapture(const Job& job);
  void TryHeld();

  static constexpr std::size_t kBatch = 8192;
  // Batches ahead of the archive: a reader that asks HasRoom() keeps to the
  // first; past the second, a handover joins the last one queued.
  static constexpr std::size_t kQueued = 4;
  static constexpr std::size_t kMostQueued = 8;

  std::string location_;
  ReceptionSource source_;
  bool pass_ = false;
  std::vector<ArchiveEntry> held_;

  // Shared with the writing thread.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  std::atomic<bool> quitting_{false};  // files still to be read again are left

  // The writing thread's own.
  std::unique_ptr<Archive> archive_;
  std::string openLocation_;
  AddCounts runCounts_;
  std::int64_t runWritten_ = 0;  // of the run's files
  Failure runFailure_;
  std::int64_t runNotArchived_ = 0;
  std::deque<Job> waiting_;  // a pass's jobs held while the archive fails
  std::size_t waitingEntries_ = 0;

  std::thread thread_;
};

}  // namespace orvinel
