#pragma once

#include <QObject>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "archive.h"
#include "beacon_events.h"

namespace orvinel {

// The stretch of time a History view asks for.
enum class HistoryRange { LastPass, Day, Week, Month, Whole, Given };

struct HistoryRequest {
  std::string satellite;
  std::vector<int> channels;
  HistoryRange range = HistoryRange::Whole;
  std::int64_t from = 0;  // for a given range; milliseconds since 1970 UTC
  std::int64_t until = 0;
  std::int64_t now = 0;  // the end of the last day, week and month
  int buckets = 1;       // one per pixel column
  // A look again at the same view, in case the archive has grown: answered
  // as unchanged when the satellite's beacons are what they were at the last look.
  bool look = false;
  // The limits the events are found with (the clock's tolerance).
  std::shared_ptr<const Limits> limits = std::make_shared<Limits>();
};

// An event of a beacon in the range asked for.
struct HistoryEvent {
  std::int64_t time;  // the beacon's reception
  BeaconEventKind kind;
  int channel;
  double value;
};

// The records of a range written as the batch window's table.
struct RangeExport {
  std::string satellite;
  std::int64_t from = 0;
  std::int64_t until = 0;
  char decimalSeparator = '.';
  std::string path;
};

struct HistoryAnswer {
  std::uint64_t generation = 0;
  HistoryRequest request;  // its range as worked out: from and until set
  std::vector<SummaryBucket> buckets;
  Failure failure;
  bool unchanged = false;  // a look found nothing new; nothing else is set
};

// The archive's summaries for the History window, read on a thread of its
// own so the window never waits for the database. Only the newest request
// counts: one asked while another is read replaces any that waits, and the
// answers of older ones are not delivered. Its owner never waits for the
// thread: it retires the query, which deletes itself once the thread is done.
class HistoryQuery : public QObject {
  Q_OBJECT

 public:
  explicit HistoryQuery(std::string location);

  // Stops what is read or written as soon as it can (an export ends without
  // its file, the partial one removed) and deletes the query afterwards,
  // on the thread it lives in. Nothing more is emitted.
  void Retire();

  // The satellites of the archive come as SatellitesRead.
  void AskSatellites();
  void Ask(HistoryRequest request);
  // The beacon of `satellite` received at `time` comes as BeaconRead; a
  // newer question replaces one not yet read.
  void AskBeacon(const std::string& satellite, std::int64_t time);
  // Writes the file; Exported tells how it went.
  void Export(RangeExport range);

 signals:
  // `newest`: the satellite whose last beacon is the newest.
  void SatellitesRead(const std::vector<std::string>& satellites, int newest,
                      const QString& failure);
  void Answered(const HistoryAnswer& answer);
  // None when there is no such beacon (or the archive cannot be read).
  void BeaconRead(std::int64_t time, const std::optional<ArchivedBeacon>& beacon);
  void Exported(const QString& path, qint64 records, const QString& failure);
  // The events of the range of answer `generation`, found after it when it
  // holds few enough beacons to read them all and few enough events to mark
  // them; `complete` is false (and no event given) when not.
  void EventsFound(std::uint64_t generation, const std::vector<HistoryEvent>& events,
                   bool complete);

 private:
  // Only through Retire, once the thread has ended.
  ~HistoryQuery() override;
  void Work();
  Failure Open();
  HistoryAnswer Read(const HistoryRequest& request, std::uint64_t generation);
  void ReadSatellites();
  void FindEvents(const HistoryRequest& asked, std::int64_t beacons, std::uint64_t generation);
  std::uint64_t Newest();
  bool Stopping();
  void ReadBeacon(const std::string& satellite, std::int64_t time);
  void WriteRange(const RangeExport& range);
  // All the satellite's beacons in one bucket: how many, the first and the last.
  Result<SummaryBucket> Extent(const std::string& satellite);
  // Whether the satellite's beacons are what they were at the last look.
  bool Unchanged(const std::string& satellite);
  // Where the pass that ends at `last` began: after the last silence of ten
  // minutes or more.
  Result<std::int64_t> PassStart(const std::string& satellite, std::int64_t last);

  const std::string location_;
  std::unique_ptr<Archive> archive_;  // on the worker thread only, as the two below
  std::string lookedSatellite_;
  std::optional<SummaryBucket> lookedAt_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<HistoryRequest> pending_;
  std::optional<std::pair<std::string, std::int64_t>> beaconAsked_;
  std::vector<RangeExport> exports_;
  bool satellitesAsked_ = false;
  bool stopping_ = false;
  std::uint64_t generation_ = 0;  // of the newest request
  std::thread worker_;
};

}  // namespace orvinel
