#include "canvas/painting/DrawingPainter.h"

#include "canvas/model/ObjectGeometry.h"
#include "canvas/model/QtConversions.h"
#include "canvas/painting/CapsuleStroke.h"
#include "canvas/painting/FontMapper.h"
#include "canvas/painting/SelectionHandles.h"

#include <QFont>
#include <QFontInfo>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace canvas {

namespace {

// The font of a link's label.
constexpr int kLinkLabelPoints = 10;

Qt::PenStyle PenStyleOf(std::int32_t style) {
  static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                             Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
  return style >= 0 && style <= kLineNone ? kStyles[style] : Qt::SolidLine;
}

Qt::BrushStyle BrushStyleOf(std::int32_t style) {
  static constexpr Qt::BrushStyle kStyles[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                               Qt::VerPattern,   Qt::BDiagPattern,    Qt::FDiagPattern,
                                               Qt::CrossPattern, Qt::DiagCrossPattern};
  return style >= 0 && style <= 7 ? kStyles[style] : Qt::SolidPattern;
}

// A line's pen on the painter's device. A line that the scale would make
// thinner than one of the screen's logical pixels is that wide: thinner,
// antialiasing would smear it into a pale grey. A cosmetic pen measures
// device pixels, so on a screen of more device pixels than logical ones it
// takes as many as a logical pixel covers, where a hairline would thin to
// one of them.
QPen PenOf(const LineAttributes& line, const QPainter& painter) {
  QPen pen(ColourOf(line.colour), line.width, PenStyleOf(line.style), Qt::RoundCap, Qt::RoundJoin);
  const double ratio = painter.device()->devicePixelRatioF();
  const double unitPixels = std::sqrt(std::abs(painter.worldTransform().determinant()));
  if (line.width * unitPixels < 1) {
    pen.setCosmetic(true);
    pen.setWidthF(ratio > 1 ? ratio : 0);
  }
  return pen;
}

QBrush BrushOf(const FillAttributes& fill) { return QBrush(ColourOf(fill.colour), BrushStyleOf(fill.style)); }

// The hatch patterns, whose cells the raster engine measures in device
// pixels whatever the painter's transform.
bool IsDevicePattern(Qt::BrushStyle style) { return style >= Qt::HorPattern && style <= Qt::DiagCrossPattern; }

// A cosmetic pen, whose width is in device pixels, as a pen of as many of
// the pixel grid's units. The thinnest line is one pixel wide and has no
// caps, on its ends or its dashes, as the raster engine draws it.
QPen GridPen(QPen pen) {
  if (pen.widthF() == 0) {
    pen.setWidthF(1);
    pen.setCapStyle(Qt::FlatCap);
  }
  pen.setCosmetic(false);
  return pen;
}

// The hatch patterns' cells are kHatchCell pixels a side, laid out from the
// device's origin. Each line of pixels in them is a band of points p with
// low <= normal . p <= low + 1, repeated every kHatchCell along the normal:
// a row, a column, and the pixel steps of a diagonal, as a band of the same
// width centred on them.
constexpr int kHatchCell = 8;
struct HatchLine {
  QPointF normal;
  double low;
};

// The lines of the cells as the raster engine paints them.
std::vector<HatchLine> HatchLinesOf(Qt::BrushStyle style) {
  const HatchLine row{{0, 1}, 3};
  const HatchLine column{{1, 0}, 4};
  // The steps x + y = 7, and x - y = 0.
  const HatchLine rising{{1, 1}, 7.5};
  const HatchLine falling{{1, -1}, -0.5};
  switch (style) {
  case Qt::HorPattern:
    return {row};
  case Qt::VerPattern:
    return {column};
  case Qt::BDiagPattern:
    return {rising};
  case Qt::FDiagPattern:
    return {falling};
  case Qt::CrossPattern:
    return {row, column};
  case Qt::DiagCrossPattern:
    return {rising, falling};
  default:
    return {};
  }
}

double Along(QPointF normal, QPointF p) { return normal.x() * p.x() + normal.y() * p.y(); }

// The part of a polygon on the side of the line normal . p = bound that
// side (1 or -1) points to. A polygon that crosses itself keeps its winding
// there.
QPolygonF ClippedAt(const QPolygonF& polygon, QPointF normal, double bound, double side) {
  QPolygonF kept;
  for (qsizetype i = 0; i < polygon.size(); ++i) {
    const QPointF from = polygon[i];
    const QPointF to = polygon[(i + 1) % polygon.size()];
    const double fromInside = side * (Along(normal, from) - bound);
    const double toInside = side * (Along(normal, to) - bound);
    if (fromInside >= 0) {
      kept << from;
    }
    if ((fromInside < 0) != (toInside < 0)) {
      kept << from + (to - from) * (fromInside / (fromInside - toInside));
    }
  }
  return kept;
}

// What a hatch pattern covers of a shape given in device pixels, within
// bounds, as polygons.
QPainterPath HatchOf(const QPainterPath& shape, Qt::BrushStyle style, const QRectF& bounds) {
  QPainterPath hatch;
  hatch.setFillRule(shape.fillRule());
  const QList<QPolygonF> outlines = shape.toSubpathPolygons();
  for (const HatchLine& line : HatchLinesOf(style)) {
    const double corners[] = {Along(line.normal, bounds.topLeft()), Along(line.normal, bounds.topRight()),
                              Along(line.normal, bounds.bottomLeft()), Along(line.normal, bounds.bottomRight())};
    const auto [lowest, highest] = std::minmax_element(std::begin(corners), std::end(corners));
    for (double low = line.low + kHatchCell * std::floor((*lowest - line.low) / kHatchCell); low < *highest;
         low += kHatchCell) {
      for (const QPolygonF& outline : outlines) {
        const QPolygonF piece = ClippedAt(ClippedAt(outline, line.normal, low, 1), line.normal, low + 1, -1);
        if (piece.size() >= 3) {
          hatch.addPolygon(piece);
          hatch.closeSubpath();
        }
      }
    }
  }
  return hatch;
}

// Across more pixels than this, a hatch would take its polygons by the
// hundred thousand.
constexpr double kMaxHatchSpan = 1 << 16;

// Fills a shape given in the pixel grid's units with a hatch pattern laid
// out on the grid: as the polygons that the pattern covers, which every
// renderer fills alike, where the readers of a vector device's own pattern
// resample it or draw its lines between the pixels; across a vast area, as
// the device's own pattern, its cells on the grid.
void FillHatchOnGrid(QPainter& painter, const QPainterPath& shape, const QBrush& brush) {
  QRectF bounds = shape.boundingRect();
  if (painter.hasClipping()) {
    bounds &= painter.clipBoundingRect();
  }
  if (bounds.width() + bounds.height() <= kMaxHatchSpan) {
    painter.fillPath(HatchOf(shape, brush.style(), bounds), brush.color());
    return;
  }
  painter.save();
  painter.setRenderHint(QPainter::NonCosmeticBrushPatterns);
  painter.fillPath(shape, brush);
  painter.restore();
}

// Strokes a path given in the painter's world units with the painter's pen.
void Stroke(QPainter& painter, const QPainterPath& path) {
  if (!CapsuleStroke::Paint(painter, path)) {
    painter.strokePath(path, painter.pen());
  }
}

// Fills a path given in the painter's world units with the painter's brush
// and strokes it with its pen, as the painter's own drawPath does. Where
// the line covers the fill's edge wholly, the fill goes without
// antialiasing, which the raster engine does far faster, to the same
// pixels.
void FillAndStroke(QPainter& painter, const QPainterPath& path) {
  if (!CapsuleStroke::Takes(painter)) {
    painter.drawPath(path);
    return;
  }
  if (painter.brush().style() != Qt::NoBrush) {
    const bool coveredEdge = CapsuleStroke::CoversEdge(painter);
    painter.setRenderHint(QPainter::Antialiasing, !coveredEdge);
    painter.fillPath(path, painter.brush());
    painter.setRenderHint(QPainter::Antialiasing);
  }
  Stroke(painter, path);
}

// Paints a path given in the painter's world units with the painter's pen
// and brush, as one shape: the brush fills it by the path's own rule, and
// the pen strokes it from the path's own start, on every paint device.
// A hatch pattern starts from the origin of the device's pixels wherever
// the world puts the shape (the raster engine would start it from a point
// that depends on the world's scale). On a pixel grid the pattern is laid
// out on the grid, and a cosmetic pen is measured in the grid's units.
void DrawShape(QPainter& painter, const QPainterPath& path, const DevicePixels& pixels) {
  const QBrush brush = painter.brush();
  const bool brushOnPixels = IsDevicePattern(brush.style());
  const bool penOnPixels = pixels.grid && painter.pen().style() != Qt::NoPen && painter.pen().isCosmetic();
  if (!brushOnPixels && !penOnPixels) {
    FillAndStroke(painter, path);
    return;
  }
  const QTransform world = painter.worldTransform();
  const QPainterPath onPixels = (world * pixels.transform.inverted()).map(path);
  painter.setWorldTransform(pixels.transform);
  if (brushOnPixels && pixels.grid) {
    FillHatchOnGrid(painter, onPixels, brush);
  } else {
    painter.fillPath(onPixels, brush);
  }
  if (penOnPixels) {
    painter.strokePath(onPixels, GridPen(painter.pen()));
  }
  painter.setWorldTransform(world);
  if (!penOnPixels) {
    Stroke(painter, path);
  }
}

// How far an ellipse grown or shrunk by some distance may stray from the
// edge of a line of twice that width round it, in device pixels.
constexpr double kRingStray = 1.0 / 32;

// The length in device pixels of a unit along the axes, the longer one.
double LongerUnitPixels(const QTransform& world) {
  return std::max(std::hypot(world.m11(), world.m12()), std::hypot(world.m21(), world.m22()));
}

// Whether an ellipse in box, grown and shrunk by half the line's width,
// stays within kRingStray of the edges of the line. It strays most where
// the normal is slanted, by less than 0.2 (ratio - 1)^2 of the distance for
// a ratio of its axes; near its ends the line would close in on itself
// where half the width nears the shorter half-axis.
bool EllipseNearsRing(const QRectF& box, double half, const QTransform& world) {
  const double shorter = std::min(box.width(), box.height()) / 2;
  const double longer = std::max(box.width(), box.height()) / 2;
  if (2 * half >= shorter) {
    return false;
  }
  const double ratio = longer / shorter;
  return 0.2 * (ratio - 1) * (ratio - 1) * half * LongerUnitPixels(world) <= kRingStray;
}

// The outline of an upright rectangle, rounded rectangle or ellipse in box
// grown by by on every side, or shrunk for a negative by: where a line of
// round joins, twice as wide, ends on either side. A rectangle grows round
// corners of that radius, a rounded rectangle's corners grow and shrink
// with it.
QPainterPath OffsetBoxShape(ObjectKind kind, const QRectF& box, double by) {
  const QRectF rect = box.adjusted(-by, -by, by, by);
  const double corner = kind == ObjectKind::RoundedRectangle ? CornerRadiusOf(box.width(), box.height()) : 0;
  const double radius = std::max(corner + by, 0.0);
  QPainterPath path;
  if (kind == ObjectKind::Ellipse) {
    path.addEllipse(rect);
  } else if (radius > 0) {
    path.addRoundedRect(rect, radius, radius);
  } else {
    path.addRect(rect);
  }
  return path;
}

// An upright rectangle, rounded rectangle or nearly round ellipse with a
// solid line wider than a device pixel, antialiased on the raster engine:
// the line covers the shape grown by half its width less the shape shrunk
// by as much, which the engine fills far faster than it strokes an
// outline. Painted so, it returns true; otherwise it leaves the painting to
// the general way.
bool PaintAsRing(QPainter& painter, const DrawingObject& object) {
  const bool boxKind = object.kind == ObjectKind::Rectangle || object.kind == ObjectKind::RoundedRectangle ||
                       object.kind == ObjectKind::Ellipse;
  const QPen pen = painter.pen();
  const QBrush fill = painter.brush();
  const QTransform& world = painter.worldTransform();
  if (!boxKind || object.rotation != 0 || pen.style() != Qt::SolidLine || pen.isCosmetic() ||
      (fill.style() != Qt::SolidPattern && fill.style() != Qt::NoBrush) ||
      !painter.testRenderHint(QPainter::Antialiasing) || painter.paintEngine()->type() != QPaintEngine::Raster) {
    return false;
  }
  // A box turned inside out or of no area keeps the general way, and so
  // does a line at most a device pixel wide, which the engine has a quick
  // way of its own for.
  const QRectF box = RectOf(object.box);
  const double half = pen.widthF() / 2;
  if (box.isEmpty() || pen.widthF() * std::sqrt(std::abs(world.determinant())) <= 1 ||
      (object.kind == ObjectKind::Ellipse && !EllipseNearsRing(box, half, world))) {
    return false;
  }
  const QPainterPath outer = OffsetBoxShape(object.kind, box, half);
  const bool hollow = box.width() <= 2 * half || box.height() <= 2 * half;
  const QPainterPath inner = hollow ? QPainterPath() : OffsetBoxShape(object.kind, box, -half);
  if (fill.style() == Qt::NoBrush) {
    QPainterPath ring = outer;
    ring.addPath(inner);
    ring.setFillRule(Qt::OddEvenFill);
    painter.fillPath(ring, pen.brush());
    return true;
  }
  painter.fillPath(outer, pen.brush());
  if (!hollow) {
    painter.fillPath(inner, fill);
  }
  return true;
}

int TextFlagsOf(const TextAttributes& text) {
  static constexpr int kHorizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  static constexpr int kVertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
  int flags =
      kHorizontal[std::clamp(text.horizontalAlignment, 0, 2)] | kVertical[std::clamp(text.verticalAlignment, 0, 2)];
  if ((text.style & kTextWordWrap) != 0) {
    flags |= Qt::TextWordWrap;
  }
  return flags;
}

// Text is smoothed in grey, never with coloured subpixels: so it looks the
// same on the screen as in a picture of the view, which a view may keep to
// stand for its screen (MoveLayers), and as in exported pictures. The font
// is named by the face the family asked for resolves to, so that a picture
// that keeps its text as text (SVG) names the face that the control lays
// the text out in, not a family that its reader may resolve otherwise.
QFont FontOf(const std::string& family, double points, bool bold) {
  QFont font(FontMapper::InstalledFamily(QString::fromStdString(family)));
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(UnitsForPoints(points)))));
  font.setBold(bold);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
  font.setFamily(QFontInfo(font).family());
  return font;
}

