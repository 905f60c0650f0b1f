/*
 * Runs archive reads on a worker thread started by the constructor and hands results back as
 * signals on the object's own thread. Ask, AskSatellites, AskBeacon and Export only record work
 * under mutex_ and wake the worker: a new Ask or AskBeacon replaces one not yet taken, while
 * exports queue up. Work takes everything pending in one locked step and serves it in a fixed
 * order, posting each result through a queued invokeMethod. Each Ask bumps generation_; answers
 * built for an older generation are not emitted. Retire ends the loop, after which the worker
 * closes the archive and posts the object's deletion, whose destructor joins the thread.
 */
#include "history_query.h"

#include <sys/stat.h>

#include <QMetaObject>
#include <QString>
#include <cerrno>
#include <limits>

#include "archive_export.h"
#include "utc_time.h"

namespace orvinel {
namespace {

constexpr std::int64_t kMinute = 60 * 1000;
constexpr std::int64_t kDay = 24 * 60 * kMinute;
// A silence this long, in milliseconds like every span here, ends a pass; at most an hour is
// searched back.
constexpr std::int64_t kPassGap = 10 * kMinute;
constexpr std::int64_t kLongestPass = 60 * kMinute;
// Events are found by reading every beacon of the range: up to this many,
// and marked up to this many.
constexpr std::int64_t kEventScanLimit = 200000;
constexpr std::size_t kMostEvents = 500;
constexpr std::int64_t kEndOfTime = std::numeric_limits<std::int64_t>::max() / 4;

}  // namespace

HistoryQuery::HistoryQuery(std::string location)
    : location_(std::move(location)), worker_([this] { Work(); }) {}

HistoryQuery::~HistoryQuery() {
  worker_.join();  // it has ended: this is posted as its last deed
}

void HistoryQuery::Retire() {
  disconnect();  // no answer reaches anyone any more
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock so the worker's wait predicate cannot miss it.
    stopping_ = true;
  }
  wake_.notify_one();
}

void HistoryQuery::AskSatellites() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    satellitesAsked_ = true;
  }
  wake_.notify_one();
}

void HistoryQuery::AskBeacon(const std::string& satellite, std::int64_t time) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Only the latest beacon asked for is kept; one not yet taken is replaced.
    beaconAsked_ = std::make_pair(satellite, time);
  }
  wake_.notify_one();
}

void HistoryQuery::Export(RangeExport range) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Exports accumulate, and each one queued is written.
    exports_.push_back(std::move(range));
  }
  wake_.notify_one();
}

void HistoryQuery::Ask(HistoryRequest request) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // An unanswered earlier request is overwritten, and the raised count marks every answer
    // already in flight as outdated.
    pending_ = std::move(request);
    ++generation_;
  }
  wake_.notify_one();
}

Failure HistoryQuery::Open() {
  // The archive is opened lazily and kept; after a failure archive_ stays empty, so the next call
  // tries again.
  if (archive_) return {};
  Result<std::unique_ptr<Archive>> opened = OpenArchive(location_, ArchiveAccess::Read);
  if (!opened.ok()) return opened.failure();
  archive_ = std::move(opened.value());
  return {};
}

