/*
 * Works out, from an object's stored geometry, what painting, hit testing and the spatial index
 * need. That is its extent including the pen, the rotation and the arrowheads; its outline as a
 * QPainterPath; and its arrowhead triangles. It also holds the edits that move, scale and rotate
 * an object. Box kinds are built unrotated in their box and then turned about the box centre;
 * point kinds come straight from their points.
 */
#include "canvas/model/ObjectGeometry.h"

#include "canvas/model/QtConversions.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace canvas {

namespace {

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

// A line style of none draws no pen and so adds no margin, as does the thinnest width 0; a width
// of 10 adds 5.
double HalfLine(const DrawingObject& object) { return object.line.style == kLineNone ? 0.0 : object.line.width / 2.0; }

// Only closed kinds with a fill other than none are hit anywhere inside; the rest are hit only
// near their lines.
bool IsFilled(const DrawingObject& object) { return IsClosedKind(object.kind) && object.fill.style != kFillNone; }

double SegmentDistance(QPointF p, QPointF a, QPointF b) {
  const QPointF along = b - a;
  const double lengthSquared = QPointF::dotProduct(along, along);
  // The projection parameter is clamped to 0..1 so the nearest point stays on the segment, and a
  // segment of no length measures to a. For a = (0, 0), b = (10, 0) and p = (15, 3): t = 1.5
  // becomes 1, the nearest point is (10, 0) and the distance is about 5.83.
  const double t = lengthSquared > 0 ? std::clamp(QPointF::dotProduct(p - a, along) / lengthSquared, 0.0, 1.0) : 0;
  const QPointF nearest = a + t * along;
  return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

// The distance from p to the lines of a path, where a pen strokes it.
double OutlineDistance(QPointF p, const QPainterPath& path) {
  // An empty path leaves the distance infinite, so nothing is within reach.
  double nearest = INFINITY;
  for (const QPolygonF& outline : path.toSubpathPolygons()) {
    // The first point makes a segment of no length, so that an outline of
    // one point is hit around it.
    for (qsizetype i = 0; i < outline.size(); ++i) {
      nearest = std::min(nearest, SegmentDistance(p, outline[std::max<qsizetype>(i - 1, 0)], outline[i]));
    }
  }
  return nearest;
}

// Whether a point lies in the area that a path encloses or within reach of
// its lines.
bool HitsPath(const QPainterPath& path, QPointF p, double reach, bool inside) {
  // With inside false, a point in the interior counts only when it is also within reach of a line.
  return (inside && path.contains(p)) || OutlineDistance(p, path) <= reach;
}

// The three corners of an arrowhead whose tip lies at tip, pointing away
// from from: the tip, then the two barbs.
QPolygonF ArrowHead(Point tip, Point from, double length, double width) {
  double dx = tip.x - from.x;
  double dy = tip.y - from.y;
  const double distance = std::hypot(dx, dy);
  // Coinciding points have no direction, so the head falls back to pointing along +x and still has
  // a shape.
  if (distance > 0) {
    dx /= distance;
    dy /= distance;
  } else {
    dx = 1;
    dy = 0;
  }
  // The base lies length back along the line, and the barbs sit half the width to either side of
  // it. Tip (100, 0) from (0, 0) with length 20 and width 15 gives base (80, 0) and barbs (80,
  // 7.5) and (80, -7.5).
  const Point base{tip.x - dx * length, tip.y - dy * length};
  const double half = width / 2;
  return QPolygonF(
      {PointOf(tip), QPointF(base.x - dy * half, base.y + dx * half), QPointF(base.x + dy * half, base.y - dx * half)});
}

// The unrotated outline of a box kind.
QPainterPath BoxShapePath(const DrawingObject& object) {
  const QRectF rect = RectOf(object.box);
  QPainterPath path;
  switch (object.kind) {
  case ObjectKind::RoundedRectangle: {
    const double radius = CornerRadiusOf(rect.width(), rect.height());
    path.addRoundedRect(rect, radius, radius);
    break;
  }
  case ObjectKind::Ellipse:
    path.addEllipse(rect);
    break;
  case ObjectKind::Arc:
    // arcMoveTo starts the path on the ellipse, so no line is drawn from the origin. A sector
    // starts at the centre and closes back to it; a chord closes straight across the arc's ends.
    path.arcMoveTo(rect, kArcStartDegrees);
    path.arcTo(rect, kArcStartDegrees, kArcSpanDegrees);
    break;
  case ObjectKind::Sector:
    path.moveTo(rect.center());
    path.arcTo(rect, kArcStartDegrees, kArcSpanDegrees);
    path.closeSubpath();
    break;
  case ObjectKind::Chord:
    path.arcMoveTo(rect, kArcStartDegrees);
    path.arcTo(rect, kArcStartDegrees, kArcSpanDegrees);
    path.closeSubpath();
    break;
  default:
    // Rectangles, text and any other box kind use the plain box.
    path.addRect(rect);
    break;
  }
  return path;
}

} // namespace

// Closed means every kind except line, arc, polyline and link, so text counts as closed.
bool IsClosedKind(ObjectKind kind) {
  return kind != ObjectKind::Line && kind != ObjectKind::Arc && kind != ObjectKind::Polyline &&
         kind != ObjectKind::Link;
}

Point Turned(Point p, Point centre, double degrees) {
  if (degrees == 0) {
    return p;
  }
  const double c = std::cos(Radians(degrees));
  const double s = std::sin(Radians(degrees));
  const double dx = p.x - centre.x;
  const double dy = p.y - centre.y;
  // With y growing downward the sine terms carry the signs that turn counterclockwise on screen:
  // (10, 0) turned 90 degrees about (0, 0) gives about (0, -10), which lies above.
  return {centre.x + dx * c + dy * s, centre.y - dx * s + dy * c};
}

Box ExtentOf(const DrawingObject& object) {
  const double margin = HalfLine(object);
  if (IsPointKind(object.kind)) {
    Box extent = object.box;
    // The arrow reach uses the larger of length and width, which covers a head pointing in any
    // direction. The box around the points is grown by it before the half pen is added.
    if (object.kind == ObjectKind::Link && object.points.size() == 2 && object.link.style > 0) {
      const double reach = std::max(object.link.length, object.link.width);
      extent = extent.Inflated(reach);
    }
    return extent.Inflated(margin);
  }
  const Box box = object.box.Inflated(margin);
  const double turn = TurnOf(object);
  if (turn == 0) {
    return box;
  }
  // The inflated box is turned and the extent is the box around its four corners: a 100 × 100 box
  // with no pen turned 45 degrees gives an extent about 141.4 wide.
  const Point centre = object.box.Centre();
  std::vector<Point> corners = {
      {box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
  for (Point& corner : corners) {
    corner = Turned(corner, centre, turn);
  }
  return BoxAround(corners);
}

QPainterPath ShapePathOf(const DrawingObject& object) {
  QPainterPath path;
  if (IsPointKind(object.kind)) {
    path.addPolygon(PolygonOf(object.points));
    // Only a polygon is closed among the point kinds. Winding fill makes self-overlapping parts
    // count as inside.
    if (object.kind == ObjectKind::Polygon) {
      path.closeSubpath();
    }
  } else {
    path = BoxShapePath(object);
    if (const double degrees = TurnOf(object); degrees != 0) {
      const Point centre = object.box.Centre();
      QTransform turn;
      turn.translate(centre.x, centre.y);
      // The angle is negated so that QTransform turns the path the same way as Turned does.
      turn.rotate(-degrees);
      turn.translate(-centre.x, -centre.y);
      path = turn.map(path);
    }
  }
  path.setFillRule(Qt::WindingFill);
  return path;
}

double TurnOf(const DrawingObject& object) {
  // Text turns by its rotation plus its orientation in tenths of a degree: rotation 30 and
  // orientation 450 give 75.
  return object.kind == ObjectKind::Text ? object.rotation + object.text.orientation / 10.0 : object.rotation;
}

std::vector<QPolygonF> ArrowHeadsOf(const DrawingObject& object) {
  std::vector<QPolygonF> heads;
  if (object.kind != ObjectKind::Link || object.points.size() != 2) {
    return heads;
  }
  const Point start = object.points[0];
  const Point end = object.points[1];
  // Style 1 puts one head at the end, pointing away from the start; style 2 adds one at the start.
  // Other kinds, and links without exactly two points, get none.
  if (object.link.style >= 1) {
    heads.push_back(ArrowHead(end, start, object.link.length, object.link.width));
  }
  if (object.link.style == 2) {
    heads.push_back(ArrowHead(start, end, object.link.length, object.link.width));
  }
  return heads;
}

QPainterPath ClosedPath(const QPolygonF& polygon) {
  QPainterPath path;
  path.addPolygon(polygon);
  path.closeSubpath();
  path.setFillRule(Qt::WindingFill);
  return path;
}

bool HitsShape(const DrawingObject& object, Point p, double tolerance) {
  const double reach = tolerance + HalfLine(object);
  const QPointF at = PointOf(p);
  // Text is hit anywhere in its box even though MakeObject gives it no fill. Arrowheads are then
  // tested as filled triangles with the same reach.
  const bool inside = IsFilled(object) || object.kind == ObjectKind::Text;
  if (HitsPath(ShapePathOf(object), at, reach, inside)) {
    return true;
  }
  const std::vector<QPolygonF> heads = ArrowHeadsOf(object);
  return std::any_of(heads.begin(), heads.end(),
                     [&](const QPolygonF& head) { return HitsPath(ClosedPath(head), at, reach, true); });
}

Box SelectionFrameOf(const DrawingObject& object) {
  // This tests rotation, not TurnOf, so text turned only by its orientation keeps its plain box.
  return object.rotation != 0 && !IsPointKind(object.kind) ? ExtentOf(object) : object.box;
}

Geometry GeometryOf(const DrawingObject& object) { return {object.box, object.points, object.rotation}; }

void SetGeometry(DrawingObject& object, const Geometry& geometry) {
  object.box = geometry.box;
  object.points = geometry.points;
  object.rotation = geometry.rotation;
}

void Translate(DrawingObject& object, double dx, double dy) {
  object.box = {object.box.left + dx, object.box.top + dy, object.box.right + dx, object.box.bottom + dy};
  for (Point& p : object.points) {
    p = {p.x + dx, p.y + dy};
  }
}

void MapBetweenBoxes(DrawingObject& object, const Box& from, const Box& to) {
  const auto map = [](double value, double fromLow, double fromSpan, double toLow, double toSpan) {
    // A source span of zero collapses onto the middle of the target span. Mapping from left 0,
    // width 100 to left 200, width 50 sends x = 40 to 220.
    return fromSpan > 0 ? toLow + (value - fromLow) * toSpan / fromSpan : toLow + toSpan / 2;
  };
  const auto mapPoint = [&](Point p) {
    return Point{map(p.x, from.left, from.Width(), to.left, to.Width()),
                 map(p.y, from.top, from.Height(), to.top, to.Height())};
  };
  for (Point& p : object.points) {
    p = mapPoint(p);
  }
  if (IsPointKind(object.kind)) {
    FitBoxToPoints(object);
  } else {
    // Both corners are mapped and renormalized through Spanning. Point kinds instead refit their
    // box around the mapped points.
    object.box =
        Box::Spanning(mapPoint({object.box.left, object.box.top}), mapPoint({object.box.right, object.box.bottom}));
  }
}

void Rotate(DrawingObject& object, double degrees, Point centre) {
  if (IsPointKind(object.kind)) {
    for (Point& p : object.points) {
      p = Turned(p, centre, degrees);
    }
    FitBoxToPoints(object);
    return;
  }
  const Point oldCentre = object.box.Centre();
  const Point newCentre = Turned(oldCentre, centre, degrees);
  Translate(object, newCentre.x - oldCentre.x, newCentre.y - oldCentre.y);
  // Box kinds keep their size: the centre moves about the pivot and the angle accumulates.
  // std::remainder keeps the rotation within -180 to 180, so 170 + 30 gives -160.
  object.rotation = std::remainder(object.rotation + degrees, 360.0);
}

} // namespace canvas