void PaintText(QPainter& painter, const DrawingObject& object, const DevicePixels& pixels) {
  const bool framed = (object.text.style & kTextFrame) != 0;
  if (framed || object.fill.style != kFillNone) {
    painter.setPen(framed ? PenOf(object.line, painter) : QPen(Qt::NoPen));
    DrawShape(painter, ShapePathOf(object), pixels);
  }
  const QRectF box = RectOf(object.box);
  if (const double turn = TurnOf(object); turn != 0) {
    painter.translate(box.center());
    painter.rotate(-turn);
    painter.translate(-box.center());
  }
  painter.setFont(DrawingPainter::TextFont(object.text));
  painter.setPen(ColourOf(object.text.colour));
  painter.drawText(box, TextFlagsOf(object.text), QString::fromStdString(object.text.text));
}

void PaintLink(QPainter& painter, const DrawingObject& object, const DevicePixels& pixels) {
  if (object.points.size() != 2) {
    return;
  }
  const Point start = object.points[0];
  const Point end = object.points[1];
  DrawShape(painter, ShapePathOf(object), pixels);
  for (const QPolygonF& head : ArrowHeadsOf(object)) {
    painter.setBrush(ColourOf(object.line.colour));
    DrawShape(painter, ClosedPath(head), pixels);
  }
  if (object.link.label != 0 && !object.tag.empty()) {
    painter.setFont(FontOf("Arial", kLinkLabelPoints, false));
    const QPointF middle((start.x + end.x) / 2, (start.y + end.y) / 2);
    painter.drawText(QRectF(middle - QPointF(500, 500), QSizeF(1000, 1000)), Qt::AlignCenter,
                     QString::fromStdString(object.tag));
  }
}

