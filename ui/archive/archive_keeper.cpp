#include "archive_keeper.h"

#include <algorithm>

#include "archive_shortfall.h"
#include "archive_writer.h"
#include "live_capture.h"

namespace orvinel {

ArchiveKeeper::ArchiveKeeper(QObject* parent) : QObject(parent), thread_([this] { Work(); }) {}

ArchiveKeeper::~ArchiveKeeper() {
  // The files can be read again; what a pass handed over is written.
  quitting_ = true;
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

void ArchiveKeeper::Keep(const std::vector<ArchiveEntry>& entries) {
  held_.insert(held_.end(), entries.begin(), entries.end());
  if (held_.size() >= kBatch) Flush();
}

void ArchiveKeeper::KeepCapture(CaptureToArchive capture) {
  Flush();
  Job job;
  job.capture = std::move(capture);
  Queue(std::move(job));
}

void ArchiveKeeper::Flush() {
  if (held_.empty()) return;
  Job job;
  job.entries.swap(held_);
  Queue(std::move(job));
}

void ArchiveKeeper::StartPass() {
  Flush();
  pass_ = true;
}

void ArchiveKeeper::EndRun() {
  Flush();
  pass_ = false;
  Job end;
  end.endsRun = true;
  Queue(std::move(end));
}

void ArchiveKeeper::Probe(const std::string& location) {
  Job probe;
  probe.probe = true;
  probe.location = location;
  Queue(std::move(probe));
}

void ArchiveKeeper::Queue(Job job) {
  job.source = source_;
  if (!job.probe) job.location = location_;
  job.holdable = pass_;
  const std::lock_guard<std::mutex> lock(mutex_);
  // The window never waits for the archive (a server may take seconds to be
  // given up on). A batch keeps to HasRoom(); the small handovers of a pass
  // join the last one waiting, so the queue stays short.
  Job* last = jobs_.empty() ? nullptr : &jobs_.back();
  const bool joins = jobs_.size() >= kMostQueued && last && !job.endsRun && !job.probe &&
                     !job.capture && !last->endsRun && !last->probe && !last->capture &&
                     last->location == job.location && last->holdable == job.holdable &&
                     last->source.station == job.source.station &&
                     last->source.input == job.source.input;
  if (joins) {
    last->entries.insert(last->entries.end(), std::make_move_iterator(job.entries.begin()),
                         std::make_move_iterator(job.entries.end()));
  } else {
    jobs_.push_back(std::move(job));
  }
  changed_.notify_all();
}

bool ArchiveKeeper::HasRoom() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return jobs_.size() + 2 <= kQueued;
}

void ArchiveKeeper::WaitUntilWritten() {
  Flush();
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void ArchiveKeeper::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    const auto ready = [this] { return stopping_ || !jobs_.empty(); };
    if (waiting_.empty()) {
      changed_.wait(lock, ready);
    } else if (!changed_.wait_for(lock, kRetryInterval, ready)) {
      lock.unlock();
      TryHeld();
      lock.lock();
      continue;
    }
    if (jobs_.empty()) {  // stopping, and all handed over written
      lock.unlock();
      TryHeld();  // a last try for what a pass still holds
      return;
    }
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
  if (job.probe) {
    const Failure failure = OpenAt(job.location);
    const QString name = QString::fromStdString(ArchiveName(job.location));
    const QString why = failure ? QString::fromLocal8Bit(failure->c_str()) : QString();
    QMetaObject::invokeMethod(
        this, [this, name, why] { emit Probed(name, why); }, Qt::QueuedConnection);
    return;
  }
  if (job.endsRun) {
    TellRunEnd();
    return;
  }
  if (job.capture) {
    AddCapture(job);
    return;
  }
  if (runFailure_) {  // the rest of a failed run is not tried again
    runNotArchived_ += static_cast<std::int64_t>(job.entries.size());
    return;
  }
  if (job.holdable && !waiting_.empty()) {
    // Behind the held ones, in order; past the limit they are in the recording only.
    if (waitingEntries_ + job.entries.size() <= kPassHoldLimit) {
      waitingEntries_ += job.entries.size();
      waiting_.push_back(std::move(job));
    } else {
      if (runNotArchived_ == 0) TellPass(ArchiveHoldFullText(ArchiveName(job.location)));
      runNotArchived_ += static_cast<std::int64_t>(job.entries.size());
    }
    return;
  }
  const Failure failure = Add(job);
  if (!failure) return;
  if (!job.holdable) {
    runNotArchived_ += static_cast<std::int64_t>(job.entries.size());
    Fail(*failure);
    return;
  }
  waitingEntries_ = job.entries.size();
  waiting_.push_back(std::move(job));
  TellPass(ArchiveHeldText(*failure));
}

void ArchiveKeeper::TellPass(const std::string& text) {
  QMetaObject::invokeMethod(
      this, [this, text] { emit PassTold(QString::fromLocal8Bit(text.c_str())); },
      Qt::QueuedConnection);
}

void ArchiveKeeper::TellRunEnd() {
  // Told on the window's thread. Records a pass still holds are told when
  // they are written.
  const AddCounts counts = runCounts_;
  const Failure failure = runFailure_;
  const std::int64_t notArchived = runNotArchived_;
  runFailure_.reset();
  runCounts_ = {};
  runWritten_ = 0;
  runNotArchived_ = 0;
  if (failure || notArchived > 0) {
    const std::string account = ArchiveShortfallText(
        failure.value_or(ArchiveName(openLocation_) +
                         ": more records came than a pass holds while the archive could not be "
                         "written"),
        counts, notArchived);
    QMetaObject::invokeMethod(
        this, [this, account] { emit RunFellShort(QString::fromLocal8Bit(account.c_str())); },
        Qt::QueuedConnection);
  } else if (waiting_.empty()) {
    QMetaObject::invokeMethod(
        this, [this, counts] { emit RunArchived(counts.added, counts.alreadyThere); },
        Qt::QueuedConnection);
  }
}

Failure ArchiveKeeper::OpenAt(const std::string& location) {
  if (archive_ && openLocation_ == location) return std::nullopt;
  archive_.reset();
  Result<std::unique_ptr<Archive>> opened = OpenArchive(location);
  if (!opened.ok()) return opened.failure();
  archive_ = std::move(opened.value());
  openLocation_ = location;
  return std::nullopt;
}

Failure ArchiveKeeper::Add(Job& job) {
  if (const Failure failure = OpenAt(job.location)) return failure;
  const Result<AddCounts> added = archive_->Add(job.entries, job.source);
  if (!added.ok()) {
    archive_.reset();  // opened again for the next try: the trouble may be gone
    return added.failure();
  }
  runCounts_.added += added.value().added;
  runCounts_.alreadyThere += added.value().alreadyThere;
  return std::nullopt;
}

void ArchiveKeeper::AddCapture(const Job& job) {
  const std::int64_t frames = job.capture->frames;
  if (quitting_) return;
  if (runFailure_) {
    runNotArchived_ += frames;
    return;
  }
  if (const Failure failure = OpenAt(job.location)) {
    runNotArchived_ += frames;
    Fail(*failure);
    return;
  }
  const std::int64_t before = runWritten_;
  const CaptureArchived done = ArchiveCapture(
      *archive_, *job.capture, job.source.station, quitting_, [this, before](std::int64_t written) {
        QMetaObject::invokeMethod(
            this, [this, total = before + written] { emit Archiving(total); },
            Qt::QueuedConnection);
      });
  const std::int64_t written = done.counts.added + done.counts.alreadyThere;
  runWritten_ += written;
  runCounts_.added += done.counts.added;
  runCounts_.alreadyThere += done.counts.alreadyThere;
  if (!done.failure) return;
  archive_.reset();  // opened again for the next run: the trouble may be gone
  runNotArchived_ += std::max<std::int64_t>(0, frames - written);
  Fail(*done.failure);
}

void ArchiveKeeper::TryHeld() {
  if (waiting_.empty()) return;
  while (!waiting_.empty()) {
    // A beacon written before the failure was heard of is written again as nothing.
    if (Add(waiting_.front())) return;
    waitingEntries_ -= waiting_.front().entries.size();
    waiting_.pop_front();
  }
  TellPass(ArchiveResumedText(ArchiveName(openLocation_)));
}

void ArchiveKeeper::Fail(const std::string& reason) {
  // Told at once, while a pass goes on, and once for the run.
  runFailure_ = reason;
  QMetaObject::invokeMethod(
      this, [this, reason] { emit RunFailed(QString::fromLocal8Bit(reason.c_str())); },
      Qt::QueuedConnection);
}

}  // namespace orvinel
