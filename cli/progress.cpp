/*
 * Draws one self-overwriting status line on standard error. Update redraws it at most four times a
 * second, and only once a second has passed since construction. Clear erases it only when
 * something was drawn.
 */
#include "progress.h"

#include <cstdio>

namespace orvinel::cli {

Progress::Progress(bool enabled) : enabled_(enabled) {}

void Progress::Update(int file, int files, std::uint64_t bytesRead, std::int64_t records) {
  if (!enabled_) return;
  const Clock::time_point now = Clock::now();
  // Nothing shows in a run's first second, and redraws are at least 250 ms apart, so a short run
  // writes nothing at all.
  if (now - start_ < std::chrono::seconds(1) || now - lastShown_ < std::chrono::milliseconds(250))
    return;
  lastShown_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  // The \r returns to the line's start, and \033[K erases whatever a longer earlier line left
  // after the new text.
  std::fprintf(stderr, "\rfile %d of %d, %.1f MB read, %.0f records/s\033[K", file, files,
               static_cast<double>(bytesRead) / 1e6, static_cast<double>(records) / seconds);
  std::fflush(stderr);
  shown_ = true;
}

void Progress::Clear() {
  if (!shown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  shown_ = false;
}

}  // namespace orvinel::cli
