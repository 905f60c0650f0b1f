#pragma once

#include <QAbstractScrollArea>
#include <QString>

#include "frame_log.h"

namespace orvinel {

// Text5: the frame log on screen. It paints only the lines in view, straight
// from the FrameLog, so a log of 600,000 lines costs its text and nothing
// beside. The user scrolls, selects with the mouse or with Shift and the
// cursor keys, and copies (Ctrl+C, the context menu) as in a text box.
class FrameLogView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // A place in the log: a line and a character of it.
  struct Place {
    qint64 line = 0;
    qsizetype column = 0;
    bool operator==(const Place& other) const {
      return line == other.line && column == other.column;
    }
    bool operator<(const Place& other) const {
      return line < other.line || (line == other.line && column < other.column);
    }
  };

  FrameLogView(const FrameLog& log, QWidget* parent);

  // The log has grown: the scroll ranges follow and the newest line shows.
  void LinesAdded();
  void Select(Place anchor, Place cursor);
  void SelectAll();
  QString SelectedText() const;
  void CopySelection() const;
  // Where a point of the viewport lies in the text.
  Place PlaceAt(const QPoint& point) const;
  qint64 FirstLineInView() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QString LineText(qint64 line) const;
  qsizetype LineLength(qint64 line) const;
  int LineHeight() const;
  int LinesInView() const;
  void UpdateScrollRanges();
  void MoveCursor(Place cursor, bool extend);
  void ShowCursor();

  const FrameLog& log_;
  Place anchor_;
  Place cursor_;
  bool selecting_ = false;
};

}  // namespace orvinel
