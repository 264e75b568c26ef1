#pragma once

#include "canvas/model/DrawingObject.h"

#include <QPolygonF>

#include <algorithm>
#include <vector>

class QPainterPath;

namespace canvas {

// Arcs, sectors and chords drawn in a box run counterclockwise from 45
// degrees (the upper right of the box) through 270 degrees: the arc is an
// open curve, the sector a slice with its two radii, the chord a segment
// closed by a straight line, so the three look different.
inline constexpr double kArcStartDegrees = 45;
inline constexpr double kArcSpanDegrees = 270;
// The corners of a rounded rectangle have this share of its shorter side as
// their radius.
inline constexpr double kCornerRadiusShare = 0.2;
inline double CornerRadiusOf(double width, double height) { return kCornerRadiusShare * std::min(width, height); }

// Whether the kind encloses an area that a fill can cover.
bool IsClosedKind(ObjectKind kind);

// p turned by degrees counterclockwise (as seen on screen) about centre.
Point Turned(Point p, Point centre, double degrees);

// How far a box kind is turned about its box's centre, in degrees
// counterclockwise: its rotation, and for a text object its orientation as
// well, which turns the box with the text in it.
double TurnOf(const DrawingObject& object);

// The box that holds everything the object paints: its shape, half its
// line, its arrowheads, turned as it is turned.
Box ExtentOf(const DrawingObject& object);

// The object's shape, in logical units and turned as it is turned, is its
// outline and, for a link, its arrowheads. The shape is all that painting,
// hit testing and the hover highlight know of the object.
//
// The outline is the path the object is painted with, so that every paint
// device strokes it from the same start in the same direction (which
// places the dashes) and fills it by the same rule, the nonzero winding
// rule of every shape the control fills; the hover highlight follows it.
QPainterPath ShapePathOf(const DrawingObject& object);
// The arrowheads of a link, filled in its line's colour and stroked with
// its line; none for other kinds.
std::vector<QPolygonF> ArrowHeadsOf(const DrawingObject& object);
// A polygon as a closed path, filled by the nonzero rule as every shape the
// control fills.
QPainterPath ClosedPath(const QPolygonF& polygon);

// Whether a point lies on the object's shape: inside a filled outline or an
// arrowhead, or within tolerance (plus half the line) of a line or an
// outline. A click inside an ellipse's box but outside the ellipse misses
// it; an unfilled shape is hit on its outline only; a text object anywhere
// in its box.
bool HitsShape(const DrawingObject& object, Point p, double tolerance);

// The box that selection handles frame: the object's box, or for a turned
// box kind the extent of the turned shape.
Box SelectionFrameOf(const DrawingObject& object);

// Where an object lies and what shape it has: what moving and resizing
// change, and all that undoing them restores.
struct Geometry {
  Box box;
  std::vector<Point> points;
  double rotation = 0;
  friend bool operator==(const Geometry&, const Geometry&) = default;
};
Geometry GeometryOf(const DrawingObject& object);
void SetGeometry(DrawingObject& object, const Geometry& geometry);

void Translate(DrawingObject& object, double dx, double dy);
// Maps the object proportionally from one box to another; a side of zero
// length lands in the middle of the new one.
void MapBetweenBoxes(DrawingObject& object, const Box& from, const Box& to);
// Turns the object by degrees counterclockwise about centre: the points of
// a point kind turn, a box kind turns its box's centre and adds to its
// rotation.
void Rotate(DrawingObject& object, double degrees, Point centre);

} // namespace canvas
