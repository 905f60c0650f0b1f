/*
 * Shows a batch's progress. StartBatch takes the start time, StartFile sets the path and size the
 * status line names, each Read updates the status and maybe the bar, and EndBatch takes the bar
 * away.
 */
#include "load_progress.h"

#include <QLocale>
#include <algorithm>

namespace orvinel {
namespace {

QString Megabytes(std::uint64_t bytes) {
  // Decimal megabytes, one place, in the user's locale: 1,234,567 bytes shows as 1.2.
  return QLocale().toString(static_cast<double>(bytes) / 1e6, 'f', 1);
}

}  // namespace

LoadProgress::LoadProgress(BatchView& window, MonotonicClock clock)
    : window_(window), clock_(std::move(clock)) {}

void LoadProgress::StartBatch() {
  started_ = clock_();
  barShown_ = false;
}

void LoadProgress::StartFile(const QString& path, std::uint64_t size) {
  path_ = path;
  size_ = size;
}

void LoadProgress::Read(std::uint64_t bytes) {
  // Capped at the size, so never past 100; an empty file shows 100. 30 MB read of 120 gives 25.
  const int percent =
      size_ == 0 ? 100 : static_cast<int>(std::min<std::uint64_t>(bytes, size_) * 100 / size_);
  // The file's name first: a long path loses its end.
  window_.ShowStatus(QStringLiteral("%1 (%2 of %3 MB, %4%)")
                         .arg(path_, Megabytes(bytes), Megabytes(size_))
                         .arg(percent),
                     true);
  // Timed from the batch's start, not the file's; once shown, the bar stays until EndBatch.
  if (!barShown_ && clock_() - started_ >= kBarAfterMilliseconds) barShown_ = true;
  if (barShown_) window_.ShowLoadProgress(percent);
}

void LoadProgress::EndBatch() {
  // Minus one removes the bar.
  if (barShown_) window_.ShowLoadProgress(-1);
  barShown_ = false;
}

}  // namespace orvinel
