/*
 * Builds the main window's menus and controls and keeps them in step with the Store, the frame log
 * and the commands. Sizes and gaps are given in twips, turned into pixels from the primary
 * screen's logical DPI, and laid out as a column of frame log, channel panel, chart frame and a
 * bottom row. The window takes ownership of its commands in Adopt and then shows what they report:
 * log lines collect in log_ and reach the view in LoadFinished, and the browser scroll bar picks
 * the record slot that the panel and the chart's marker show. Choosing a channel retitles the
 * chart, highlights that channel and redraws it with its statistics and limits.
 */
#include "main_window.h"

#include <QApplication>
#include <QBoxLayout>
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
#include "number_text.h"
#include "regional.h"
#include "settings_file.h"
#include "text_fit.h"
#include "user_settings.h"
#include "whole_text_line.h"
#include "widget_look.h"

namespace orvinel {
namespace {

// Places in twips from the client area's top left at the window's default
// size: the frame log and the chart take what the window grows by.
constexpr int kLeftEdge = 120;
// The right margin is the span from this edge to the client width.
constexpr int kRightEdge = 10455;
constexpr int kClientWidth = 10545;
constexpr int kLogTop = 120;
constexpr int kLogBottom = 1935;
constexpr int kPanelTop = 2160;
constexpr int kPanelBottom = 3255;
constexpr int kChartFrameBottom = 7935;
constexpr int kBottomRowTop = 8040;
constexpr int kBottomRowBottom = 8415;  // the record browser's lower edge
constexpr int kClientHeight = 8505;
constexpr int kButtonWidth = 495;
constexpr int kButtonHeight = 315;
constexpr int kStatusLeft = 720;
constexpr int kLineBoxHeight = 285;
constexpr int kCounterLeft = 8280;
constexpr int kCounterWidth = 735;
constexpr int kBrowserLeft = 9240;
constexpr int kBrowserWidth = 1215;
// The counter box is made wide enough to show this text whole.
const QString kLongestCounter = QStringLiteral("#1000 / 1000");

// A read-only, frameless field that neither Tab nor a click can focus, so it works as a display;
// it sits on kGrey in the given text colour.
QLineEdit* MakeLineBox(QWidget* parent, const char* name, Qt::Alignment alignment,
                       const QColor& textColor) {
  auto* box = new WholeTextLine(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setReadOnly(true);
  box->setFrame(false);
  box->setAlignment(alignment | Qt::AlignVCenter);
  box->setFocusPolicy(Qt::NoFocus);
  SetColor(box, QPalette::Base, kGrey);
  SetColor(box, QPalette::Text, textColor);
  return box;
}

}  // namespace

// The order matters: LoadLimits writes to status_ and InitChannelLabels fills panel_, so both need
// BuildControls first. A problem in the limits file shows in the status line at start.
MainWindow::MainWindow(Store& store, PlatformServices services, QWidget* parent)
    : QMainWindow(parent), store_(store), services_(services.Completed()) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Orvinel (Tessvar)"));
  setWindowIcon(AppIcon());

  const QScreen* screen = QGuiApplication::primaryScreen();
  // Falls back to 96 dots per inch when there is no primary screen, so twips still convert.
  const Twips twips(screen ? screen->logicalDotsPerInch() : 96.0);
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  client->setAutoFillBackground(true);
  // The layout's sizes were made for the classic 8.25 pt dialog font.
  client->setFont(NamedFontOr(QStringLiteral("MS Sans Serif"), 8.25, QFont::Normal));
  SetColor(client, QPalette::Window, kGrey);
  setCentralWidget(client);

  BuildMenus();
  BuildControls(twips);
  BuildKeys();
  setAcceptDrops(true);
  if (const QString wrong = LoadLimits(); !wrong.isEmpty()) status_->setText(wrong);

  InitChannelLabels();
  snapshotSurface_ = new SnapshotSurface(client);

