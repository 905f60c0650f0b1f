// The History window's controls: the satellite, the channels and the range
// above the plots, the beacon clicked beside them, the status and the
// output commands below.
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "channel_schema.h"
#include "history_window.h"
#include "widget_look.h"

namespace orvinel {
namespace {

// Must keep the order of HistoryRange, since the window casts the selected index straight to that
// enum.
const char* const kRangeNames[] = {"Last pass", "24 hours",      "7 days",
                                   "30 days",   "Whole archive", "From/until"};

QDateTime Utc(std::int64_t time) {
  return QDateTime::fromMSecsSinceEpoch(time, Qt::UTC);
}

}  // namespace

void HistoryWindow::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  auto* choices = new QHBoxLayout;
  auto* satelliteLabel = new QLabel(QStringLiteral("&Satellite:"), this);
  satellite_ = new QComboBox(this);
  satellite_->setObjectName(QStringLiteral("HistorySatellite"));
  satellite_->setAccessibleName(QStringLiteral("Satellite"));
  satelliteLabel->setBuddy(satellite_);
  choices->addWidget(satelliteLabel);
  choices->addWidget(satellite_);

  // Read once; the channel boxes and the range box all start from these stored values.
  const QSettings settings = Stored();
  const QStringList remembered = settings.value(QStringLiteral("History/Channels")).toStringList();
  for (int k = 0; k < kPlots; ++k) {
    auto* label = new QLabel(QStringLiteral("Channel &%1:").arg(k + 1), this);
    QComboBox* box = new QComboBox(this);
    box->setObjectName(QStringLiteral("HistoryChannel%1").arg(k + 1));
    box->setAccessibleName(QStringLiteral("Channel %1").arg(k + 1));
    // Only boxes 2 to 4 offer "(none)" with data 0, so the first always shows a channel; channel 0
    // is offered in no box.
    if (k > 0) box->addItem(QStringLiteral("(none)"), 0);
    for (int channel = 1; channel < kChannelCount; ++channel)
      box->addItem(Latin1(Channel(channel).caption), channel);
    // Remembered by key; a caption is what earlier versions remembered.
    const QString chosen = k < remembered.size() ? remembered[k]
                           : k == 0              ? Latin1(Channel(kFirstHistoryChannel).jsonKey)
                                                 : QString();
    // The key is tried first and the caption text second; when neither matches, index 0 is taken
    // ("(none)", or the first channel in box 1).
    const int byKey = ChannelWithKey(chosen.toStdString());
    const int index = byKey > 0 ? box->findData(byKey) : box->findText(chosen);
    box->setCurrentIndex(index >= 0 ? index : 0);
    label->setBuddy(box);
    choices->addWidget(label);
    choices->addWidget(box);
    channels_[static_cast<std::size_t>(k)] = box;
    // A channel change keeps the stretch on display rather than working the chosen range out
    // again, so askedChosen_ becomes false.
    connect(box, &QComboBox::currentIndexChanged, this, [this] {
      Remember();
      AskShown(from_, until_);
    });
  }
  layout->addLayout(choices);