void HistoryQuery::Work() {
  for (;;) {
    std::optional<HistoryRequest> request;
    std::optional<std::pair<std::string, std::int64_t>> beacon;
    std::vector<RangeExport> exports;
    bool satellites = false;
    std::uint64_t generation = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Sleeps until there is work; the predicate absorbs spurious wake-ups.
      wake_.wait(lock, [this] {
        return stopping_ || pending_ || satellitesAsked_ || beaconAsked_ || !exports_.empty();
      });
      if (stopping_) break;
      // Each swap takes a pending item and empties its slot in the same locked step, so an Ask
      // arriving now is served on the next pass.
      std::swap(satellites, satellitesAsked_);
      request.swap(pending_);
      beacon.swap(beaconAsked_);
      exports.swap(exports_);
      // The generation read together with the request it belongs to; later Asks raise generation_
      // past it.
      generation = generation_;
    }
    if (satellites) ReadSatellites();
    // Every request notes the satellite's beacons, so a look that follows
    // can tell whether there is anything new.
    if (request && Unchanged(request->satellite) && request->look) {
      // Nothing new to show: the window is only told it may look again.
      QMetaObject::invokeMethod(
          this,
          [this, generation] {
            HistoryAnswer unchanged;
            unchanged.generation = generation;
            unchanged.unchanged = true;
            // Even this short answer is dropped if a newer request arrived meanwhile.
            if (generation == Newest()) emit Answered(unchanged);
          },
          Qt::QueuedConnection);
      request.reset();
    }
    if (request) {
      HistoryAnswer answer = Read(*request, generation);
      // The request is copied out before answer is moved into the posted lambda.
      const HistoryRequest asked = answer.request;
      std::int64_t beacons = 0;
      // The total beacon count decides below whether events are scanned at all.
      for (const SummaryBucket& bucket : answer.buckets) beacons += bucket.count;
      const bool failed = answer.failure.has_value();
      QMetaObject::invokeMethod(
          this,
          [this, answer = std::move(answer)] {
            // An answer overtaken by a newer request is not shown.
            if (answer.generation == Newest()) emit Answered(answer);
          },
          Qt::QueuedConnection);
      // The events come after the plots, unless the view has moved on.
      if (!failed && Newest() == generation) FindEvents(asked, beacons, generation);
    }
    if (beacon) ReadBeacon(beacon->first, beacon->second);
    for (const RangeExport& range : exports) WriteRange(range);
  }
  // The archive is closed on the worker thread before the object is deleted on its own thread.
  archive_.reset();
  QMetaObject::invokeMethod(
      this, [this] { delete this; }, Qt::QueuedConnection);
}

bool HistoryQuery::Stopping() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return stopping_;
}

std::uint64_t HistoryQuery::Newest() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return generation_;
}

void HistoryQuery::FindEvents(const HistoryRequest& asked, std::int64_t beacons,
                              std::uint64_t generation) {
  std::vector<HistoryEvent> events;
  // Past kEventScanLimit beacons no scan is made, and an empty result flagged incomplete is
  // posted.
  bool complete = beacons <= kEventScanLimit;
  if (complete) {
    BeaconEventTracker tracker(*asked.limits);
    std::vector<BeaconEvent> found;
    BeaconFilter filter;
    filter.satellite = asked.satellite;
    filter.since = asked.from;
    filter.until = asked.until;
    std::int64_t read = 0;
    archive_->ReadBeacons(filter, [&](const ArchivedBeacon& beacon) {
      found.clear();
      tracker.Take(beacon.record, found);
      // A receive time that does not parse gives the event time 0.
      const std::optional<std::int64_t> time = MillisecondsFromUtcText(beacon.record.RxTime);
      for (const BeaconEvent& event : found)
        events.push_back(
            {time.value_or(0), event.kind, event.channel, beacon.record.Value(event.channel)});
      // More than can be told apart, or a newer view asked for: given up.
      complete = events.size() <= kMostEvents;
      // Returning false stops the read. Besides the event cap, every 1024th beacon checks for a
      // newer request or Retire, so the lock is not taken for each beacon.
      return complete && (++read % 1024 != 0 || (Newest() == generation && !Stopping()));
    });
    // A scan overtaken by a newer request posts nothing.
    if (Newest() != generation) return;
  }
  // An incomplete result carries no events, only the flag.
  if (!complete) events.clear();
  QMetaObject::invokeMethod(
      this,
      [this, generation, events = std::move(events), complete] {
        emit EventsFound(generation, events, complete);
      },
      Qt::QueuedConnection);
}