QBrush PageBrush(const PictureSettings& picture, const QRectF& page) {
  const QColor from = ColourOf(picture.picBackColor);
  const QColor to = ColourOf(picture.picBorderColor);
  const auto linear = [&](QPointF start, QPointF end) {
    QLinearGradient gradient(start, end);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return QBrush(gradient);
  };
  switch (picture.gradientStyle) {
  case 1:
    return linear(page.topLeft(), page.topRight());
  case 2:
    return linear(page.topLeft(), page.bottomLeft());
  case 3:
    return linear(page.topLeft(), page.bottomRight());
  case 4: {
    QRadialGradient gradient(page.center(), std::hypot(page.width(), page.height()) / 2);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return QBrush(gradient);
  }
  default:
    return QBrush(from, BrushStyleOf(picture.pageFillStyle));
  }
}

// Crisp squares on whole pixels at the handles of the frame: a white square
// in a black one a pixel larger each way, filled rather than stroked, so
// that every renderer covers the same whole pixels.
void PaintHandles(QPainter& painter, const QRectF& frame) {
  const int half = static_cast<int>(DrawingPainter::kHandleSize) / 2;
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (const Handle handle : kAllHandles) {
    const QRect outer(HandleCentre(frame, handle) - QPoint(half, half), QSize(2 * half + 1, 2 * half + 1));
    painter.fillRect(outer, Qt::black);
    painter.fillRect(outer.adjusted(1, 1, -1, -1), Qt::white);
  }
}