  auto* when = new QHBoxLayout;
  auto* rangeLabel = new QLabel(QStringLiteral("&Range:"), this);
  range_ = new QComboBox(this);
  range_->setObjectName(QStringLiteral("HistoryRange"));
  range_->setAccessibleName(QStringLiteral("Range"));
  for (const char* name : kRangeNames) range_->addItem(QString::fromLatin1(name));
  // The stored index is clamped into the list; Whole archive is the default when nothing is
  // stored.
  range_->setCurrentIndex(std::clamp(
      settings.value(QStringLiteral("History/Range"), static_cast<int>(HistoryRange::Whole))
          .toInt(),
      0, range_->count() - 1));
  rangeLabel->setBuddy(range_);
  fromEdit_ = new QDateTimeEdit(this);
  untilEdit_ = new QDateTimeEdit(this);
  // Both edits start at now; the next line then moves From back 24 hours.
  for (QDateTimeEdit* edit : {fromEdit_, untilEdit_}) {
    edit->setTimeSpec(Qt::UTC);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    edit->setDateTime(Utc(now_()));
  }
  fromEdit_->setDateTime(Utc(now_() - 24LL * 3600 * 1000));
  fromEdit_->setObjectName(QStringLiteral("HistoryFrom"));
  fromEdit_->setAccessibleName(QStringLiteral("From (UTC)"));
  untilEdit_->setObjectName(QStringLiteral("HistoryUntil"));
  untilEdit_->setAccessibleName(QStringLiteral("Until (UTC)"));
  auto* fromLabel = new QLabel(QStringLiteral("&From (UTC):"), this);
  fromLabel->setBuddy(fromEdit_);
  auto* untilLabel = new QLabel(QStringLiteral("&Until:"), this);
  untilLabel->setBuddy(untilEdit_);
  when->addWidget(rangeLabel);
  when->addWidget(range_);
  when->addWidget(fromLabel);
  when->addWidget(fromEdit_);
  when->addWidget(untilLabel);
  when->addWidget(untilEdit_);
  when->addStretch(1);
  layout->addLayout(when);
  const auto given = [this] {
    return range_->currentIndex() == static_cast<int>(HistoryRange::Given);
  };
  // The edits are enabled only for From/until, the one range that reads them.
  fromEdit_->setEnabled(given());
  untilEdit_->setEnabled(given());
  // Any range change asks the chosen range again, which also rereads the limits and remembers the
  // choices.
  connect(range_, &QComboBox::currentIndexChanged, this, [this, given] {
    fromEdit_->setEnabled(given());
    untilEdit_->setEnabled(given());
    AskChosen();
  });
  for (QDateTimeEdit* edit : {fromEdit_, untilEdit_})
    connect(edit, &QDateTimeEdit::editingFinished, this, [this, given] {
      if (given()) AskChosen();
    });
  // FillSatellites blocks this signal while it fills the box, so each satellite added does not
  // ask.
  connect(satellite_, &QComboBox::currentIndexChanged, this, [this] { AskChosen(); });

  auto* middle = new QHBoxLayout;
  plotArea_ = new QWidget(this);
  auto* plots = new QVBoxLayout(plotArea_);
  plots->setContentsMargins(0, 0, 0, 0);
  middle->addWidget(plotArea_, 1);
  recordPanel_ = new HistoryRecordPanel(this);
  middle->addWidget(recordPanel_);
  layout->addLayout(middle, 1);
  for (int k = 0; k < kPlots; ++k) {
    auto* plot = new HistoryPlot(plotArea_);
    plot->setObjectName(QStringLiteral("HistoryPlot%1").arg(k + 1));
    plots->addWidget(plot, 1);
    plots_[static_cast<std::size_t>(k)] = plot;
    connect(plot, &HistoryPlot::ZoomAround, this, &HistoryWindow::ZoomAround);
    connect(plot, &HistoryPlot::PanBy, this, &HistoryWindow::PanBy);
    // `a` and `b` are fractions of the shown span. Example: 0 to 1,000,000 with 0.2 and 0.5 asks
    // for 200,000 to 500,000.
    connect(plot, &HistoryPlot::ZoomTo, this, [this](double a, double b) {
      const double span = static_cast<double>(until_ - from_);
      AskShown(from_ + static_cast<std::int64_t>(a * span),
               from_ + static_cast<std::int64_t>(b * span));
    });
    connect(plot, &HistoryPlot::ResetAsked, this, [this] { AskShown(chosenFrom_, chosenUntil_); });
    // The time is stored before asking, so ShowBeacon shows only the answer to the latest click; a
    // newer question replaces one not yet read.
    connect(plot, &HistoryPlot::BeaconClicked, this, [this](std::int64_t time) {
      clicked_ = time;
      query_->AskBeacon(satellite_->currentText().toStdString(), time);
    });
    connect(plot, &HistoryPlot::BeaconHovered, this, [this](std::int64_t time) {
      hovered_ = time;
      query_->AskBeacon(satellite_->currentText().toStdString(), time);
    });
  }
  auto* bottom = new QHBoxLayout;
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("HistoryStatus"));
  bottom->addWidget(status_, 1);
  exportButton_ = new QPushButton(QStringLiteral("&Export range..."), this);
  exportButton_->setObjectName(QStringLiteral("HistoryExport"));
  connect(exportButton_, &QPushButton::clicked, this, &HistoryWindow::ExportRange);
  bottom->addWidget(exportButton_);
  pictureButton_ = new QPushButton(QStringLiteral("Save &picture..."), this);
  pictureButton_->setObjectName(QStringLiteral("HistoryPicture"));
  connect(pictureButton_, &QPushButton::clicked, this, &HistoryWindow::SavePicture);
  bottom->addWidget(pictureButton_);
  layout->addLayout(bottom);
  // Strong focus lets the window receive the zoom, pan and Home keys.
  setFocusPolicy(Qt::StrongFocus);
  // Hides the plots whose box is "(none)" before any answer comes.
  ShowPlots();
}

}  // namespace orvinel
