/*
 * Turns the controls, zooms and pans into HistoryRequests, hands them to the HistoryQuery worker,
 * and draws its answers and events on the plots. Every request passes through Ask, which fills in
 * the satellite, channels, clock, bucket count and a copy of the limits, and sets waiting_.
 * TakeAnswer stores the stretch worked out and its generation, and ShowEvents accepts only events
 * of that generation. A timer repeats the last request as a look while the stretch ends within a
 * minute of now and no request is out.
 */
#include "history_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QSettings>
#include <algorithm>

#include "channel_schema.h"
#include "number_text.h"
#include "regional.h"
#include "utc_time.h"
#include "widget_look.h"

namespace orvinel {
namespace {

// The narrowest stretch a zoom can reach, ten seconds: ZoomAround never asks for less.
constexpr std::int64_t kShortestSpan = 10 * 1000;
// Each +/- key press divides or multiplies the span by this; an arrow key moves it by a tenth of
// the span.
constexpr double kKeyZoom = 1.5;
constexpr double kKeyPan = 0.1;
constexpr int kLiveInterval = 500;  // milliseconds between two looks at a growing archive
// Example: with now at 1,000,000 a stretch ending at 930,000 is older than 940,000 and is not
// asked again.
constexpr std::int64_t kLiveReach = 60 * 1000;  // a stretch ending this close to now is live
}  // namespace

// All History/ keys (satellite, channels, range, geometry) are read and written through this one
// settings scope.
QSettings HistoryWindow::Stored() {
  return QSettings(QStringLiteral("Orvinel"), QStringLiteral("Orvinel"));
}

HistoryWindow::HistoryWindow(const std::string& archive, std::function<std::int64_t()> now,
                             FileDialog& dialog, QWidget* parent)
    : QWidget(parent, Qt::Window),
      now_(std::move(now)),
      dialog_(dialog),
      query_(new HistoryQuery(archive)) {
  // BuildControls must run before the connects, because the slots and lambdas use status_,
  // satellite_ and the plots it creates.
  setObjectName(QStringLiteral("HistoryWindow"));
  setWindowTitle(QStringLiteral("History – Orvinel"));
  // Closing deletes the window; the destructor then retires the query instead of deleting it.
  setAttribute(Qt::WA_DeleteOnClose);
  BuildControls();
  connect(query_, &HistoryQuery::SatellitesRead, this, &HistoryWindow::FillSatellites);
  connect(query_, &HistoryQuery::Answered, this, &HistoryWindow::TakeAnswer);
  connect(query_, &HistoryQuery::BeaconRead, this, &HistoryWindow::ShowBeacon);
  connect(query_, &HistoryQuery::EventsFound, this, &HistoryWindow::ShowEvents);
  LoadLimits();
  connect(query_, &HistoryQuery::Exported, this,
          [this](const QString& path, qint64 records, const QString& failure) {
            // Cleared when the export reports back, so a later close does not emit ExportStopped
            // for a finished file.
            exporting_.clear();
            status_->setText(
                failure.isEmpty()
                    ? QStringLiteral("%1 has been written (%2 records)").arg(path).arg(records)
                    : QStringLiteral("Cannot write %1: %2").arg(path, failure));
          });
  // Starts the chain: SatellitesRead reaches FillSatellites, which asks for the chosen range.
  query_->AskSatellites();
  liveTimer_.setInterval(kLiveInterval);
  connect(&liveTimer_, &QTimer::timeout, this, &HistoryWindow::AskAgainIfLive);
  liveTimer_.start();
  const QByteArray geometry = Stored().value(QStringLiteral("History/Geometry")).toByteArray();
  // An empty or rejected saved geometry falls back to 900 by 640.
  if (geometry.isEmpty() || !restoreGeometry(geometry)) resize(900, 640);
}

HistoryWindow::~HistoryWindow() {
  // The archive may be slow or away: the window goes now, the query when done.
  query_->Retire();
}

void HistoryWindow::FillSatellites(const std::vector<std::string>& satellites, int newest,
                                   const QString& failure) {
  // On failure or an empty archive the satellite box stays empty, so Ask and the live timer do
  // nothing afterwards.
  if (!failure.isEmpty()) {
    status_->setText(QStringLiteral("The archive cannot be read: ") + failure);
    return;
  }
  if (satellites.empty()) {
    status_->setText(QStringLiteral("The archive holds no beacons yet."));
    return;
  }
  const QString remembered = Stored().value(QStringLiteral("History/Satellite")).toString();
  // Blocked so that adding items and setting the index do not each fire AskChosen; it is asked
  // once, explicitly, at the end.
  QSignalBlocker quiet(satellite_);
  for (const std::string& name : satellites) satellite_->addItem(Latin1(name));
  const int index = satellite_->findText(remembered);
  // The remembered satellite wins; otherwise `newest` is clamped into the list, so an index of -1
  // becomes 0.
  satellite_->setCurrentIndex(index >= 0 ? index : std::clamp(newest, 0, satellite_->count() - 1));
  AskChosen();
}

std::vector<int> HistoryWindow::ChosenChannels() const {
  // A box set to "(none)" carries 0 and is skipped; only channels 1 and up go into the request.
  std::vector<int> chosen;
  for (const QComboBox* box : channels_)
    if (const int channel = box->currentData().toInt(); channel > 0) chosen.push_back(channel);
  return chosen;
}

void HistoryWindow::ShowPlots() {
  // Only the lowest visible plot shows the time axis; with no plot visible, last stays -1 and none
  // shows it.
  int last = -1;
  for (int k = 0; k < kPlots; ++k) {
    const int channel = channels_[static_cast<std::size_t>(k)]->currentData().toInt();
    plots_[static_cast<std::size_t>(k)]->setVisible(channel > 0);
    if (channel > 0) last = k;
  }
  for (int k = 0; k < kPlots; ++k) plots_[static_cast<std::size_t>(k)]->SetTimeAxisShown(k == last);
}

void HistoryWindow::LoadLimits() {
  // What is wrong in the file is told by the main window.
  Result<LimitsReading> read = ReadUserLimits();
  // When the limits file cannot be read, empty limits are used rather than the previous ones.
  limits_ = read.ok() ? std::move(read.value().limits) : Limits();
}

void HistoryWindow::AskChosen(bool look) {
  // Looks from the timer come every 500 ms, so they skip rereading the file and writing the
  // settings.
  if (!look) {
    LoadLimits();  // a choice sees the limits file as it is now
    Remember();
  }
  HistoryRequest request;
  request.look = look;
  // The box's items follow the order of HistoryRange, so its index is cast straight to the enum.
  request.range = static_cast<HistoryRange>(range_->currentIndex());
  request.from = fromEdit_->dateTime().toMSecsSinceEpoch();
  request.until = untilEdit_->dateTime().toMSecsSinceEpoch();
  // Marks the coming answer as the chosen range's, so TakeAnswer moves the Home target to it.
  askedChosen_ = true;
  Ask(std::move(request));
}

void HistoryWindow::AskShown(std::int64_t from, std::int64_t until, bool look) {
  // An empty or reversed stretch is dropped, for example a ZoomTo whose two ends fall on the same
  // millisecond.
  if (until <= from) return;
  HistoryRequest request;
  request.look = look;
  request.range = HistoryRange::Given;
  request.from = from;
  request.until = until;
  askedChosen_ = false;
  Ask(std::move(request));
}

void HistoryWindow::Ask(HistoryRequest request) {
  ShowPlots();
  // With no satellite the plots' visibility is still updated, but nothing is asked.
  if (satellite_->count() == 0) return;
  request.satellite = satellite_->currentText().toStdString();
  request.channels = ChosenChannels();
  request.now = now_();
  // All plots share one set of buckets, sized to the first plot's columns and never fewer than
  // one.
  request.buckets = std::max(1, plots_[0]->Columns());
  // The worker gets its own copy, so a later LoadLimits does not change the limits of a request
  // already out.
  request.limits = std::make_shared<Limits>(limits_);
  // Keep the stretch for the next step of a zoom or pan before the answer.
  if (request.range == HistoryRange::Given) {
    from_ = request.from;
    until_ = request.until;
  }
  if (!request.look) status_->setText(QStringLiteral("Reading the archive…"));
  // Holds the live timer back until this request is answered.
  waiting_ = true;
  query_->Ask(std::move(request));
}

void HistoryWindow::TakeAnswer(const HistoryAnswer& answer) {
  waiting_ = false;
  // An unchanged look clears waiting_ but touches neither the plots nor the count of answers.
  if (answer.unchanged) return;
  ++answers_;
  if (answer.failure) {
    status_->setText(QString::fromStdString(*answer.failure));
    // On failure every plot is cleared with an empty stretch and no buckets.
    for (HistoryPlot* plot : plots_) plot->Show(0, 0, {}, 0);
    return;
  }
  from_ = answer.request.from;
  until_ = answer.request.until;
  shownGeneration_ = answer.generation;
  // Only answers to the chosen range move the Home target; zoomed and panned stretches leave it
  // alone.
  if (askedChosen_) {
    chosenFrom_ = from_;
    chosenUntil_ = until_;
  }
  std::int64_t beacons = 0;
  // The status's beacon count is the sum of the bucket counts.
  for (const SummaryBucket& bucket : answer.buckets) beacons += bucket.count;
  // `shown` counts visible plots only, and each plot is passed its position among them.
  for (std::size_t k = 0, shown = 0; k < plots_.size(); ++k) {
    const int channel = channels_[k]->currentData().toInt();
    if (channel <= 0) continue;
    plots_[k]->SetTitle(channels_[k]->currentText(), Latin1(Channel(channel).unit));
    plots_[k]->SetLimits(limits_.For(answer.request.satellite, channel));
    // Marks of an earlier answer are cleared; ShowEvents sets new ones if events come for this
    // generation.
    plots_[k]->SetEvents({});
    plots_[k]->Show(from_, until_, answer.buckets, static_cast<int>(shown++));
  }
  status_->setText(QStringLiteral("%1 – %2 UTC: %3 beacons")
                       .arg(QString::fromStdString(UtcTextOfTime(from_)),
                            QString::fromStdString(UtcTextOfTime(until_)))
                       .arg(beacons));
}

void HistoryWindow::AskAgainIfLive() {
  // Skipped while hidden, while a request is out, with no satellites, or when until_ lies more
  // than a minute before now.
  if (!isVisible() || waiting_ || satellite_->count() == 0 || until_ < now_() - kLiveReach) return;
  // The chosen range moves with the present; a stretch zoomed to stays.
  if (askedChosen_)
    AskChosen(true);
  else
    AskShown(from_, until_, true);
}

void HistoryWindow::ShowBeacon(std::int64_t time, const std::optional<ArchivedBeacon>& beacon) {
  // With no beacon both the panel and the tips keep what they showed.
  if (!beacon) return;
  // Answers to earlier clicks or hovers carry other times and are ignored here; one answer can
  // serve both the panel and the tip.
  if (time == clicked_) recordPanel_->Show(*beacon);
  if (time == hovered_) {
    const QString more = HistoryRecordPanel::StationText(*beacon);
    for (HistoryPlot* plot : plots_) plot->AddToTip(time, more);
  }
}

void HistoryWindow::ShowEvents(std::uint64_t generation, const std::vector<HistoryEvent>& events,
                               bool complete) {
  // Events found for an answer since replaced are dropped.
  if (generation != shownGeneration_) return;
  std::vector<HistoryPlot::Event> marks;
  const char separator = DecimalSeparator();
  for (const HistoryEvent& event : events) {
    QString text = QString::fromStdString(UtcTextOfTime(event.time)) + QStringLiteral(" UTC: ") +
                   Latin1(EventName(event.kind)) + QStringLiteral(" (") +
                   Latin1(Channel(event.channel).caption) + u' ' +
                   Latin1(NumberText(event.value, separator)) + u')';
    marks.push_back({event.time, std::move(text)});
  }
  for (HistoryPlot* plot : plots_) plot->SetEvents(marks);
  // Appends to the text TakeAnswer left, which holds because events come after their own answer.
  if (!complete)
    status_->setText(status_->text() + QStringLiteral("; zoom in to see events"));
  else if (!events.empty())
    status_->setText(status_->text() + (events.size() == 1
                                            ? QStringLiteral(", 1 event")
                                            : QStringLiteral(", %1 events").arg(events.size())));
}

// `at` is the fraction of the span that stays in place. Example: 0 to 100,000 with at 0.25 and
// factor 1/1.5 gives wanted 66,666.7, centre 25,000, and a new stretch of 8,333 to 74,999.
void HistoryWindow::ZoomAround(double at, double factor) {
  const double span = static_cast<double>(until_ - from_);
  const double wanted = std::max(static_cast<double>(kShortestSpan), span * factor);
  const double centre = static_cast<double>(from_) + at * span;
  const auto from = static_cast<std::int64_t>(centre - at * wanted);
  AskShown(from, from + static_cast<std::int64_t>(wanted));
}

void HistoryWindow::PanBy(double fraction) {
  // A negative fraction moves earlier; with a span of 600,000 ms the arrow key's 0.1 shifts by
  // 60,000.
  const auto shift = static_cast<std::int64_t>(fraction * static_cast<double>(until_ - from_));
  AskShown(from_ + shift, until_ + shift);
}

void HistoryWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      ZoomAround(0.5, 1 / kKeyZoom);
      break;
    case Qt::Key_Minus:
      ZoomAround(0.5, kKeyZoom);
      break;
    case Qt::Key_Left:
      PanBy(-kKeyPan);
      break;
    case Qt::Key_Right:
      PanBy(kKeyPan);
      break;
    case Qt::Key_Home:
      // Home returns to the chosen range's stretch as a given one, so askedChosen_ becomes false
      // afterwards.
      AskShown(chosenFrom_, chosenUntil_);
      break;
    default:
      // Other keys go to the base class and are not accepted here.
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}

void HistoryWindow::Remember() const {
  QSettings settings = Stored();
  if (satellite_->count() > 0)
    settings.setValue(QStringLiteral("History/Satellite"), satellite_->currentText());
  QStringList chosen;
  for (const QComboBox* box : channels_) {
    const int channel = box->currentData().toInt();
    // A "(none)" box is stored as an empty string, so each later entry keeps its box's position;
    // channels are stored by JSON key.
    chosen << (channel > 0 ? Latin1(Channel(channel).jsonKey) : QString());
  }
  settings.setValue(QStringLiteral("History/Channels"), chosen);
  settings.setValue(QStringLiteral("History/Range"), range_->currentIndex());
}

void HistoryWindow::closeEvent(QCloseEvent* event) {
  // Geometry is saved on every close, so the constructor restores the last size.
  Stored().setValue(QStringLiteral("History/Geometry"), saveGeometry());
  // Deleted on close: the export stops with the query.
  if (!exporting_.isEmpty()) emit ExportStopped(exporting_);
  QWidget::closeEvent(event);
}

}  // namespace orvinel
