#include "archive_keeper.h"

#include <filesystem>

namespace orvinel {

ArchiveKeeper::ArchiveKeeper(QObject* parent) : QObject(parent), thread_([this] { Work(); }) {}

ArchiveKeeper::~ArchiveKeeper() {
  Flush();
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void ArchiveKeeper::Configure(const std::string& location, const std::string& station) {
  Flush();
  location_ = location;
  source_.station = station;
}

void ArchiveKeeper::SetInput(const std::string& input) {
  if (input == source_.input) return;
  Flush();
  source_.input = input;
}

void ArchiveKeeper::Keep(const TlmRecord& record, Frame frame) {
  held_.push_back({record, std::string(reinterpret_cast<const char*>(frame.data),
                                       static_cast<std::size_t>(frame.length))});
  if (held_.size() >= kBatch) Flush();
}

void ArchiveKeeper::Flush() {
  if (held_.empty()) return;
  Job job;
  job.entries.swap(held_);
  Queue(std::move(job));
}

void ArchiveKeeper::EndRun() {
  Flush();
  Job end;
  end.endsRun = true;
  Queue(std::move(end));
}

void ArchiveKeeper::Queue(Job job) {
  job.source = source_;
  job.location = location_;
  std::unique_lock<std::mutex> lock(mutex_);
  // A reader far ahead of the archive waits for it rather than filling memory.
  changed_.wait(lock, [this] { return jobs_.size() < kQueued; });
  jobs_.push_back(std::move(job));
  changed_.notify_all();
}

void ArchiveKeeper::WaitUntilWritten() {
  Flush();
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void ArchiveKeeper::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and all written
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    changed_.notify_all();
    lock.unlock();
    Write(job);
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

void ArchiveKeeper::Write(Job& job) {
  if (job.endsRun) {
    // Told on the window's thread; a failure was told when it came.
    const bool failed = runFailure_.has_value();
    const AddCounts counts = runCounts_;
    runFailure_.reset();
    runCounts_ = {};
    if (!failed)
      QMetaObject::invokeMethod(
          this, [this, counts] { emit RunArchived(counts.added, counts.alreadyThere); },
          Qt::QueuedConnection);
    return;
  }
  if (runFailure_) return;  // the rest of a failed run is not tried again
  if (!archive_ || openLocation_ != job.location) {
    archive_.reset();
    // The folder of a file is made when missing, as the default's is at first.
    if (!IsServerLocation(job.location)) {
      std::error_code ignored;
      std::filesystem::create_directories(std::filesystem::path(job.location).parent_path(),
                                          ignored);
    }
    Result<std::unique_ptr<Archive>> opened = OpenArchive(job.location);
    if (!opened.ok()) {
      Fail(*opened.failure());
      return;
    }
    archive_ = std::move(opened.value());
    openLocation_ = job.location;
  }
  const Result<AddCounts> added = archive_->Add(job.entries, job.source);
  if (!added.ok()) {
    Fail(*added.failure());
    archive_.reset();  // opened again for the next run: the trouble may be gone
    return;
  }
  runCounts_.added += added.value().added;
  runCounts_.alreadyThere += added.value().alreadyThere;
}

void ArchiveKeeper::Fail(const std::string& reason) {
  // Told at once, while a pass goes on, and once for the run.
  runFailure_ = reason;
  QMetaObject::invokeMethod(
      this, [this, reason] { emit RunFailed(QString::fromLocal8Bit(reason.c_str())); },
      Qt::QueuedConnection);
}

}  // namespace orvinel
