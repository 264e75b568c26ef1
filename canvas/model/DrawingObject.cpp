/*
 * Implements the Box helpers, the clamped rounding used to hand out whole numbers, the table of
 * object kinds and the building of new objects. The kind table feeds IsObjectKind, ObjectKindName
 * and ObjectKindCodes alike, so an entry added there shows in all three.
 */
#include "canvas/model/DrawingObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace canvas {

std::int32_t Whole(double value) {
  // The conditions are negated so that NaN, for which every comparison is false, gives INT32_MIN.
  // 3e9 gives INT32_MAX, and std::lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives
  // -3.
  if (!(value > INT32_MIN)) {
    return INT32_MIN;
  }
  if (!(value < INT32_MAX)) {
    return INT32_MAX;
  }
  return static_cast<std::int32_t>(std::lround(value));
}

Box Box::United(const Box& other) const {
  return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
          std::max(bottom, other.bottom)};
}

// Taking min and max of each axis keeps left <= right and top <= bottom, whichever corner comes
// first.
Box Box::Spanning(Point a, Point b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

namespace {

struct KindName {
  ObjectKind kind;
  std::string_view name;
};

// Every object kind, by code.
constexpr std::array<KindName, 11> kObjectKinds{{{ObjectKind::Line, "line"},
                                                 {ObjectKind::Rectangle, "rectangle"},
                                                 {ObjectKind::RoundedRectangle, "rounded rectangle"},
                                                 {ObjectKind::Ellipse, "ellipse"},
                                                 {ObjectKind::Arc, "arc"},
                                                 {ObjectKind::Sector, "sector"},
                                                 {ObjectKind::Chord, "chord"},
                                                 {ObjectKind::Polyline, "polyline"},
                                                 {ObjectKind::Polygon, "polygon"},
                                                 {ObjectKind::Text, "text"},
                                                 {ObjectKind::Link, "link"}}};

} // namespace

// A linear scan of the table, so the gap between 10 and 22 (11 to 21) gives false.
bool IsObjectKind(int code) {
  return std::any_of(kObjectKinds.begin(), kObjectKinds.end(),
                     [code](const KindName& entry) { return static_cast<int>(entry.kind) == code; });
}

std::string_view ObjectKindName(ObjectKind kind) {
  const auto found = std::find_if(kObjectKinds.begin(), kObjectKinds.end(),
                                  [kind](const KindName& entry) { return entry.kind == kind; });
  // A kind missing from the table, such as one cast from an unchecked int, is called "object".
  return found != kObjectKinds.end() ? found->name : "object";
}

std::string ObjectKindCodes() {
  std::vector<std::string> runs;
  // Gathers consecutive codes into runs. This relies on the table being in ascending code order:
  // codes 1 to 10 and 22 give the runs "1 to 10" and "22".
  for (std::size_t first = 0; first < kObjectKinds.size();) {
    std::size_t last = first;
    while (last + 1 < kObjectKinds.size() &&
           static_cast<int>(kObjectKinds[last + 1].kind) == static_cast<int>(kObjectKinds[last].kind) + 1) {
      ++last;
    }
    runs.push_back(std::to_string(static_cast<int>(kObjectKinds[first].kind)) +
                   (last > first ? " to " + std::to_string(static_cast<int>(kObjectKinds[last].kind)) : ""));
    first = last + 1;
  }
  std::string codes;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    // The first run has no separator, the last is preceded by " and " and the others by ", ". The
    // result is "1 to 10 and 22".
    codes += (i == 0 ? "" : i + 1 == runs.size() ? " and " : ", ") + runs[i];
  }
  return codes;
}

bool IsPointKind(ObjectKind kind) {
  return kind == ObjectKind::Line || kind == ObjectKind::Polyline || kind == ObjectKind::Polygon ||
         kind == ObjectKind::Link;
}

DrawingObject MakeObject(ObjectKind kind, Point first, Point second, const LineAttributes& line,
                         const FillAttributes& fill) {
  DrawingObject object;
  object.kind = kind;
  object.line = line;
  object.fill = fill;
  object.box = Box::Spanning(first, second);
  switch (kind) {
  case ObjectKind::Line:
  case ObjectKind::Link:
    object.points = {first, second};
    break;
  case ObjectKind::Polyline:
    // The polyline follows the normalized box, not first to second. First (10, 50) and second (40,
    // 20) give the points (10, 20) and (40, 50).
    object.points = {{object.box.left, object.box.top}, {object.box.right, object.box.bottom}};
    break;
  case ObjectKind::Polygon:
    // The corners run top-left, top-right, bottom-right, bottom-left.
    object.points = {{object.box.left, object.box.top},
                     {object.box.right, object.box.top},
                     {object.box.right, object.box.bottom},
                     {object.box.left, object.box.bottom}};
    break;
  case ObjectKind::Text:
    // The given fill colour is kept, but the style is overridden to none.
    object.fill.style = kFillNone;
    break;
  default:
    break;
  }
  return object;
}

Box BoxAround(const std::vector<Point>& points) {
  if (points.empty()) {
    return {};
  }
  // The box is seeded from the first point rather than a default Box, which would pull the origin
  // into it.
  Box box{points.front().x, points.front().y, points.front().x, points.front().y};
  for (const Point& p : points) {
    box = box.United({p.x, p.y, p.x, p.y});
  }
  return box;
}

void FitBoxToPoints(DrawingObject& object) {
  // With no points the box is left alone, so a box kind keeps its box.
  if (!object.points.empty()) {
    object.box = BoxAround(object.points);
  }
}

} // namespace canvas
