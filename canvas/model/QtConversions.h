/*
 * Converts the drawing's colours, points, boxes and point lists to Qt's types; a Colour holds red
 * in its low byte, then green, then blue, so 0x0000FF is red.
 */
#pragma once

#include "canvas/model/DrawingObject.h"

#include <QColor>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>

#include <vector>

namespace canvas {

// Between the drawing's own types and Qt's.

inline QColor ColourOf(Colour colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

inline QPointF PointOf(Point p) { return {p.x, p.y}; }

inline QRectF RectOf(const Box& box) { return QRectF(QPointF(box.left, box.top), QPointF(box.right, box.bottom)); }

inline QPolygonF PolygonOf(const std::vector<Point>& points) {
  QPolygonF polygon;
  // Reserving first keeps the polygon from regrowing while points are appended.
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const Point& p : points) {
    polygon << PointOf(p);
  }
  return polygon;
}

} // namespace canvas
