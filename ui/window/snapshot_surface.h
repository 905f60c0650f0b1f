#pragma once

#include <QFrame>
#include <QImage>

namespace orvinel {

// Picture2: an invisible picture box with a persistent off-screen image of
// its inner size, in pixels. It lies over the client area and follows its
// size; the snapshot copies the client area into its image and saves that.
class SnapshotSurface : public QFrame {
  Q_OBJECT

 public:
  explicit SnapshotSurface(QWidget* parent);

  // Our stand-in for a screen-to-surface copy: the widget as shown now lands
  // in the image from its top-left corner, cut to the image's size.
  void CopyFrom(QWidget* source);
  const QImage& Image() const { return image_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Top left at 0, 0 and the client area's size; the image keeps what it
  // holds while the size stays.
  void FitTo(const QSize& clientSize);

  QImage image_;
};

}  // namespace orvinel