// A dotted ring around the frame on whole pixels, black over white so that
// it shows on every colour, as the desktop draws keyboard focus.
void PaintFocusRing(QPainter& painter, const QRectF& frame) {
  const double gap = DrawingPainter::kFocusRingGap;
  const QRect ring = frame.normalized().adjusted(-gap, -gap, gap, gap).toAlignedRect();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::white, 0));
  painter.drawRect(ring);
  painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
  painter.drawRect(ring);
}

bool Accepts(const std::function<bool(int)>& choice, int number) { return !choice || choice(number); }

// The painter's window in the units it paints in: a widget gives it so,
// an image or a pixmap in its device pixels, whatever its pixel ratio.
QRect WindowInPaintUnits(const QPainter& painter) {
  const QRect window = painter.window();
  const int type = painter.device()->devType();
  if (type != QInternal::Image && type != QInternal::Pixmap) {
    return window;
  }
  const double ratio = painter.device()->devicePixelRatio();
  return QRectF(QPointF(window.topLeft()) / ratio, QSizeF(window.size()) / ratio).toRect();
}

} // namespace

QRect DrawingPainter::DeviceReach(const ViewTransform& transform, const Box& extent, bool decorated) {
  const double margin = ReachBeyondExtent(decorated);
  return transform.DeviceRect(extent).adjusted(-margin, -margin, margin, margin).toAlignedRect();
}

