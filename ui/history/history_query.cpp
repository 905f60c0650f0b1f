#include "history_query.h"

#include <QMetaObject>
#include <QString>
#include <limits>

namespace orvinel {
namespace {

constexpr std::int64_t kMinute = 60 * 1000;
constexpr std::int64_t kDay = 24 * 60 * kMinute;
constexpr std::int64_t kPassGap = 10 * kMinute;
constexpr std::int64_t kLongestPass = 60 * kMinute;
constexpr std::int64_t kEndOfTime = std::numeric_limits<std::int64_t>::max() / 4;

}  // namespace

HistoryQuery::HistoryQuery(std::string location, QObject* parent)
    : QObject(parent), location_(std::move(location)), worker_([this] { Work(); }) {}

HistoryQuery::~HistoryQuery() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

void HistoryQuery::AskSatellites() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    satellitesAsked_ = true;
  }
  wake_.notify_one();
}

void HistoryQuery::Ask(HistoryRequest request) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    pending_ = std::move(request);
    ++generation_;
  }
  wake_.notify_one();
}

Failure HistoryQuery::Open() {
  if (archive_) return {};
  Result<std::unique_ptr<Archive>> opened = OpenArchive(location_);
  if (!opened.ok()) return opened.failure();
  archive_ = std::move(opened.value());
  return {};
}

void HistoryQuery::Work() {
  for (;;) {
    std::optional<HistoryRequest> request;
    bool satellites = false;
    std::uint64_t generation = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || pending_ || satellitesAsked_; });
      if (stopping_) return;
      std::swap(satellites, satellitesAsked_);
      request.swap(pending_);
      generation = generation_;
    }
    if (satellites) {
      std::vector<std::string> names;
      Failure failure = Open();
      if (!failure) {
        Result<std::vector<std::string>> read = archive_->Satellites();
        if (read.ok())
          names = std::move(read.value());
        else
          failure = read.failure();
      }
      const QString why = failure ? QString::fromStdString(*failure) : QString();
      QMetaObject::invokeMethod(
          this, [this, names, why] { emit SatellitesRead(names, why); }, Qt::QueuedConnection);
    }
    if (!request) continue;
    HistoryAnswer answer = Read(*request, generation);
    QMetaObject::invokeMethod(
        this,
        [this, answer = std::move(answer)] {
          // An answer overtaken by a newer request is not shown.
          std::uint64_t newest = 0;
          {
            const std::lock_guard<std::mutex> lock(mutex_);
            newest = generation_;
          }
          if (answer.generation == newest) emit Answered(answer);
        },
        Qt::QueuedConnection);
  }
}

Result<std::pair<std::int64_t, std::int64_t>> HistoryQuery::Extent(const std::string& satellite) {
  SummaryQuery query;
  query.satellite = satellite;
  query.channels = {1};
  query.from = 0;
  query.until = kEndOfTime;
  Result<std::vector<SummaryBucket>> read = archive_->Summarise(query);
  if (!read.ok()) return Result<std::pair<std::int64_t, std::int64_t>>::Failed(*read.failure());
  if (read.value().empty() || read.value()[0].count == 0)
    return Result<std::pair<std::int64_t, std::int64_t>>::Failed("no beacon of " + satellite +
                                                                 " is archived");
  return std::make_pair(read.value()[0].first, read.value()[0].last);
}

Result<std::int64_t> HistoryQuery::PassStart(const std::string& satellite, std::int64_t last) {
  // Minutes back from the last beacon; the first silent stretch of kPassGap ends the pass.
  SummaryQuery query;
  query.satellite = satellite;
  query.channels = {1};
  query.until = last + kMinute;
  query.from = query.until - kLongestPass;
  query.buckets = static_cast<int>(kLongestPass / kMinute);
  Result<std::vector<SummaryBucket>> read = archive_->Summarise(query);
  if (!read.ok()) return Result<std::int64_t>::Failed(*read.failure());
  std::int64_t start = last;
  std::int64_t silent = 0;
  for (auto bucket = read.value().rbegin(); bucket != read.value().rend(); ++bucket) {
    if (bucket->count == 0) {
      if ((silent += kMinute) >= kPassGap) break;
      continue;
    }
    silent = 0;
    start = bucket->first;
  }
  return start;
}

HistoryAnswer HistoryQuery::Read(const HistoryRequest& request, std::uint64_t generation) {
  HistoryAnswer answer;
  answer.generation = generation;
  answer.request = request;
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
      resolved.from = request.now - days * kDay;
      break;
    }
    case HistoryRange::Whole:
    case HistoryRange::LastPass: {
      const Result<std::pair<std::int64_t, std::int64_t>> extent = Extent(request.satellite);
      if (!extent.ok()) {
        answer.failure = extent.failure();
        return answer;
      }
      resolved.until = extent.value().second + 1;
      resolved.from = extent.value().first;
      if (request.range == HistoryRange::LastPass) {
        const Result<std::int64_t> start = PassStart(request.satellite, extent.value().second);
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
  resolved.range = HistoryRange::Given;
  SummaryQuery query;
  query.satellite = request.satellite;
  query.channels = request.channels;
  query.from = resolved.from;
  query.until = resolved.until;
  query.buckets = std::max(1, request.buckets);
  Result<std::vector<SummaryBucket>> read = archive_->Summarise(query);
  if (read.ok())
    answer.buckets = std::move(read.value());
  else
    answer.failure = read.failure();
  return answer;
}

}  // namespace orvinel