  // The default size is the least the controls need; the user's own size and
  // place come back from the last run.
  resize(minimumSizeHint());
  if (!RestoreWindowGeometry(*this)) CentreOnScreen(this);
}

// Only History and Exit are connected here; the other actions are just kept in members. Open Text
// File starts disabled.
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
  history_ = file->addAction(QStringLiteral("&History..."));
  history_->setObjectName(QStringLiteral("MnuHistory"));
  history_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
  connect(history_, &QAction::triggered, this, &MainWindow::ShowHistory);
  preferences_ = file->addAction(QStringLiteral("&Preferences..."));
  preferences_->setObjectName(QStringLiteral("MnuPreferences"));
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

  // Info is an action placed straight on the menu bar, with no drop-down.
  info_ = menuBar()->addAction(QStringLiteral("&Info"));
  info_->setObjectName(QStringLiteral("MnuInfo"));
}

// The column's margins reproduce the outer gaps of the default layout. Left and top come from
// their twips; right and bottom are the spans from the last control's edge to the client edge.
// Stretch 1 for the log and 3 for the chart share any extra height between them, while the panel
// and the bottom row keep their sizes.
void MainWindow::BuildControls(const Twips& twips) {
  QWidget* client = centralWidget();
  auto* column = new QVBoxLayout(client);
  column->setContentsMargins(twips(kLeftEdge), twips(kLogTop), twips.Span(kRightEdge, kClientWidth),
                             twips.Span(kBottomRowBottom, kClientHeight));
  column->setSpacing(0);

  frameLog_ = new FrameLogView(log_, client);
  frameLog_->setObjectName(QStringLiteral("Text5"));
  frameLog_->setFont(
      NamedFontOr(QStringLiteral("Consolas"), 8.25, QFont::Normal, QFontDatabase::FixedFont));
  // The minimum heights are the heights at the default size, which is what minimumSizeHint in the
  // constructor builds on.
  frameLog_->setMinimumHeight(twips.Span(kLogTop, kLogBottom));
  column->addWidget(frameLog_, 1);
  column->addSpacing(twips.Span(kLogBottom, kPanelTop));

  // The panel spans the client area's width; its grid starts at the left edge.
  panel_ = new ChannelPanel(twips, client);
  connect(panel_, &ChannelPanel::ChannelChosen, this, &MainWindow::SelectChannel);
  column->addWidget(panel_);

  chartFrame_ = new ChartFrame(twips, client);
  chartFrame_->setMinimumHeight(twips.Span(kPanelBottom, kChartFrameBottom));
  chart_ = chartFrame_->Chart();
  // The chart asks for a row's description when it needs one, through DescribeRecord.
  chart_->SetRowDescriber([this](int row) { return DescribeRecord(row); });
  connect(chartFrame_->BarsCheck(), &QCheckBox::clicked, this, &MainWindow::ToggleBars);
  column->addWidget(chartFrame_, 3);
  column->addSpacing(twips.Span(kChartFrameBottom, kBottomRowTop));

  snapshotButton_ = new QPushButton(QStringLiteral("S"), client);
  snapshotButton_->setObjectName(QStringLiteral("Command1"));
  snapshotButton_->setFixedSize(twips(kButtonWidth), twips(kButtonHeight));
  snapshotButton_->setToolTip(QStringLiteral("Save a picture of the window"));
  status_ = MakeLineBox(client, "Text4", Qt::AlignLeft, kStatusGrey);
  status_->setFixedHeight(twips(kLineBoxHeight));
  counter_ = MakeLineBox(client, "Text2", Qt::AlignRight, palette().color(QPalette::WindowText));
  // The box takes the twips width, or more if the font needs it for the longest counter.
  counter_->setFixedSize(std::max(twips(kCounterWidth), LineBoxWidthFor(counter_, kLongestCounter)),
                         twips(kLineBoxHeight));
  browser_ = new QScrollBar(Qt::Horizontal, client);
  browser_->setObjectName(QStringLiteral("HScroll1"));
  browser_->setFixedSize(twips(kBrowserWidth), twips.Span(kBottomRowTop, kBottomRowBottom));
  // ShowBrowsedRecord later lowers the maximum to the record count, keeping it at least 1.
  browser_->setRange(1, 32767);
  browser_->setValue(1);
  browser_->setSingleStep(1);
  // A click, a key or a page step each move one record.
  browser_->setPageStep(1);
  browser_->setTracking(false);  // a dragged thumb counts once it is released
  connect(browser_, &QScrollBar::valueChanged, this, &MainWindow::ShowBrowsedRecord);

  // The status line takes the row's width; the counter grew leftwards into it.
  auto* bottom = new QHBoxLayout;
  bottom->setSpacing(0);
  bottom->addWidget(snapshotButton_, 0, Qt::AlignTop);
  // The gap from the button's right edge to the status line's left edge, both at their default
  // places.
  bottom->addSpacing(twips.Span(kLeftEdge + kButtonWidth, kStatusLeft));
  bottom->addWidget(status_, 1, Qt::AlignTop);
  // The load bar and its stop button go between the status line and the counter.
  BuildLoadProgress(bottom, twips(kLineBoxHeight));
  bottom->addSpacing(twips(kLeftEdge));
  bottom->addWidget(counter_, 0, Qt::AlignTop);
  bottom->addSpacing(twips.Span(kCounterLeft + kCounterWidth, kBrowserLeft));
  bottom->addWidget(browser_, 0, Qt::AlignTop);
  column->addLayout(bottom);
}

