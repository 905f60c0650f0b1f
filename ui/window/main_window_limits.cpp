// The main window's limits: the marks of the record on display, and what a
// live pass is told of.
#include <QFile>

#include "channel_schema.h"
#include "main_window.h"
#include "regional.h"
#include "widget_look.h"

namespace orvinel {
namespace {

// The key a reset is told under, once per pass like a channel.
constexpr int kResetTold = -1;

}  // namespace

// Limits are emptied first, so a failed read leaves none from before. The text names the default
// path and only the first problem, e.g. three problems give "(and 2 more wrong lines)". An empty
// text means the read found nothing wrong.
QString MainWindow::LoadLimits() {
  const std::string path = DefaultLimitsPath();
  limits_ = Limits();
  Result<LimitsReading> read = ReadUserLimits();
  if (!read.ok())
    return QFile::decodeName(path.c_str()) + QStringLiteral(": ") + Latin1(*read.failure());
  limits_ = std::move(read.value().limits);
  const std::vector<std::string>& problems = read.value().problems;
  if (problems.empty()) return {};
  QString text = QFile::decodeName(path.c_str()) + QStringLiteral(": ") + Latin1(problems.front());
  if (problems.size() > 1)
    text += QStringLiteral(" (and %1 more wrong lines)").arg(problems.size() - 1);
  return text;
}

// Channel 0 is never checked, since the loop starts at 1. With no record, every mark is cleared.
void MainWindow::ShowLimitMarks(const TlmRecord* record) {
  const char separator = DecimalSeparator();
  for (int k = 1; k < kChannelCount; ++k) {
    const std::optional<LimitCrossing> crossing =
        record ? limits_.Check(record->SatId, k, record->Value(k)) : std::nullopt;
    if (crossing)
      panel_->SetLimitMark(k, crossing->Level(),
                           Latin1(CrossingText(*crossing, Channel(k).unit, separator)));
    else
      panel_->SetLimitMark(k, std::nullopt, QString());
  }
}

// A browser row outside 1..TlmCount, such as the empty slot past the last record, names no
// satellite.
std::string MainWindow::ShownSatellite() const {
  const int row = browser_->value();
  return row >= 1 && row <= store_.TlmCount ? store_.Slot(row).SatId : std::string();
}

// This does nothing until a pass has built its check. It stops at the first row that is not a
// slot. Only red crossings and resets are told.
void MainWindow::WatchLiveRecords(int first, int last) {
  if (!liveCheck_) return;
  const char separator = DecimalSeparator();
  for (int row = first; row <= last && Store::IsSlot(row); ++row) {
    const TlmRecord& record = store_.Slot(row);
    const RecordFindings& findings = liveCheck_->Check(record);
    const QString satellite = Latin1(record.SatId);
    for (const auto& [channel, crossing] : findings.crossings)
      if (crossing.Level() == LimitLevel::Red)
        TellLive(channel, satellite + u' ' + Latin1(Channel(channel).caption),
                 Latin1(NumberText(record.Value(channel), separator)) + u' ' +
                     Latin1(Channel(channel).unit) + QStringLiteral(", ") +
                     Latin1(CrossingText(crossing, Channel(channel).unit, separator)) +
                     QStringLiteral(" at ") + Latin1(record.RxTime));
    for (const BeaconEvent& event : findings.events)
      if (event.kind == BeaconEventKind::Reset)
        TellLive(kResetTold, satellite + QStringLiteral(" reset"),
                 QStringLiteral("uptime %1 s at %2")
                     .arg(Latin1(NumberText(record.Value(event.channel), separator)),
                          Latin1(record.RxTime)));
  }
}

void MainWindow::TellLive(int key, const QString& title, const QString& text) {
  // The insert fails for a key already told, so each channel and the reset are told once per pass,
  // until toldInPass_ is cleared.
  if (!toldInPass_.insert(key).second) return;
  liveTold_ = title + QStringLiteral(": ") + text;
  // Showing the kept live status again puts the new told text before it.
  ShowLiveStatus(liveStatus_);
  services_.notifier->Notify(title, text);
}

void MainWindow::ShowLiveStatus(const QString& text) {
  // The text is kept so that TellLive can rebuild the line with it.
  liveStatus_ = text;
  status_->setText(liveTold_.isEmpty() ? text : liveTold_ + QStringLiteral("   ") + text);
  status_->home(false);  // what goes on is said first: a long text loses its end
}

}  // namespace orvinel
