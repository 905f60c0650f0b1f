/*
 * Draws a FrameLog in a scroll area by painting only the lines the vertical scroll bar puts in
 * view, each decoded as Latin-1 straight from the log. The vertical bar counts whole lines and the
 * horizontal bar counts pixels; UpdateScrollRanges recomputes both when the widget is built,
 * resized or told of new lines. A selection is the pair anchor_ and cursor_, put in order with
 * Place's operator< wherever it is used, and mouse presses, drags and cursor keys all move it
 * through MoveCursor, which keeps the cursor's line in view. Copying fills the clipboard, and
 * where the platform has a primary selection a left mouse release fills that too.
 */
#include "frame_log_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace orvinel {
namespace {

// Painting and PlaceAt both use this margin, so a click maps to the same column the text is drawn
// at.
constexpr int kMargin = 3;  // pixels left of the text, as a text box leaves

// Each byte becomes one QChar, so a column in the QString equals a byte offset in the log line;
// SelectedText and LineLength rely on this.
QString Latin1Line(std::string_view line) {
  return QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
}

}  // namespace

// Both scroll bars are always shown, so the viewport keeps the same size whether or not the ranges
// need them. UpdateScrollRanges runs at once, so a log that already holds lines opens with correct
// ranges.
FrameLogView::FrameLogView(const FrameLog& log, QWidget* parent)
    : QAbstractScrollArea(parent), log_(log) {
  // Takes focus on click and Tab, so keyPressEvent receives the cursor and copy keys.
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  UpdateScrollRanges();
}

int FrameLogView::LineHeight() const {
  // At least 1, so the divisions in LinesInView and PlaceAt never divide by zero.
  return std::max(1, fontMetrics().lineSpacing());
}

int FrameLogView::LinesInView() const {
  // Only whole lines count: a viewport 100 px high at 13 px per line gives 7. It is never below 1,
  // so page steps always move.
  return std::max(1, viewport()->height() / LineHeight());
}

qint64 FrameLogView::FirstLineInView() const {
  // The vertical range is in lines, so the bar's value is the index of the top line.
  return verticalScrollBar()->value();
}

QString FrameLogView::LineText(qint64 line) const {
  if (line < 0) return {};
  return Latin1Line(log_.Line(static_cast<std::size_t>(line)));
}

// Returns 0 for a negative line, which Ctrl+End asks for on an empty log because lines - 1 is -1
// there.
qsizetype FrameLogView::LineLength(qint64 line) const {
  if (line < 0) return 0;
  return static_cast<qsizetype>(log_.Line(static_cast<std::size_t>(line)).size());
}