MainWindow::~MainWindow() {
  // The about window is made without a parent, so it is deleted here; the QPointer is null if it
  // is already gone.
  delete about_;
}

void MainWindow::ShowStatus(const QString& text, bool fromStart) {
  status_->setText(text);
  // home(false) moves back to the first character without selecting, so the start of a long
  // message shows.
  if (fromStart) status_->home(false);
}

void MainWindow::HideStartHint() {
  chartFrame_->StartHint()->hide();
}

// Takes ownership of every command. ApplySettings, ExitProgram and closeEvent dereference these,
// so Adopt has to run before them.
void MainWindow::Adopt(Parts parts) {
  keeper_ = std::move(parts.keeper);
  live_ = std::move(parts.live);
  batch_ = std::move(parts.batch);
  exports_ = std::move(parts.exports);
  snapshot_ = std::move(parts.snapshot);
  EnableLiveCommands();
}

void MainWindow::ApplySettings(const Settings& settings) {
  // Each setting is optional and changes something only when present. The folder is converted to
  // the file system's encoding.
  if (settings.imagePath)
    snapshot_->SetFolder(QFile::encodeName(*settings.imagePath).toStdString());
  if (settings.showSnapshotButton) snapshotButton_->setVisible(*settings.showSnapshotButton);
}

void MainWindow::ExitProgram() {
  if (!MayQuitWhileArchiving()) return;
  // Geometry is saved before the commands stop. The about window has no parent, so it is closed
  // explicitly.
  RememberWindowGeometry(*this);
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
  if (!MayQuitWhileArchiving()) {
    event->ignore();
    return;
  }
  // The same steps as ExitProgram, except that the about window is not closed here.
  RememberWindowGeometry(*this);
  batch_->Stop();
  live_->Stop();
  QMainWindow::closeEvent(event);
}

void MainWindow::InitChannelLabels() {
  // Every channel gets a caption; units are set only from channel 1 on.
  for (int i = 0; i < kChannelCount; ++i)
    panel_->ChannelButton(i)->setText(Latin1(Channel(i).caption));
  for (int i = 1; i < kChannelCount; ++i) panel_->Unit(i)->setText(Latin1(Channel(i).unit));
}

// Out-of-range indices are ignored. Every other channel gets a white value background and a
// cleared button, and the chosen one turns yellow before the chart is redrawn. A caption "Batt"
// with unit "V" titles the chart "Batt (V)".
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
  // The record marker sits on the browser's slot only while that slot holds a record of the
  // current batch; 0 clears it. The count of points beyond limits is passed on to the statistics
  // line.
  ChartData chart = ChartOf(store_, channel, chartFrame_->BarsCheck()->isChecked());
  AddLimits(chart, store_, channel, limits_, ShownSatellite());
  chart_->Show(chart);
  chart_->MarkRow(RecordOnDisplay() ? browser_->value() : 0);
  chartFrame_->Statistics()->setText(StatisticsText(channel, chart.beyond.size()));
}

