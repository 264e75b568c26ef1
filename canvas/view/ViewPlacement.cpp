/*
 * Works out where the document's page stands in the client area from the picture settings, the
 * client and fitting sizes and a desk shift, and writes the person's zoom and scroll back into the
 * picture settings. A scroll request is split between offsets clamped to the scroll limits and a
 * desk shift that Transform adds to the origin. It also hit-tests through the transform and keeps
 * track of repaints held back while Redraw is off.
 */
#include "canvas/view/ViewPlacement.h"

#include "canvas/document/DrawingDocument.h"

#include <QPainter>
#include <QRect>

#include <algorithm>
#include <utility>

namespace canvas {

const PictureSettings& ViewPlacement::Picture() const { return document_.Picture(); }

ViewTransform ViewPlacement::Transform() const {
  const ViewTransform placed = ViewTransform::ForView(document_.Picture(), clientSize_, fittingSize_);
  // The desk shift moves only the origin; the scale comes from the settings alone.
  return {placed.ScaleX(), placed.ScaleY(), {placed.Origin().x + deskShift_.x(), placed.Origin().y + deskShift_.y()}};
}

void ViewPlacement::SetClientSize(QSize size, QSize fitting) {
  // An empty size keeps the previous client and fitting sizes.
  if (!size.isEmpty()) {
    clientSize_ = size;
    fittingSize_ = fitting.isEmpty() ? size : fitting;
  }
}

void ViewPlacement::PlaceView(double zoom, double xScroll, double yScroll) {
  Place(document_.Picture().autoScale, zoom, xScroll, yScroll);
}

void ViewPlacement::Place(bool autoScale, double zoom, double xScroll, double yScroll) {
  PictureSettings placed = document_.Picture();
  placed.autoScale = autoScale;
  placed.zoom = zoom;
  const QSizeF limits = ViewTransform::ForView(placed, clientSize_, fittingSize_).ScrollLimits(placed, clientSize_);
  // Example: with a width limit of 200, xScroll 250 sets picXOfs 200 and a desk shift of 50;
  // xScroll -30 sets 0 and a shift of -30.
  placed.picXOfs = std::clamp(xScroll, 0.0, limits.width());
  placed.picYOfs = std::clamp(yScroll, 0.0, limits.height());
  deskShift_ = {xScroll - placed.picXOfs, yScroll - placed.picYOfs};
  document_.EditPicture([&](PictureSettings& picture) {
    picture.autoScale = placed.autoScale;
    picture.zoom = placed.zoom;
    picture.picXOfs = placed.picXOfs;
    picture.picYOfs = placed.picYOfs;
  });
}

QPointF ViewPlacement::ScrollPosition() const {
  const PictureSettings& picture = document_.Picture();
  const QSizeF limits = Transform().ScrollLimits(picture, clientSize_);
  // Adding the shift back gives what PlaceView was given: 200 + 50 = 250.
  return QPointF(std::clamp(picture.picXOfs, 0.0, limits.width()), std::clamp(picture.picYOfs, 0.0, limits.height())) +
         deskShift_;
}

void ViewPlacement::FitView() { Place(true, 1, 0, 0); }

void ViewPlacement::PaintClient(QPainter& painter, const QRect& area) const {
  DrawingPainter(document_.GetDrawing()).Paint(painter, ClientPaintRequest(area));
}

PaintRequest ViewPlacement::ClientPaintRequest(const QRect& area) const {
  PaintRequest request{Transform(), QRectF(area)};
  request.hovered = document_.HoveredObject();
  request.focused = document_.FocusedObject();
  return request;
}

double ViewPlacement::HitTolerance() const { return Transform().LogicalLength(kHitTolerancePixels); }

int ViewPlacement::ObjectAt(Point at) const { return document_.GetDrawing().TopmostAt(at, HitTolerance(), true); }

bool ViewPlacement::SetRedraw(bool redraw) {
  redraw_ = redraw;
  // Turning redraw on returns and clears a held repaint; turning it off keeps the flag.
  return redraw_ && std::exchange(repaintHeld_, false);
}

bool ViewPlacement::RepaintHeld() {
  // While redraw is off, each repaint asked for is held until redraw returns.
  repaintHeld_ = repaintHeld_ || !redraw_;
  return !redraw_;
}

} // namespace canvas
