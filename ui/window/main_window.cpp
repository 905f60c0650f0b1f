#include "main_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "artwork.h"
#include "channel_schema.h"
#include "channel_statistics.h"
#include "chart.h"
#include "colors.h"
#include "fonts.h"
#include "regional.h"
#include "settings_file.h"
#include "text_fit.h"
#include "text_helpers.h"
#include "widget_look.h"

namespace orvinel {
namespace {

constexpr int kClientWidthTwips = 10545;
constexpr int kClientHeightTwips = 8505;
constexpr int kLoadedChannel = 5;  // Battery Curr

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& place,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(place);
  label->setAlignment(alignment);
  FitCaption(label);
  return label;
}

QLineEdit* MakeLineBox(QWidget* parent, const char* name, const QRect& place,
                       Qt::Alignment alignment, const QColor& textColor) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(place);
  box->setReadOnly(true);
  box->setFrame(false);
  box->setAlignment(alignment | Qt::AlignVCenter);
  box->setFocusPolicy(Qt::NoFocus);
  SetColor(box, QPalette::Base, kGrey);
  SetColor(box, QPalette::Text, textColor);
  return box;
}

}  // namespace

MainWindow::MainWindow(Store& store, PlatformServices services, QWidget* parent)
    : QMainWindow(parent),
      store_(store),
      services_(services.Completed()),
      table_(store),
      decoder_(table_, *this) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Orvinel (Tessvar)"));
  setWindowIcon(AppIcon());
  MakeFixedWindow(this);

  const QScreen* screen = QGuiApplication::primaryScreen();
  const Twips twips(screen ? screen->logicalDotsPerInch() : 96.0);
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  client->setFixedSize(twips(kClientWidthTwips), twips(kClientHeightTwips));
  client->setAutoFillBackground(true);
  // The layout's sizes were made for the classic 8.25 pt dialog font.
  client->setFont(NamedFontOr(QStringLiteral("MS Sans Serif"), 8.25, QFont::Normal));
  SetColor(client, QPalette::Window, kGrey);
  setCentralWidget(client);

  BuildMenus();
  BuildControls(twips);
  FitTexts(twips);
  BuildKeys();
  setAcceptDrops(true);
  batch_ = std::make_unique<BatchLoader>(store_, *this, *services_.dialog, *services_.messages);
  connect(openKiss_, &QAction::triggered, this, [this] {
    if (MayOpenFiles()) batch_->Open(CaptureKind::Kiss);
  });
  connect(openText_, &QAction::triggered, this, [this] {
    if (MayOpenFiles()) batch_->Open(CaptureKind::HexDump);
  });
  exports_ = std::make_unique<ExportCommands>(store_, *this, *services_.messages);
  connect(writeCsv_, &QAction::triggered, this, [this] { exports_->WriteCSVFile(); });
  connect(writeTlm_, &QAction::triggered, this, [this] { exports_->WriteTLMFile(); });
  snapshot_ =
      std::make_unique<SnapshotCommand>(store_, *this, *services_.messages, *services_.launcher);
  connect(snapshotButton_, &QPushButton::clicked, this, [this] { snapshot_->SaveSnapshot(); });
  connect(info_, &QAction::triggered, this, &MainWindow::ShowAbout);
  live_ = std::make_unique<LiveConnection>(store_, decoder_);
  connect(live_.get(), &LiveConnection::StatusChanged, this, [this](const QString& text) {
    status_->setText(text);
    status_->home(false);  // what goes on is said first: a long text loses its end
  });
  connect(live_.get(), &LiveConnection::FramesArrived, this, &MainWindow::LiveRefresh);
  connect(live_.get(), &LiveConnection::RecordingFailed, this, &MainWindow::TellRecordingFailure);
  connect(connect_, &QAction::triggered, this, &MainWindow::ConnectToServer);
  connect(disconnect_, &QAction::triggered, this, &MainWindow::Disconnect);
  EnableLiveCommands();

  InitChannelLabels();
  snapshot_->SetDefaultFolder(
      QFile::encodeName(DefaultPictureFolder(services_.programFolder, services_.picturesFolder))
          .toStdString());
  ApplySettings(
      ReadSettingsFile(SettingsFilePath(services_.programFolder, services_.userConfigFolder)));
  snapshotSurface_ = new SnapshotSurface(client);

  setFixedSize(sizeHint());
  CentreOnScreen(this);
}

