#pragma once

#include "canvas/model/DrawingObject.h"
#include "canvas/model/PictureSettings.h"

#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <cmath>
#include <optional>

namespace canvas {

// Maps logical units to device pixels: a scale on each axis and the logical
// point that lands on the device's origin.
class ViewTransform {
public:
  ViewTransform(double scaleX, double scaleY, Point origin) : scaleX_(scaleX), scaleY_(scaleY), origin_(origin) {}

  // How the control shows its picture in a client area of the given size in
  // pixels (see PictureSettings for the rules). On each axis, a page
  // smaller than the client area stands centred in it; a larger one is
  // scrolled by its offset, held within the page.
  static ViewTransform ForView(const PictureSettings& picture, double clientWidth, double clientHeight);
  // The same where AutoScale fits the page into another area than the
  // client's: a view's whole area, of which scroll bars take a part only
  // while the page overflows, so that they never change the scale.
  static ViewTransform ForView(const PictureSettings& picture, QSizeF client, QSizeF fitting);
  // How far, in logical units, a client area of the given size in pixels
  // can scroll over the page on each axis: 0 where the page fits.
  QSizeF ScrollLimits(const PictureSettings& picture, QSizeF client) const;

  double ScaleX() const { return scaleX_; }
  double ScaleY() const { return scaleY_; }
  Point Origin() const { return origin_; }

  QPointF ToDevice(Point p) const { return {(p.x - origin_.x) * scaleX_, (p.y - origin_.y) * scaleY_}; }
  Point ToLogical(QPointF q) const { return {origin_.x + q.x() / scaleX_, origin_.y + q.y() / scaleY_}; }
  QRectF DeviceRect(const Box& box) const {
    return {ToDevice(Point{box.left, box.top}), ToDevice(Point{box.right, box.bottom})};
  }
  Box LogicalBox(const QRectF& rect) const {
    return Box::Spanning(ToLogical(rect.topLeft()), ToLogical(rect.bottomRight()));
  }
  // The logical length that a number of pixels covers, on the axis that
  // shows more of the drawing, so a tolerance in pixels is never too small.
  double LogicalLength(double pixels) const { return pixels / std::min(scaleX_, scaleY_); }
  // The transform as a matrix, its offset on a fine grid of fractions of a
  // pixel: two views whole pixels apart then place everything alike, where
  // floating point would leave them a hair apart, which may fall on either
  // side of a step of the grids that Qt lays glyphs and edges out on.
  QTransform Matrix() const {
    return QTransform(scaleX_, 0, 0, scaleY_, OnGrid(-origin_.x * scaleX_), OnGrid(-origin_.y * scaleY_));
  }

  friend bool operator==(const ViewTransform&, const ViewTransform&) = default;

private:
  // The grid's steps are exact in binary, and its rounding takes values
  // within 0.3 of a step below and 0.7 above to it, so that the steps that
  // simple scales and offsets land on are far from where it rounds.
  static double OnGrid(double pixels) {
    constexpr double kSteps = 1024;
    return std::floor(pixels * kSteps + 0.3) / kSteps;
  }

  double scaleX_;
  double scaleY_;
  Point origin_;
};

// A move of x and y device pixels as whole pixels each way, which moves a
// raster exactly; none where it is not whole or lies beyond any raster.
std::optional<QPoint> WholePixelMove(double x, double y);

} // namespace canvas