void HistoryQuery::ReadSatellites() {
  std::vector<std::string> names;
  int newest = 0;
  // An archive file not made yet holds nothing; looking does not make it.
  struct stat status {};
  // Only for a local path: one that does not exist, or an empty regular file, counts as an archive
  // with no satellites, with no open attempted and no failure reported.
  const bool none = !IsServerLocation(location_) &&
                    ((::stat(location_.c_str(), &status) != 0 && errno == ENOENT) ||
                     (S_ISREG(status.st_mode) && status.st_size == 0));
  Failure failure = none ? Failure() : Open();
  if (!failure && !none) {
    Result<std::vector<std::string>> read = archive_->Satellites();
    if (read.ok())
      names = std::move(read.value());
    else
      failure = read.failure();
  }
  // The satellite whose extent ends latest becomes newest; satellites whose extent cannot be read
  // are skipped, and index 0 is kept when none is read.
  std::int64_t latest = std::numeric_limits<std::int64_t>::min();
  for (std::size_t k = 0; !failure && k < names.size(); ++k) {
    const Result<SummaryBucket> extent = Extent(names[k]);
    if (extent.ok() && extent.value().last > latest) {
      latest = extent.value().last;
      newest = static_cast<int>(k);
    }
  }
  const QString why = failure ? QString::fromStdString(*failure) : QString();
  QMetaObject::invokeMethod(
      this, [this, names, newest, why] { emit SatellitesRead(names, newest, why); },
      Qt::QueuedConnection);
}

void HistoryQuery::ReadBeacon(const std::string& satellite, std::int64_t time) {
  std::optional<ArchivedBeacon> found;
  if (!Open()) {
    BeaconFilter filter;
    filter.satellite = satellite;
    filter.since = time;
    // A one-millisecond window [time, time + 1); the callback keeps the first beacon and returns
    // false to stop.
    filter.until = time + 1;
    archive_->ReadBeacons(filter, [&found](const ArchivedBeacon& beacon) {
      found = beacon;
      return false;
    });
  }
  // Posted even when nothing was found or the archive failed to open, so every AskBeacon gets a
  // BeaconRead.
  QMetaObject::invokeMethod(
      this, [this, time, found] { emit BeaconRead(time, found); }, Qt::QueuedConnection);
}

void HistoryQuery::WriteRange(const RangeExport& range) {
  std::int64_t records = 0;
  Failure failure = Open();
  if (!failure) {
    // The tool's table of the archive, written by the tool's writer.
    OutputSettings settings;
    settings.path = range.path;
    settings.decimal = range.decimalSeparator;
    settings.fromArchive = true;
    RecordOutput output(settings);
    failure = output.Begin();
    BeaconFilter filter;
    filter.satellite = range.satellite;
    filter.since = range.from;
    filter.until = range.until;
    if (!failure) {
      // The export continues only while the query is not stopping.
      const ArchiveExported exported =
          ExportArchive(*archive_, filter, output, [this] { return !Stopping(); });
      records = exported.records;
      // A write failure is reported in preference to a read failure.
      failure = exported.written ? exported.written : exported.read;
    }
    // Retired: the file is not finished; the temporary one goes with `output`.
    if (Stopping()) return;
    // Finish runs only when every earlier step succeeded.
    if (!failure) failure = output.Finish();
  }
  const QString path = QString::fromStdString(range.path);
  const QString why = failure ? QString::fromStdString(*failure) : QString();
  QMetaObject::invokeMethod(
      this, [this, path, records, why] { emit Exported(path, records, why); },
      Qt::QueuedConnection);
}

Result<SummaryBucket> HistoryQuery::Extent(const std::string& satellite) {
  SummaryQuery query;
  query.satellite = satellite;
  query.channels = {1};
  // From 0 to a far bound, so the first bucket is taken as the satellite's whole extent.
  query.from = 0;
  query.until = kEndOfTime;
  Result<std::vector<SummaryBucket>> read = archive_->Summarise(query);
  if (!read.ok()) return Result<SummaryBucket>::Failed(*read.failure());
  // No summary, or an empty first bucket, counts as a failure.
  if (read.value().empty() || read.value()[0].count == 0)
    return Result<SummaryBucket>::Failed("no beacon of " + satellite + " is archived");
  return read.value()[0];
}