bool DrawingPainter::PaintsDevicePattern(const DrawingObject& object) {
  return IsClosedKind(object.kind) && IsDevicePattern(BrushStyleOf(object.fill.style));
}

bool DrawingPainter::LineDependsOnEdges(const DrawingObject& object, const ViewTransform& transform) {
  const Qt::PenStyle style = PenStyleOf(object.line.style);
  return style != Qt::NoPen &&
         (style != Qt::SolidLine || object.line.width * std::sqrt(transform.ScaleX() * transform.ScaleY()) < 1);
}

bool DrawingPainter::PaintsPagePattern(const PaintRequest& request) const {
  const PictureSettings& picture = drawing_.Picture();
  return request.background && request.pageBackground && !picture.transparentBackground &&
         IsDevicePattern(PageBrush(picture, QRectF()).style());
}

std::vector<QRect> DrawingPainter::PageBorderReach(const PaintRequest& request) const {
  const PictureSettings& picture = drawing_.Picture();
  if (!request.background || !request.controlLook || picture.pageLineStyle == kLineNone) {
    return {};
  }
  const QRectF page = request.transform.DeviceRect(picture.Page()).normalized();
  // The thinnest line is a device pixel wide at most, which a logical
  // pixel covers.
  const double half =
      std::max(picture.pageLineWidth * std::max(request.transform.ScaleX(), request.transform.ScaleY()) / 2, 1.0) +
      kAntialiasReach;
  const auto band = [half](QPointF from, QPointF to) {
    return QRectF(from, to).normalized().adjusted(-half, -half, half, half).toAlignedRect();
  };
  return {band(page.topLeft(), page.topRight()), band(page.bottomLeft(), page.bottomRight()),
          band(page.topLeft(), page.bottomLeft()), band(page.topRight(), page.bottomRight())};
}