// The vertical maximum is the line count less the lines in view, so the last page ends on the last
// line: 50 lines with 7 in view gives 0..43. The text width is the longest line's length times the
// width of '0', which is exact only when every character is that wide, plus a margin on each side.
// For example, 200 characters at 7 px give 1406 px, so a 600 px viewport scrolls over 0..806.
void FrameLogView::UpdateScrollRanges() {
  const auto lines = static_cast<qint64>(log_.LineCount());
  verticalScrollBar()->setRange(0, static_cast<int>(std::max<qint64>(0, lines - LinesInView())));
  verticalScrollBar()->setPageStep(LinesInView());
  verticalScrollBar()->setSingleStep(1);
  const double longest = QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0')) *
                         static_cast<double>(log_.LongestLine());
  horizontalScrollBar()->setRange(
      0, std::max(0, static_cast<int>(longest) + 2 * kMargin - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  horizontalScrollBar()->setSingleStep(fontMetrics().averageCharWidth());
}

// Ranges are updated first, because setValue then scrolls to the new maximum, so the view always
// jumps to the newest lines even if the user had scrolled up. The explicit update repaints when
// the scroll value does not change, for instance while the new lines still fit on the first page.
void FrameLogView::LinesAdded() {
  UpdateScrollRanges();
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  viewport()->update();
}

void FrameLogView::resizeEvent(QResizeEvent* event) {
  // The base class resizes the viewport first, so UpdateScrollRanges sees its new size.
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollRanges();
}

// Asks the log for one line more than LinesInView, so a partly visible bottom line is painted too.
// Each line is drawn first in the normal text colour. A selected line then gets a highlight band,
// and the same text is drawn again clipped to that band in the highlighted colour, so the
// characters never shift between the two passes.
void FrameLogView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const QFontMetricsF metrics(font());
  const int height = LineHeight();
  // Scrolling right pushes the text's left edge below zero; PlaceAt undoes this with the same
  // origin.
  const qreal left = kMargin - horizontalScrollBar()->value();
  const qint64 first = FirstLineInView();
  const Place from = std::min(anchor_, cursor_);
  const Place to = std::max(anchor_, cursor_);
  const QPalette& colours = palette();
  log_.ForEachLine(static_cast<std::size_t>(first), static_cast<std::size_t>(LinesInView() + 1),
                   [&](std::size_t index, std::string_view bytes) {
                     const QString text = Latin1Line(bytes);
                     const auto line = static_cast<qint64>(index);
                     const int top = static_cast<int>(line - first) * height;
                     const qreal baseline = top + metrics.ascent();
                     painter.setPen(colours.color(QPalette::Text));
                     painter.drawText(QPointF(left, baseline), text);
                     // Nothing more is drawn for an empty selection or for a line outside it.
                     if (from == to || line < from.line || line > to.line) return;
                     // The selected part of the line, drawn again over its highlight.
                     const qsizetype start = line == from.line ? from.column : 0;
                     const qsizetype end = line == to.line ? to.column : text.size();
                     const qreal x0 = left + metrics.horizontalAdvance(text.left(start));
                     qreal x1 = left + metrics.horizontalAdvance(text.left(end));
                     if (line != to.line) x1 += metrics.horizontalAdvance(QLatin1Char(' '));
                     const QRectF band(x0, top, x1 - x0, height);
                     painter.fillRect(band, colours.color(QPalette::Highlight));
                     // save and restore limit the clip and pen to this band, so the next line's
                     // normal text is not clipped.
                     painter.save();
                     painter.setClipRect(band);
                     painter.setPen(colours.color(QPalette::HighlightedText));
                     painter.drawText(QPointF(left, baseline), text);
                     painter.restore();
                   });
}

// Maps a viewport point to the nearest character boundary. The row is y divided by the line
// height, clamped to the log; the column comes from walking the character advances until x falls
// before the middle of a character. With 7 px characters and x = 10 after the margin, 10 is not
// below 3.5 but is below 10.5, so the column is 1. Points left of the text give column 0, points
// right of it give the line's length, and an empty log gives {0,0}.
FrameLogView::Place FrameLogView::PlaceAt(const QPoint& point) const {
  const auto lines = static_cast<qint64>(log_.LineCount());
  if (lines == 0) return {};
  const qint64 line =
      std::clamp<qint64>(FirstLineInView() + point.y() / LineHeight(), 0, lines - 1);
  const QString text = LineText(line);
  const QFontMetricsF metrics(font());
  const qreal x = point.x() - kMargin + horizontalScrollBar()->value();
  qreal reached = 0;
  for (qsizetype column = 0; column < text.size(); ++column) {
    const qreal advance = metrics.horizontalAdvance(text[column]);
    if (x < reached + advance / 2) return {line, column};
    reached += advance;
  }
  return {line, text.size()};
}

void FrameLogView::Select(Place anchor, Place cursor) {
  // Sets both ends without scrolling, unlike MoveCursor.
  anchor_ = anchor;
  cursor_ = cursor;
  viewport()->update();
}

// Puts the anchor at the start and the cursor at the end of the last line. An empty log leaves the
// selection as it was.
void FrameLogView::SelectAll() {
  const auto lines = static_cast<qint64>(log_.LineCount());
  if (lines == 0) return;
  Select({0, 0}, {lines - 1, LineLength(lines - 1)});
}

// Walks from the earlier end of the selection to the later one. It takes text from from.column on
// the first line and up to to.column on the last, uses the columns as byte offsets, and puts '\n'
// before every line after the first. The result is empty when the anchor equals the cursor.
QString FrameLogView::SelectedText() const {
  const Place from = std::min(anchor_, cursor_);
  const Place to = std::max(anchor_, cursor_);
  QString text;
  if (from == to) return text;
  log_.ForEachLine(
      static_cast<std::size_t>(from.line), static_cast<std::size_t>(to.line - from.line + 1),
      [&](std::size_t index, std::string_view bytes) {
        const auto line = static_cast<qint64>(index);
        const qsizetype start = line == from.line ? from.column : 0;
        const qsizetype end = line == to.line ? to.column : static_cast<qsizetype>(bytes.size());
        if (line != from.line) text += u'\n';
        text += Latin1Line(
            bytes.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
      });
  return text;
}

// Leaves the clipboard untouched when nothing is selected.
void FrameLogView::CopySelection() const {
  const QString text = SelectedText();
  if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

// Buttons other than the left one go to the base class. Shift+click extends from the existing
// anchor, while a plain click collapses the selection to the clicked place; selecting_ then lets
// mouseMoveEvent drag.
void FrameLogView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  MoveCursor(PlaceAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
  selecting_ = true;
}

void FrameLogView::mouseMoveEvent(QMouseEvent* event) {
  // Only a drag that began with a left press extends the selection.
  if (!selecting_) return;
  MoveCursor(PlaceAt(event->position().toPoint()), true);
}

void FrameLogView::mouseReleaseEvent(QMouseEvent* event) {
  // Ends the drag whatever the button.
  selecting_ = false;
  // As text boxes do on X11: the selection is the primary selection.
  if (event->button() == Qt::LeftButton && QGuiApplication::clipboard()->supportsSelection())
    QGuiApplication::clipboard()->setText(SelectedText(), QClipboard::Selection);
}

void FrameLogView::MoveCursor(Place cursor, bool extend) {
  cursor_ = cursor;
  // Without extend the anchor follows the cursor, which leaves an empty selection.
  if (!extend) anchor_ = cursor;
  ShowCursor();
  viewport()->update();
}

void FrameLogView::ShowCursor() {
  QScrollBar* vertical = verticalScrollBar();
  if (cursor_.line < vertical->value()) vertical->setValue(static_cast<int>(cursor_.line));
  if (cursor_.line >= vertical->value() + LinesInView())
    vertical->setValue(static_cast<int>(cursor_.line) - LinesInView() + 1);
}

// Copy and Select All are matched first through the platform's key sequences. Other keys build a
// target from the cursor, then clamp the line to the log and the column to that line's length, so
// Right at a line's end stays put and Up onto a shorter line pulls the column back. Shift extends
// the selection. Unlisted keys go to the base class, which scrolls, and on an empty log the listed
// keys do nothing.
void FrameLogView::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Copy) return CopySelection();
  if (event == QKeySequence::SelectAll) return SelectAll();
  const auto lines = static_cast<qint64>(log_.LineCount());
  const bool extend = event->modifiers() & Qt::ShiftModifier;
  const bool control = event->modifiers() & Qt::ControlModifier;
  Place next = cursor_;
  switch (event->key()) {
    case Qt::Key_Up:
      next.line -= 1;
      break;
    case Qt::Key_Down:
      next.line += 1;
      break;
    case Qt::Key_PageUp:
      next.line -= LinesInView();
      break;
    case Qt::Key_PageDown:
      next.line += LinesInView();
      break;
    case Qt::Key_Left:
      next.column -= 1;
      break;
    case Qt::Key_Right:
      next.column += 1;
      break;
    case Qt::Key_Home:
      // With Ctrl, Home and End also move to the first or last line.
      if (control) next.line = 0;
      next.column = 0;
      break;
    case Qt::Key_End:
      if (control) next.line = lines - 1;
      next.column = LineLength(next.line);
      break;
    default:
      return QAbstractScrollArea::keyPressEvent(event);
  }
  if (lines == 0) return;
  next.line = std::clamp<qint64>(next.line, 0, lines - 1);
  next.column = std::clamp<qsizetype>(next.column, 0, LineLength(next.line));
  MoveCursor(next, extend);
}

bool FrameLogView::event(QEvent* event) {
  // The cursor keys move in the log, ahead of the window's keys for them.
  if (event->type() == QEvent::ShortcutOverride) {
    // Modifiers are not checked, so Shift, Ctrl and Alt combinations of these keys are claimed
    // too; all other keys keep their shortcuts.
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_Left:
      case Qt::Key_Right:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
      case Qt::Key_Home:
      case Qt::Key_End:
        event->accept();
        return true;
      default:
        break;
    }
  }
  return QAbstractScrollArea::event(event);
}

// The menu lives on the stack and is destroyed once exec returns. Copy is greyed out while the
// anchor equals the cursor. The shortcuts show the keys beside the items, and keyPressEvent
// handles those keys.
void FrameLogView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* copy = menu.addAction(tr("&Copy"), this, &FrameLogView::CopySelection);
  copy->setShortcut(QKeySequence::Copy);
  copy->setEnabled(!(anchor_ == cursor_));
  QAction* all = menu.addAction(tr("Select All"), this, &FrameLogView::SelectAll);
  all->setShortcut(QKeySequence::SelectAll);
  menu.exec(event->globalPos());
}

}  // namespace orvinel