void MainWindow::BuildMenus() {
  // Each caption carries its mnemonic (Alt+F opens "File").
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("MnuFile"));
  openKiss_ = file->addAction(QStringLiteral("&Open KISS File"));
  openKiss_->setObjectName(QStringLiteral("MnuOpenKISSFile"));
  openKiss_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  openText_ = file->addAction(QStringLiteral("Open &Text File"));
  openText_->setObjectName(QStringLiteral("MenuFileOpen"));
  openText_->setEnabled(false);
  file->addSeparator();
  connect_ = file->addAction(QStringLiteral("Co&nnect to KISS Server..."));
  connect_->setObjectName(QStringLiteral("MnuConnect"));
  disconnect_ = file->addAction(QStringLiteral("&Disconnect"));
  disconnect_->setObjectName(QStringLiteral("MnuDisconnect"));
  file->addSeparator();
  exit_ = file->addAction(QStringLiteral("E&xit"));
  exit_->setObjectName(QStringLiteral("MenuFileExit"));
  exit_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  connect(exit_, &QAction::triggered, this, &MainWindow::ExitProgram);

  QMenu* tlm = menuBar()->addMenu(QStringLiteral("&TLM File"));
  tlm->setObjectName(QStringLiteral("MnuSettings"));
  writeCsv_ = tlm->addAction(QStringLiteral("Write &CSV File"));
  writeCsv_->setObjectName(QStringLiteral("WriteCSVFile"));
  writeTlm_ = tlm->addAction(QStringLiteral("Write TL&M File"));
  writeTlm_->setObjectName(QStringLiteral("WriteTLMFile"));

  info_ = menuBar()->addAction(QStringLiteral("&Info"));
  info_->setObjectName(QStringLiteral("MnuInfo"));
}

void MainWindow::BuildControls(const Twips& twips) {
  QWidget* client = centralWidget();

  frameLog_ = new FrameLogView(log_, client);
  frameLog_->setObjectName(QStringLiteral("Text5"));
  frameLog_->setGeometry(twips.Rect(120, 120, 10335, 1815));
  frameLog_->setFont(
      NamedFontOr(QStringLiteral("Consolas"), 8.25, QFont::Normal, QFontDatabase::FixedFont));

  panel_ = new ChannelPanel(twips, client);
  panel_->setGeometry(0, twips(ChannelPanel::kTopTwips), client->width(), twips(735));
  connect(panel_, &ChannelPanel::ChannelChosen, this, &MainWindow::SelectChannel);

  obcTimeCaption_ =
      MakeLabel(client, "Label6", QStringLiteral("OBC Time"), twips.Rect(3840, 3000, 735, 255));
  obcTimeLabel_ = MakeLabel(client, "Label5", QString(), twips.Rect(4800, 3000, 1815, 255),
                            Qt::AlignRight | Qt::AlignVCenter);
  rxTimeCaption_ =
      MakeLabel(client, "Label4", QStringLiteral("RX Time"), twips.Rect(7320, 3000, 735, 255));
  rxTimeLabel_ = MakeLabel(client, "Label3", QString(), twips.Rect(8280, 3000, 1935, 255),
                           Qt::AlignRight | Qt::AlignVCenter);

  chartFrame_ = new QGroupBox(client);
  chartFrame_->setObjectName(QStringLiteral("Frame1"));
  chartFrame_->setGeometry(twips.Rect(120, 3240, 10335, 4695));
  chartFrame_->setFont(NamedFontOr(QStringLiteral("MS Sans Serif"), 9.75, QFont::Bold));

  chart_ = new QtChart(twips.Dpi(), chartFrame_);
  chart_->setFont(client->font());
  // A line under the chart sums the channel up; the chart leaves it room.
  chart_->setGeometry(twips.Rect(120, 240, 9975, 4080));
  chart_->SetRowDescriber([this](int row) { return DescribeRecord(row); });
  statistics_ =
      MakeLabel(chartFrame_, "ChartStatistics", QString(), twips.Rect(120, 4320, 9600, 255));
  statistics_->setFont(client->font());
  // Not a caption: it wraps within the chart instead of growing to its text.
  startHint_ = new QLabel(QStringLiteral("Open a capture with File > Open KISS File (Ctrl+O), drop "
                                         "capture files here, or receive a pass with File > "
                                         "Connect to KISS Server…"),
                          chartFrame_);
  startHint_->setObjectName(QStringLiteral("ChartHint"));
  startHint_->setFont(client->font());
  startHint_->setAlignment(Qt::AlignCenter);
  startHint_->setWordWrap(true);
  startHint_->setAttribute(Qt::WA_TransparentForMouseEvents);  // the chart keeps its hover

  // Created after the chart so it stays on top where they overlap.
  barsCheck_ = new QCheckBox(QStringLiteral("B"), chartFrame_);
  barsCheck_->setObjectName(QStringLiteral("Check1"));
  barsCheck_->setFont(client->font());
  barsCheck_->setGeometry(twips.Rect(9840, 4320, 375, 255));
  barsCheck_->setChecked(true);
  barsCheck_->setToolTip(QStringLiteral("Bars (clear for a line)"));
  barsCheck_->setAutoFillBackground(true);
  barsCheck_->setStyleSheet(
      QStringLiteral("QCheckBox { spacing: 1px; }"));  // "B" fits its 375 twips
  barsCheck_->raise();
  connect(barsCheck_, &QCheckBox::clicked, this, &MainWindow::ToggleBars);

  snapshotButton_ = new QPushButton(QStringLiteral("S"), client);
  snapshotButton_->setObjectName(QStringLiteral("Command1"));
  snapshotButton_->setGeometry(twips.Rect(120, 8040, 495, 315));
  snapshotButton_->setToolTip(QStringLiteral("Save a picture of the window"));

  status_ =
      MakeLineBox(client, "Text4", twips.Rect(720, 8040, 7335, 285), Qt::AlignLeft, kStatusGrey);
  counter_ = MakeLineBox(client, "Text2", twips.Rect(8280, 8040, 735, 285), Qt::AlignRight,
                         palette().color(QPalette::WindowText));

  browser_ = new QScrollBar(Qt::Horizontal, client);
  browser_->setObjectName(QStringLiteral("HScroll1"));
  browser_->setGeometry(twips.Rect(9240, 8040, 1215, 375));
  browser_->setRange(1, 32767);
  browser_->setValue(1);
  browser_->setSingleStep(1);
  browser_->setPageStep(1);
  browser_->setTracking(false);  // a dragged thumb counts once it is released
  connect(browser_, &QScrollBar::valueChanged, this, &MainWindow::ShowBrowsedRecord);
}