bool DrawingPainter::ShowsAnything(const DrawingObject& object) {
  const bool filled = IsClosedKind(object.kind) && object.fill.style != kFillNone;
  const bool lettered = object.kind == ObjectKind::Text && !object.text.text.empty();
  const bool outlined =
      object.line.style != kLineNone && (object.kind != ObjectKind::Text || (object.text.style & kTextFrame) != 0);
  return filled || lettered || outlined;
}

QFont DrawingPainter::TextFont(const TextAttributes& text) { return FontOf(text.fontName, text.fontSize, text.bold); }

void DrawingPainter::PaintObject(QPainter& painter, const DrawingObject& object, const DevicePixels& pixels) {
  painter.setPen(PenOf(object.line, painter));
  painter.setBrush(IsClosedKind(object.kind) ? BrushOf(object.fill) : QBrush(Qt::NoBrush));
  switch (object.kind) {
  case ObjectKind::Link:
    PaintLink(painter, object, pixels);
    break;
  case ObjectKind::Text: {
    const QTransform saved = painter.worldTransform();
    PaintText(painter, object, pixels);
    painter.setWorldTransform(saved);
    break;
  }
  default:
    if (!PaintAsRing(painter, object)) {
      DrawShape(painter, ShapePathOf(object), pixels);
    }
    break;
  }
}

int DrawingPainter::Paint(QPainter& painter, const PaintRequest& request) const {
  return Paint(painter, request, ObjectsToPaint(request));
}

std::vector<int> DrawingPainter::ObjectsToPaint(const PaintRequest& request) const {
  // Objects just outside the area may reach into it with their thinnest
  // lines, their antialiasing and their decorations.
  const double margin = request.transform.LogicalLength(ReachBeyondExtent());
  return drawing_.ObjectsMeeting(request.transform.LogicalBox(request.deviceArea).Inflated(margin));
}

int DrawingPainter::Paint(QPainter& painter, const PaintRequest& request, const std::vector<int>& numbers) const {
  painter.save();
  painter.setClipRect(request.deviceArea, Qt::IntersectClip);
  painter.setRenderHint(QPainter::Antialiasing, request.antialiased);
  painter.setRenderHint(QPainter::TextAntialiasing, request.antialiased);
  if (request.background) {
    PaintBackground(painter, request);
  }

  const DevicePixels pixels{painter.worldTransform(), request.pixelGrid};
  painter.setWorldTransform(request.transform.Matrix() * pixels.transform);
  // The objects were found with room for decorations all round; one whose
  // own pixels miss the area would only be clipped away.
  const QRect area = request.deviceArea.toAlignedRect();
  int painted = 0;
  for (const int number : numbers) {
    if (Accepts(request.objects, number) &&
        DeviceReach(request.transform, drawing_.Extent(number), false).intersects(area)) {
      PaintObject(painter, drawing_.Object(number), pixels);
      ++painted;
    }
  }
  painter.setWorldTransform(pixels.transform);
  PaintDecorations(painter, request, numbers);
  if (ShowsFrame(request)) {
    DrawFrame(painter);
  }
  painter.restore();
  return painted;
}