bool HistoryQuery::Unchanged(const std::string& satellite) {
  // On any failure the request is treated as changed, so a full read follows and reports the
  // problem.
  if (Open()) return false;
  const Result<SummaryBucket> extent = Extent(satellite);
  if (!extent.ok()) return false;
  const SummaryBucket& now = extent.value();
  const bool same = lookedAt_ && lookedSatellite_ == satellite && lookedAt_->count == now.count &&
                    lookedAt_->first == now.first && lookedAt_->last == now.last;
  // The extent is recorded whether or not it matched, so the next call compares against this one.
  lookedSatellite_ = satellite;
  lookedAt_ = now;
  return same;
}

Result<std::int64_t> HistoryQuery::PassStart(const std::string& satellite, std::int64_t last) {
  // Minutes back from the last beacon; the first silent stretch of kPassGap ends the pass.
  SummaryQuery query;
  query.satellite = satellite;
  query.channels = {1};
  query.until = last + kMinute;
  query.from = query.until - kLongestPass;
  // One bucket per minute: 60 buckets over the hour ending one minute after the last beacon.
  query.buckets = static_cast<int>(kLongestPass / kMinute);
  Result<std::vector<SummaryBucket>> read = archive_->Summarise(query);
  if (!read.ok()) return Result<std::int64_t>::Failed(*read.failure());
  std::int64_t start = last;
  std::int64_t silent = 0;
  for (auto bucket = read.value().rbegin(); bucket != read.value().rend(); ++bucket) {
    if (bucket->count == 0) {
      // Consecutive empty minutes add up, and 10 of them end the pass. Example: beacons in the
      // last 8 minutes, then 10 empty ones, give the first time of the earliest of those 8.
      if ((silent += kMinute) >= kPassGap) break;
      continue;
    }
    // A beacon resets the silence and moves the start back; a pass filling the whole window starts
    // at its oldest non-empty minute.
    silent = 0;
    start = bucket->first;
  }
  return start;
}

HistoryAnswer HistoryQuery::Read(const HistoryRequest& request, std::uint64_t generation) {
  HistoryAnswer answer;
  answer.generation = generation;
  answer.request = request;
  // An open failure returns the request unresolved, with no buckets.
  if ((answer.failure = Open())) return answer;
  HistoryRequest& resolved = answer.request;
  switch (request.range) {
    case HistoryRange::Day:
    case HistoryRange::Week:
    case HistoryRange::Month: {
      const int days = request.range == HistoryRange::Day    ? 1
                       : request.range == HistoryRange::Week ? 7
                                                             : 30;
      resolved.until = request.now;
      // Calendar ranges end at the caller's now, not at the last beacon.
      resolved.from = request.now - days * kDay;
      break;
    }
    case HistoryRange::Whole:
    case HistoryRange::LastPass: {
      const Result<SummaryBucket> extent = Extent(request.satellite);
      if (!extent.ok()) {
        answer.failure = extent.failure();
        return answer;
      }
      // One past the last beacon, so the half-open range includes it.
      resolved.until = extent.value().last + 1;
      resolved.from = extent.value().first;
      if (request.range == HistoryRange::LastPass) {
        const Result<std::int64_t> start = PassStart(request.satellite, extent.value().last);
        if (!start.ok()) {
          answer.failure = start.failure();
          return answer;
        }
        resolved.from = start.value();
      }
      // A little room on either side, so the first and last beacon are not on the edge.
      const std::int64_t room = std::max<std::int64_t>((resolved.until - resolved.from) / 50, 1000);
      resolved.from -= room;
      resolved.until += room;
      break;
    }
    case HistoryRange::Given:
      break;
  }
  // The answer carries the resolved bounds as a Given range, so the same request can be asked
  // again exactly.
  resolved.range = HistoryRange::Given;
  SummaryQuery query;
  query.satellite = request.satellite;
  query.channels = request.channels;
  query.from = resolved.from;
  query.until = resolved.until;
  // At least one bucket is always asked for.
  query.buckets = std::max(1, request.buckets);
  Result<std::vector<SummaryBucket>> read = archive_->Summarise(query);
  if (read.ok())
    answer.buckets = std::move(read.value());
  else
    answer.failure = read.failure();
  return answer;
}

}  // namespace orvinel