MainWindow::~MainWindow() {
  delete about_;
}

void MainWindow::HideStartHint() {
  startHint_->hide();
}

void MainWindow::ApplySettings(const Settings& settings) {
  if (settings.imagePath)
    snapshot_->SetFolder(QFile::encodeName(*settings.imagePath).toStdString());
  if (settings.showSnapshotButton) snapshotButton_->setVisible(*settings.showSnapshotButton);
}

void MainWindow::showEvent(QShowEvent* event) {
  // The border is fixed, so the surface is fitted once, when first shown.
  QMainWindow::showEvent(event);
  snapshotSurface_->FitTo(centralWidget()->size());
  // The chart may have grown with the window; the hint stays in its middle.
  const int margin = chart_->width() / 8;
  startHint_->setGeometry(chart_->geometry().adjusted(margin, 0, -margin, 0));
}

void MainWindow::ExitProgram() {
  batch_->Stop();
  live_->Stop();
  if (about_) about_->close();
  QApplication::quit();
}

void MainWindow::ShowAbout() {
  if (!about_) about_ = new AboutWindow;
  about_->show();
  about_->raise();
  about_->activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The program ends once its last window is closed; a batch must not go on
  // writing into a closed window, nor a connection on into a closed file.
  batch_->Stop();
  live_->Stop();
  QMainWindow::closeEvent(event);
}

void MainWindow::InitChannelLabels() {
  for (int i = 0; i < kChannelCount; ++i)
    panel_->ChannelButton(i)->setText(Latin1(Channel(i).caption));
  for (int i = 1; i < kChannelCount; ++i) panel_->Unit(i)->setText(Latin1(Channel(i).unit));
}

void MainWindow::SelectChannel(int index) {
  if (index < 0 || index >= kChannelCount) return;
  selectedChannel_ = index;
  QString caption = panel_->ChannelButton(index)->text();
  const QString unit = panel_->Unit(index)->text();
  if (!unit.isEmpty()) caption += QStringLiteral(" (") + unit + u')';
  chartFrame_->setTitle(caption);
  for (int i = 0; i < kChannelCount; ++i) {
    if (i == index) continue;
    panel_->SetValueBackground(i, Qt::white);
    panel_->ClearChannelButton(i);
  }
  panel_->SetValueBackground(index, kSelectedYellow);
  DrawChannel(index);
}