void DrawingPainter::PaintFrame(QPainter& painter, const PaintRequest& request) const {
  if (ShowsFrame(request)) {
    painter.save();
    painter.setClipRect(request.deviceArea, Qt::IntersectClip);
    DrawFrame(painter);
    painter.restore();
  }
}

bool DrawingPainter::ShowsFrame(const PaintRequest& request) const {
  return request.frame && request.controlLook && drawing_.Picture().borderStyle == 1;
}

// The outermost pixels of the painter's window, filled rather than stroked
// so that every renderer covers the same whole pixels.
void DrawingPainter::DrawFrame(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  const QRect window = WindowInPaintUnits(painter);
  const QRegion frame = QRegion(window) - QRegion(window.adjusted(1, 1, -1, -1));
  for (const QRect& side : frame) {
    painter.fillRect(side, Qt::darkGray);
  }
}

bool DrawingPainter::CoversArea(const PaintRequest& request) const {
  return request.background && request.controlLook && drawing_.Picture().backStyle == 1;
}

void DrawingPainter::PaintBackground(QPainter& painter, const PaintRequest& request) const {
  const PictureSettings& picture = drawing_.Picture();
  if (request.controlLook && picture.backStyle == 1) {
    painter.fillRect(request.deviceArea, ColourOf(picture.backColor));
  }
  const QRectF page = request.transform.DeviceRect(picture.Page());
  if (request.pageBackground && !picture.transparentBackground) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(PageBrush(picture, page));
    DrawShape(painter, ClosedPath(page), {painter.worldTransform(), request.pixelGrid});
  }
  if (request.controlLook && picture.pageLineStyle != kLineNone) {
    const QTransform device = painter.worldTransform();
    painter.setWorldTransform(request.transform.Matrix() * device);
    painter.setPen(PenOf({picture.picBorderColor, picture.pageLineWidth, picture.pageLineStyle}, painter));
    painter.setBrush(Qt::NoBrush);
    DrawShape(painter, ClosedPath(RectOf(picture.Page())), {device, request.pixelGrid});
    painter.setWorldTransform(device);
  }
}

void DrawingPainter::PaintDecorations(QPainter& painter, const PaintRequest& request,
                                      const std::vector<int>& painted) const {
  const auto isPainted = [&](int number) { return std::binary_search(painted.begin(), painted.end(), number); };
  const int hovered = request.hovered;
  if (drawing_.IsNumber(hovered) && isPainted(hovered) && Accepts(request.decorations, hovered)) {
    const DrawingObject& object = drawing_.Object(hovered);
    if (ShowsHoverHighlight(object)) {
      QPen halo(QColor(51, 153, 255, 120), kHighlightWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
      halo.setCosmetic(true);
      painter.setPen(halo);
      painter.setBrush(Qt::NoBrush);
      DrawShape(painter, request.transform.Matrix().map(ShapePathOf(object)),
                {painter.worldTransform(), request.pixelGrid});
    }
  }
  const int focused = request.focused;
  if (drawing_.IsNumber(focused) && isPainted(focused) && Accepts(request.decorations, focused)) {
    PaintFocusRing(painter, request.transform.DeviceRect(SelectionFrameOf(drawing_.Object(focused))));
  }
  if (!request.selectionHandles) {
    return;
  }
  for (const int number : painted) {
    const DrawingObject& object = drawing_.Object(number);
    if (object.selected && Accepts(request.decorations, number)) {
      PaintHandles(painter, request.transform.DeviceRect(SelectionFrameOf(object)));
    }
  }
}

} // namespace canvas
