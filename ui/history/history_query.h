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
};

struct HistoryAnswer {
  std::uint64_t generation = 0;
  HistoryRequest request;  // its range as worked out: from and until set
  std::vector<SummaryBucket> buckets;
  Failure failure;
};

// The archive's summaries for the History window, read on a thread of its
// own so the window never waits for the database. Only the newest request
// counts: one asked while another is read replaces any that waits, and the
// answers of older ones are not delivered.
class HistoryQuery : public QObject {
  Q_OBJECT

 public:
  explicit HistoryQuery(std::string location, QObject* parent = nullptr);
  ~HistoryQuery() override;

  // The satellites of the archive come as SatellitesRead.
  void AskSatellites();
  void Ask(HistoryRequest request);

 signals:
  void SatellitesRead(const std::vector<std::string>& satellites, const QString& failure);
  void Answered(const HistoryAnswer& answer);

 private:
  void Work();
  Failure Open();
  HistoryAnswer Read(const HistoryRequest& request, std::uint64_t generation);
  // The first and last reception time of the satellite's beacons.
  Result<std::pair<std::int64_t, std::int64_t>> Extent(const std::string& satellite);
  // Where the pass that ends at `last` began: after the last silence of ten
  // minutes or more.
  Result<std::int64_t> PassStart(const std::string& satellite, std::int64_t last);

  const std::string location_;
  std::unique_ptr<Archive> archive_;  // on the worker thread only
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<HistoryRequest> pending_;
  bool satellitesAsked_ = false;
  bool stopping_ = false;
  std::uint64_t generation_ = 0;  // of the newest request
  std::thread worker_;
};

}  // namespace orvinel
