/*
 * Reads a capture file again through a FrameDecoder whose sink collects every beacon together with
 * a copy of its frame bytes. The collected entries are added to the archive in transactions. The
 * read's progress callback writes a transaction once enough entries wait, and it also decides
 * whether reading goes on.
 */
#include "capture_archiving.h"

#include <vector>

#include "frame_decoder.h"
#include "frame_log_sink.h"

namespace orvinel {
namespace {

constexpr std::size_t kTransaction = 32768;

// Every record of the capture, as an entry for the archive.
class EntrySink : public RecordSink {
 public:
  explicit EntrySink(std::vector<ArchiveEntry>& entries) : entries_(entries) {}
  void Take(const Beacon& beacon) override {
    entries_.push_back({beacon.record, std::string(reinterpret_cast<const char*>(beacon.frame.data),
                                                   static_cast<std::size_t>(beacon.frame.length))});
  }

 private:
  std::vector<ArchiveEntry>& entries_;
};

}  // namespace

CaptureArchived ArchiveCapture(Archive& archive, const CaptureToArchive& capture,
                               const std::string& station, const std::atomic<bool>& stop,
                               const std::function<void(std::int64_t written)>& written) {
  CaptureArchived result;
  const ReceptionSource source{station, capture.path};
  std::vector<ArchiveEntry> entries;
  EntrySink sink(entries);
  NoFrameLog noLog;
  FrameDecoder decoder(sink, noLog);
  decoder.SetRxTime(capture.rxTime);
  const auto write = [&] {
    // Once a failure is recorded, nothing more is written. The entries are cleared either way, and
    // written gets the running total the archive took, new beacons and beacons it already held.
    if (entries.empty() || result.failure) return;
    const Result<AddCounts> added = archive.Add(entries, source);
    entries.clear();
    if (!added.ok()) {
      result.failure = added.failure();
      return;
    }
    result.counts.added += added.value().added;
    result.counts.alreadyThere += added.value().alreadyThere;
    written(result.counts.added + result.counts.alreadyThere);
  };
  const ReadOutcome read = ReadCaptureFile(
      capture.path, capture.kind, decoder, InputAccess::RegularFiles, [&](std::uint64_t bytes) {
        // This is checked only between blocks, so a transaction may exceed kTransaction by the
        // beacons of one block.
        if (entries.size() >= kTransaction) write();
        // The blocks the first reading stopped after are the last ones here too.
        return !stop && !result.failure && (!capture.stoppedAt || bytes < *capture.stoppedAt);
      });
  write();
  // A read failure is reported only when the archive did not fail, no stop was asked and fewer
  // beacons were written than the first reading got. With frames 100 and 100 written, the read
  // failure is ignored.
  if (!result.failure && read.failure && !stop &&
      result.counts.added + result.counts.alreadyThere < capture.frames)
    result.failure = capture.path + ": " + *read.failure;
  return result;
}

}  // namespace orvinel