// Empty when the channel has no statistics. The unit gets a leading space and follows each of the
// three numbers.
QString MainWindow::StatisticsText(int channel, std::size_t beyondLimits) const {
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
  QString text = QStringLiteral("min %1%4   max %2%4   mean %3%4")
                     .arg(Latin1(NumberText(statistics->minimum, separator)),
                          Latin1(NumberText(statistics->maximum, separator)),
                          Latin1(NumberText(mean, separator)), unit);
  if (beyondLimits > 0) text += QStringLiteral("   %1 beyond limits").arg(beyondLimits);
  return text;
}

// Returns empty for row 0, for rows past the count and for rows that are not slots. Otherwise the
// text is "#row", then the reception time if any, then, for channels from 1 on, the value and
// unit. Row 5 with no time and value 3.2 in V gives "#5: 3.2 V" when the separator is '.'.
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
  // The counter is set from the current value first. setMaximum may then pull the value down to
  // the count; that emits valueChanged and runs this method again with the lower value.
  counter_->setText(QStringLiteral("#%1 / %2").arg(browser_->value()).arg(store_.TlmCount));
  // The minimum stays 1: with no records the browser stands at slot 1.
  browser_->setMaximum(std::max(1, store_.TlmCount));
  ShowRecord(browser_->value());
  chart_->MarkRow(RecordOnDisplay() ? browser_->value() : 0);
}

void MainWindow::ShowRecord(int n) {
  // Slots past TlmCount are blanked. Otherwise each channel from 1 on shows its value, and the
  // satellite channel is written after them with SatId. The limit marks follow, and an on-board
  // time that is not a date leaves the date blank.
  if (!Store::IsSlot(n)) return;
  if (n > store_.TlmCount) {
    // A slot beyond the count holds a record of an earlier batch: never shown.
    for (int i = 0; i < kChannelCount; ++i) panel_->SetValueText(i, QString());
    ShowLimitMarks(nullptr);
    panel_->SetTimes(QString(), QString());
    return;
  }
  const TlmRecord& record = store_.Slot(n);
  const char separator = DecimalSeparator();
  for (int i = 1; i < kChannelCount; ++i)
    panel_->SetValueText(i, Latin1(NumberText(record.Value(i), separator)));
  panel_->SetValueText(kSatelliteChannel, Latin1(record.SatId));
  ShowLimitMarks(&record);
  const auto date = UnixToDate(record.Value(kOnBoardTimeChannel));
  panel_->SetTimes(date ? DateTimeText(*date) : QString(), Latin1(record.RxTime));
}

void MainWindow::AppendLog(const LogLines& lines) {
  // Lines go only into log_; the view hears of them in LoadFinished.
  lines.ForEach(
      [this](std::string_view rxTime, std::string_view text) { log_.Append(rxTime, text); });
}

// The view is told only when the line count has changed since last time, so a batch that adds no
// lines does not jump the view to the bottom. The first chart channel is then selected and
// checked, and the browser's record is shown again.
void MainWindow::LoadFinished() {
  if (log_.LineCount() != linesShown_) {
    linesShown_ = log_.LineCount();
    frameLog_->LinesAdded();
  }
  setCursor(Qt::ArrowCursor);
  SelectChannel(kFirstChartChannel);
  panel_->ChannelButton(kFirstChartChannel)->setChecked(true);
  ShowBrowsedRecord();
}

void MainWindow::SetOpenCommandsEnabled(bool enabled) {
  // "Open Text File" is greyed out for good; it only follows the batch when
  // something has enabled it.
  if (!enabled) openTextWasEnabled_ = openText_->isEnabled();
  // Disabled open commands mean a batch runs, and the stop shortcut works only then.
  batchRunning_ = !enabled;
  stopShortcut_->setEnabled(batchRunning_);
  openKiss_->setEnabled(enabled);
  openText_->setEnabled(enabled && openTextWasEnabled_);
  EnableLiveCommands();
}

void MainWindow::ShowHourglass() {
  // LoadFinished brings the arrow back.
  setCursor(Qt::WaitCursor);
}

}  // namespace orvinel
