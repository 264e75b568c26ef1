#pragma once

#include <QImage>
#include <QRect>
#include <QStyle>

#include <array>
#include <optional>

class QPainter;
class QWidget;

namespace canvas {

// The style's focus frame round a widget's client area, kept as pictures
// of the four sides of its band and put down as they are. Only the band
// shows: some styles also tint what the frame encloses, which would tint
// the whole drawing. Painting the style's frame itself on every repaint
// would stroke and fill the whole client area's outline, which the raster
// engine hands to its helper threads in pieces once it is a few dozen rows
// tall, and the GUI thread then waits for them at every step of a drag;
// a picture put down within a rectangular clip is copied by the GUI thread
// alone.
class FocusFrame {
public:
  // Paints the frame round `clientArea` (the widget's pixels) of `widget`,
  // onto a painter of that widget.
  void Paint(QPainter& painter, const QWidget& widget, const QRect& clientArea);

private:
  // What the pictures were painted for.
  struct Setting {
    QRect clientArea;
    double pixelRatio = 1;
    QStyle::State state;
    qint64 palette = 0;
    const QStyle* style = nullptr;
    friend bool operator==(const Setting&, const Setting&) = default;
  };

  void PaintSides(const QWidget& widget);

  std::optional<Setting> setting_;
  // The top, bottom, left and right sides of the band, in the widget's
  // pixels.
  std::array<QRect, 4> sides_;
  std::array<QImage, 4> pictures_;
};

} // namespace canvas