void MainWindow::ToggleBars() {
  DrawChannel(selectedChannel_);
}

void MainWindow::DrawChannel(int channel) {
  chart_->Show(ChartOf(store_, channel, barsCheck_->isChecked()));
  chart_->MarkRow(RecordOnDisplay() ? browser_->value() : 0);
  statistics_->setText(StatisticsText(channel));
}

QString MainWindow::StatisticsText(int channel) const {
  const auto statistics = StatisticsOf(store_, channel);
  if (!statistics) return {};
  const char separator = DecimalSeparator();
  QString unit = panel_->Unit(channel)->text();
  if (!unit.isEmpty()) unit.prepend(u' ');
  // The mean to one decimal more than the values carry.
  const double scale = std::pow(10.0, std::min(statistics->decimals + 1, 15));
  const double mean = std::isfinite(statistics->mean * scale)
                          ? std::round(statistics->mean * scale) / scale
                          : statistics->mean;
  return QStringLiteral("min %1%4   max %2%4   mean %3%4")
      .arg(Latin1(NumberText(statistics->minimum, separator)),
           Latin1(NumberText(statistics->maximum, separator)), Latin1(NumberText(mean, separator)),
           unit);
}

QString MainWindow::DescribeRecord(int row) const {
  if (row < 1 || row > store_.TlmCount || !Store::IsSlot(row)) return {};
  const TlmRecord& record = store_.Slot(row);
  const int channel = selectedChannel_;
  QString text = QStringLiteral("#%1").arg(row);
  if (!record.RxTime.empty()) text += QStringLiteral(", ") + Latin1(record.RxTime);
  if (channel >= 1 && channel < kChannelCount) {
    text += QStringLiteral(": ") + Latin1(NumberText(record.Value(channel), DecimalSeparator()));
    const QString unit = panel_->Unit(channel)->text();
    if (!unit.isEmpty()) text += u' ' + unit;
  }
  return text;
}

void MainWindow::ShowBrowsedRecord() {
  counter_->setText(QStringLiteral("#%1 / %2").arg(browser_->value()).arg(store_.TlmCount));
  // The minimum stays 1: with no records the browser stands at slot 1.
  browser_->setMaximum(std::max(1, store_.TlmCount));
  ShowRecord(browser_->value());
  chart_->MarkRow(RecordOnDisplay() ? browser_->value() : 0);
}

void MainWindow::ShowRecord(int n) {
  if (!Store::IsSlot(n)) return;
  if (n > store_.TlmCount) {
    // A slot beyond the count holds a record of an earlier batch: never shown.
    for (int i = 0; i < kChannelCount; ++i) panel_->SetValueText(i, QString());
    rxTimeLabel_->clear();
    obcTimeLabel_->clear();
    return;
  }
  const TlmRecord& record = store_.Slot(n);
  const char separator = DecimalSeparator();
  for (int i = 1; i < kChannelCount; ++i)
    panel_->SetValueText(i, Latin1(NumberText(record.Value(i), separator)));
  panel_->SetValueText(0, Latin1(record.SatId));
  rxTimeLabel_->setText(Latin1(record.RxTime));
  const auto date = UnixToDate(record.Value(1));
  obcTimeLabel_->setText(date ? DateTimeText(*date) : QString());
  // Texts the window was not sized for (another locale, odd bytes) still show whole.
  FitTimeLabels();
}

void MainWindow::AppendFrameLog(std::string_view rxTime, std::string_view text) {
  // The view learns of the new lines at the end of the file.
  log_.Append(rxTime, text);
}

void MainWindow::LoadFinished() {
  if (log_.LineCount() != linesShown_) {
    linesShown_ = log_.LineCount();
    frameLog_->LinesAdded();
  }
  setCursor(Qt::ArrowCursor);
  SelectChannel(kLoadedChannel);
  panel_->ChannelButton(kLoadedChannel)->setChecked(true);
  ShowBrowsedRecord();
}

void MainWindow::SetOpenCommandsEnabled(bool enabled) {
  // "Open Text File" is greyed out for good; it only follows the batch when
  // something has enabled it.
  if (!enabled) openTextWasEnabled_ = openText_->isEnabled();
  batchRunning_ = !enabled;
  openKiss_->setEnabled(enabled);
  openText_->setEnabled(enabled && openTextWasEnabled_);
  EnableLiveCommands();
}

void MainWindow::ShowHourglass() {
  setCursor(Qt::WaitCursor);
}

}  // namespace orvinel
