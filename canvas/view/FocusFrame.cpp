/*
 * Paints the style's focus frame round the client area from four cached pictures, one for each
 * side of the frame's band. Paint builds a Setting from the client area, device pixel ratio,
 * focus-rect state, palette key and style. Only when that differs from the stored one does
 * PaintSides work out the side rectangles again and have the style paint each side's picture.
 * Between such changes, a repaint only draws the stored images at their sides' corners.
 */
#include "canvas/view/FocusFrame.h"

#include <QPaintDevice>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace canvas {

namespace {

// The style's focus frame round the client area, however the widget got
// the focus: the drawing's own focus ring marks an object only once Tab
// has put it on one.
QStyleOptionFocusRect FrameOption(const QWidget& widget, const QRect& clientArea) {
  QStyleOptionFocusRect option;
  option.initFrom(&widget);
  option.rect = clientArea;
  option.state |= QStyle::State_KeyboardFocusChange;
  option.backgroundColor = widget.palette().color(QPalette::Window);
  return option;
}

} // namespace

void FocusFrame::Paint(QPainter& painter, const QWidget& widget, const QRect& clientArea) {
  // The state comes from the same option PaintSides uses, so a change in the widget's focus,
  // enabled or active state paints the sides again.
  const Setting setting{clientArea, painter.device()->devicePixelRatio(), FrameOption(widget, clientArea).state,
                        widget.palette().cacheKey(), widget.style()};
  if (setting_ != setting) {
    setting_ = setting;
    PaintSides(widget);
  }
  // A side whose place was empty keeps a null picture and is skipped.
  for (std::size_t side = 0; side < sides_.size(); ++side) {
    if (!pictures_[side].isNull()) {
      painter.drawImage(sides_[side].topLeft(), pictures_[side]);
    }
  }
}

void FocusFrame::PaintSides(const QWidget& widget) {
  const QRect& all = setting_->clientArea;
  const QStyleOptionFocusRect option = FrameOption(widget, all);
  const QStyle& style = *widget.style();
  // Margins below 1 are raised to 1, so each band is at least one pixel thick.
  const int across = std::max(1, style.pixelMetric(QStyle::PM_FocusFrameHMargin, &option, &widget));
  const int down = std::max(1, style.pixelMetric(QStyle::PM_FocusFrameVMargin, &option, &widget));
  // Top and bottom take the full width and left and right fit between them, so the corners are
  // drawn once; e.g. a 100×50 area at (0,0) with margins 2 gives top (0,0,100,2), bottom
  // (0,48,100,2), left (0,2,2,46) and right (98,2,2,46).
  sides_ = {QRect(all.left(), all.top(), all.width(), down),
            QRect(all.left(), all.bottom() - down + 1, all.width(), down),
            QRect(all.left(), all.top() + down, across, all.height() - 2 * down),
            QRect(all.right() - across + 1, all.top() + down, across, all.height() - 2 * down)};
  const double ratio = setting_->pixelRatio;
  for (std::size_t side = 0; side < sides_.size(); ++side) {
    // Clipping to the area keeps a small area's sides inside it, and the clipped rectangle is
    // stored for Paint.
    const QRect place = sides_[side] = sides_[side].intersected(all);
    QImage& picture = pictures_[side] = QImage();
    if (place.isEmpty()) {
      continue;
    }
    // Sized in device pixels, rounded up, with the ratio set so the painter below works in widget
    // pixels; e.g. a 100×2 side at ratio 1.5 gives a 150×3 image.
    picture = QImage(
        QSize(static_cast<int>(std::ceil(place.width() * ratio)), static_cast<int>(std::ceil(place.height() * ratio))),
        QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The style draws the whole frame, and only this side's strip lands in the image.
    painter.translate(-place.topLeft());
    style.drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, &widget);
  }
}

} // namespace canvas
