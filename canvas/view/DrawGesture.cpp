/*
 * Creates and runs the gestures that draw a new object with the pointer: Start picks a vertex
 * gesture for polylines and polygons and a box gesture for every other kind, both beginning at the
 * pressed point. Each gesture keeps its points in logical units and builds from them a preview,
 * used by Paint and Areas, and an outcome, which Finish hands to the document's history.
 * Constraining bends the pointer to a square or to a multiple of 45 degrees. Every object takes
 * the document's style for new objects.
 */
#include "canvas/view/DrawGesture.h"

#include "canvas/document/DrawingDocument.h"
#include "canvas/model/AttributeRules.h"
#include "canvas/painting/DrawingPainter.h"
#include "canvas/view/ViewPlacement.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace canvas {

namespace {

// Zero counts as positive, so a constrained point level with the anchor still moves off to one
// side instead of staying on it.
double SignOf(double value) { return value < 0 ? -1 : 1; }

// p moved so that the box from anchor to it is a square.
Point Square(Point anchor, Point p) {
  // The longer side wins: anchor (0,0) and p (3,-5) give side 5 and the point (5,-5).
  const double side = std::max(std::abs(p.x - anchor.x), std::abs(p.y - anchor.y));
  return {anchor.x + SignOf(p.x - anchor.x) * side, anchor.y + SignOf(p.y - anchor.y) * side};
}

// p moved so that the line from anchor to it runs at a multiple of 45
// degrees: along an axis, or along a diagonal as far as p reaches along it.
Point AtEighths(Point anchor, Point p) {
  const double dx = p.x - anchor.x;
  const double dy = p.y - anchor.y;
  const double tan22_5 = std::tan(std::numbers::pi / 8);
  // Within 22.5 degrees of the horizontal the line goes flat: with dx 10 and dy 4 the limit is
  // about 4.14, so the result is (p.x, anchor.y).
  if (std::abs(dy) <= std::abs(dx) * tan22_5) {
    return {p.x, anchor.y};
  }
  if (std::abs(dx) <= std::abs(dy) * tan22_5) {
    return {anchor.x, p.y};
  }
  // Between the two bands the diagonal takes the mean of both distances: dx 6 and dy -4 give reach
  // 5 and the point (anchor.x+5, anchor.y-5).
  const double reach = (std::abs(dx) + std::abs(dy)) / 2;
  return {anchor.x + SignOf(dx) * reach, anchor.y + SignOf(dy) * reach};
}

// Press, drag and release: kinds 1 to 7.
class BoxGesture final : public DrawGesture {
public:
  BoxGesture(DrawingDocument& document, const ViewPlacement& placement, ObjectKind kind, Point at)
      : DrawGesture(document, placement, kind), anchor_(at), pointer_(at) {}

  void Move(Point at, bool constrain) override {
    // Only a line snaps to eighths; every other box kind is held to a square.
    pointer_ = !constrain ? at : Kind() == ObjectKind::Line ? AtEighths(anchor_, at) : Square(anchor_, at);
  }

protected:
  std::optional<DrawingObject> Preview() const override { return Outcome(); }
  std::optional<DrawingObject> Outcome() const override {
    // A press and release within the click slop make no object, so a plain click draws nothing and
    // shows no preview.
    if (!BeyondClickSlop(Transform(), anchor_, pointer_)) {
      return std::nullopt;
    }
    return ObjectThrough({anchor_, pointer_});
  }

private:
  Point anchor_;
  Point pointer_;
};

// A vertex at each click: polyline and polygon.
class VertexGesture final : public DrawGesture {
public:
  VertexGesture(DrawingDocument& document, const ViewPlacement& placement, ObjectKind kind, Point at)
      : DrawGesture(document, placement, kind), vertices_{at}, pointer_(at) {}

  // The angle is measured from the last fixed vertex, so each new segment snaps on its own.
  void Move(Point at, bool constrain) override { pointer_ = constrain ? AtEighths(vertices_.back(), at) : at; }

  bool Press(Point at, bool constrain) override {
    Move(at, constrain);
    // The second press of a double-click lands where the first did.
    if (BeyondClickSlop(Transform(), vertices_.back(), pointer_)) {
      vertices_.push_back(pointer_);
    }
    return false;
  }

  bool Release(Point at, bool constrain) override {
    Move(at, constrain);
    return false;
  }

protected:
  std::optional<DrawingObject> Preview() const override {
    // The preview adds the pointer as a trailing vertex, showing the segment still being drawn.
    std::vector<Point> points = vertices_;
    points.push_back(pointer_);
    return ObjectThrough(points);
  }
  std::optional<DrawingObject> Outcome() const override {
    // The pointer is not part of the outcome, and a vertex count for which PointCountProblem
    // reports anything gives no object.
    if (!PointCountProblem(Kind(), vertices_.size()).empty()) {
      return std::nullopt;
    }
    return ObjectThrough(vertices_);
  }

private:
  std::vector<Point> vertices_;
  Point pointer_;
};

} // namespace

std::unique_ptr<Gesture> DrawGesture::Start(DrawingDocument& document, const ViewPlacement& placement, ObjectKind kind,
                                            Point at) {
  if (kind == ObjectKind::Polyline || kind == ObjectKind::Polygon) {
    return std::make_unique<VertexGesture>(document, placement, kind, at);
  }
  return std::make_unique<BoxGesture>(document, placement, kind, at);
}

void DrawGesture::Finish() {
  if (std::optional<DrawingObject> object = Outcome()) {
    document_.History().Draw(std::move(*object));
  }
}

void DrawGesture::Paint(QPainter& painter, const ViewTransform& transform) const {
  if (const std::optional<DrawingObject> object = Preview()) {
    // Saving and restoring keep the antialiasing hint and the transform from leaking into what the
    // caller paints next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setWorldTransform(transform.Matrix());
    DrawingPainter::PaintObject(painter, *object);
    painter.restore();
  }
}

std::vector<Box> DrawGesture::Areas() const {
  const std::optional<DrawingObject> object = Preview();
  return object ? std::vector<Box>{ExtentOf(*object)} : std::vector<Box>{};
}

DrawingObject DrawGesture::ObjectThrough(const std::vector<Point>& points) const {
  const DrawingObject& style = document_.NewObjectStyle();
  // MakeObject gets only the first and last points; for polylines and polygons the full list then
  // replaces them and the box is fitted to it.
  DrawingObject object = MakeObject(kind_, points.front(), points.back(), style.line, style.fill);
  if (kind_ == ObjectKind::Polyline || kind_ == ObjectKind::Polygon) {
    object.points = points;
    FitBoxToPoints(object);
  }
  return object;
}

ViewTransform DrawGesture::Transform() const { return placement_.Transform(); }

} // namespace canvas
