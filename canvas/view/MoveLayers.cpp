/*
 * Keeps the drawing's picture during a move as device-pixel layers and composes them on each
 * repaint. The gesture reports each step through Moved. Paint checks the drawing's revision and
 * the painter, and paints all layers again through PaintLayers when the Setting has changed. It
 * paints only the moving layer again when the move carries it beyond what it holds. It then
 * composes the under, shifted moving and over layers, paints afresh the spots the layers cannot
 * show, and paints the frame. Drop clears the layers and the setting, so after a failure the next
 * Paint rebuilds them or hands the area back to the control.
 */
#include "canvas/view/MoveLayers.h"

#include "canvas/document/DrawingDocument.h"
#include "canvas/painting/DrawingPainter.h"
#include "canvas/painting/ViewTransform.h"
#include "canvas/view/ViewPlacement.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <algorithm>

namespace canvas {

namespace {

// Beyond this many spots to paint afresh, the box around them is painted
// instead, which costs one lookup of the objects, not many.
constexpr std::size_t kMaxSeparateSpots = 32;
// How far rounding a reach out to whole pixels may take it (see
// DrawingPainter::DeviceReach).
constexpr double kRoundingPixels = 1;

// Puts down the layer's part of target, both in device pixels, with the
// layer's top-left corner at `at`.
void PutDown(QPainter& painter, const QImage& layer, QPoint at, const QRect& target) {
  // Only the overlap of target and the layer's rectangle is copied, from the matching source
  // pixels; a null layer or no overlap draws nothing.
  const QRect part = target.intersected(QRect(at, layer.size()));
  if (!layer.isNull() && !part.isEmpty()) {
    painter.drawImage(part, layer, part.translated(-at));
  }
}

Box Translated(const Box& box, double dx, double dy) {
  return {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
}

} // namespace

MoveLayers::MoveLayers(const DrawingDocument& document, const ViewPlacement& placement, std::vector<int> numbers)
    : document_(document), placement_(placement), numbers_(std::move(numbers)),
      revision_(document.GetDrawing().Revision()) {
  // Sorted ascending: PaintLayers takes the first number as the lowest moved object, and cut_,
  // filled in this order, is binary-searched.
  std::sort(numbers_.begin(), numbers_.end());
}

void MoveLayers::Moved(Point offset, std::uint64_t before, std::uint64_t after) {
  if (before != revision_) {
    // Something else changed the drawing since the last step.
    Drop();
  }
  offset_ = offset;
  // The revision after the step is kept so that the next step, and InStepWithDrawing, can tell
  // whether anything else changed the drawing.
  revision_ = after;
}

bool MoveLayers::Paint(QPainter& painter, const QRect& area) {
  // A drawing changed outside the move, or a device that does not take layers, leaves the area to
  // the control.
  if (!InStepWithDrawing() || !TakesLayers(painter)) {
    return false;
  }
  const Setting setting = SettingNow(painter);
  if (setting_ != setting) {
    Drop();
    // Drop runs again because PaintLayers may have set setting_ and some of the layers before it
    // failed.
    if (!CanShowMovedObjects() || !WorthPainting(area) || !PaintLayers(setting)) {
      Drop();
      return false;
    }
  }
  // A shift that is not a whole number of device pixels gives none, and the control paints the
  // area.
  std::optional<QPoint> shift = Shift();
  if (!shift) {
    return false;
  }
  // The area in device pixels, clipped to the device.
  const QRect target = DevicePixels(area).intersected(QRect(QPoint(0, 0), setting.device));
  if (!MovingLayerHolds(target, *shift)) {
    if (!PaintMovingLayer()) {
      Drop();
      return false;
    }
    // A freshly painted moving layer already sits at the current offset, so it needs no shift.
    shift = QPoint(0, 0);
  }
  // Where a fresh paint does not cover what lay there before, the spots are
  // left out of the composition, so that they are painted onto that.
  const DrawingPainter drawingPainter(document_.GetDrawing());
  const PaintRequest client = placement_.ClientPaintRequest(area);
  const QRegion spots = SpotsToPaintAfresh(target);
  Compose(painter, drawingPainter.CoversArea(client) ? QRegion(target) : QRegion(target) - spots, *shift);
  for (const QRect& spot : spots) {
    PaintAfresh(painter, spot);
  }
  // The frame goes last, so it lies above every layer and spot.
  drawingPainter.PaintFrame(painter, client);
  return true;
}

bool MoveLayers::InStepWithDrawing() {
  const std::uint64_t now = document_.GetDrawing().Revision();
  if (now == revision_) {
    return true;
  }
  // Something else changed the drawing after the move's last step, which
  // may have left the moved objects elsewhere than the move put them; while
  // nothing moves, the layers are simply painted again.
  Drop();
  if (!numbers_.empty()) {
    return false;
  }
  revision_ = now;
  return true;
}

bool MoveLayers::TakesLayers(const QPainter& painter) {
  // Transform types up to TxScale have no rotation or shear, so widget pixels map to device pixels
  // by scaling and translation alone.
  return painter.paintEngine()->type() == QPaintEngine::Raster &&
         painter.deviceTransform().type() <= QTransform::TxScale;
}

MoveLayers::Setting MoveLayers::SettingNow(const QPainter& painter) const {
  const QPaintDevice& device = *painter.paintEngine()->paintDevice();
  // The Setting holds everything besides the objects that the layers depend on; any change in it
  // paints all layers again.
  return {document_.GetDrawing().Picture(),       placement_.ClientSize(),   document_.HoveredObject(),
          QSize(device.width(), device.height()), device.devicePixelRatio(), painter.deviceTransform()};
}

bool MoveLayers::CanShowMovedObjects() const {
  const Drawing& drawing = document_.GetDrawing();
  return std::all_of(numbers_.begin(), numbers_.end(), [&](int number) {
    // A moved object whose number is gone, or whose fill pattern keeps to the device, cannot be
    // shown by shifting a picture.
    return drawing.IsNumber(number) && !DrawingPainter::PaintsDevicePattern(drawing.Object(number));
  });
}

bool MoveLayers::WorthPainting(const QRect& area) const {
  const Drawing& drawing = document_.GetDrawing();
  const ViewTransform transform = placement_.Transform();
  const auto objectsIn = [&](const QRect& pixels) {
    return drawing.ObjectsMeeting(transform.LogicalBox(QRectF(pixels))).size();
  };
  const std::size_t perStep = objectsIn(area);
  // E.g. an area meeting 100 objects with 700 in view pays off (100 ≥ 64 and 800 ≥ 700); with 900
  // in view it does not.
  return perStep >= kWorthFrom && perStep * 8 >= objectsIn(QRect(QPoint(0, 0), placement_.ClientSize()));
}

QRect MoveLayers::DevicePixels(const QRect& widgetPixels) const {
  // Rounded out to whole device pixels, so fractional edges at a ratio such as 1.5 are covered.
  return setting_->toDevice.mapRect(QRectF(widgetPixels)).toAlignedRect();
}

QImage MoveLayers::Layer(const QRect& devicePixels) const {
  QImage layer(devicePixels.size(), QImage::Format_ARGB32_Premultiplied);
  // A null image, as from a failed allocation, is returned unfilled, and callers check for it.
  if (!layer.isNull()) {
    layer.setDevicePixelRatio(setting_->pixelRatio);
    layer.fill(Qt::transparent);
  }
  return layer;
}

void MoveLayers::PaintLayer(QImage& layer, const QRect& devicePixels, const PaintRequest& request) const {
  QPainter painter(&layer);
  // Widget pixels land where they land on the device, less the layer's
  // corner; the layer's own pixel ratio then scales as the device's does.
  const double ratio = setting_->pixelRatio;
  // Applied left to right; e.g. with toDevice scaling by 2 and ratio 2, widget (10,10) goes to
  // device (20,20), then (4,4) less a corner at (16,16), then (2,2), which the image's ratio puts
  // at its pixel (4,4).
  painter.setWorldTransform(setting_->toDevice * QTransform::fromTranslate(-devicePixels.left(), -devicePixels.top()) *
                            QTransform::fromScale(1 / ratio, 1 / ratio));
  DrawingPainter(document_.GetDrawing()).Paint(painter, request);
}

PaintRequest MoveLayers::LayerRequest(const QRectF& area) const {
  // Starts from the client's own request, painting only within area and without page background or
  // frame; callers turn on what they need.
  PaintRequest request = placement_.ClientPaintRequest(QRect());
  request.deviceArea = area;
  request.background = false;
  request.frame = false;
  return request;
}

bool MoveLayers::PaintLayers(const Setting& setting) {
  setting_ = setting;
  const Drawing& drawing = document_.GetDrawing();
  // Sized Count + 1, so numbers 0 to Count index it directly.
  moves_.assign(static_cast<std::size_t>(drawing.Count()) + 1, false);
  for (const int number : numbers_) {
    moves_[static_cast<std::size_t>(number)] = true;
  }
  // While nothing moves, everything lies under.
  const bool nothingMoves = numbers_.empty();
  // With nothing moving, lowest lies past every number, so the under layer takes every object and
  // the over layer none.
  const int lowest = nothingMoves ? drawing.Count() + 1 : numbers_.front();
  const auto stays = [this](int number) { return !moves_[static_cast<std::size_t>(number)]; };
  const QRect client(QPoint(0, 0), setting.client);
  const QRect device(QPoint(0, 0), setting.device);

  under_ = Layer(device);
  if (under_.isNull()) {
    return false;
  }
  PaintRequest under = LayerRequest(client);
  under.background = true;
  under.objects = [lowest](int number) { return number < lowest; };
  // Selection and hover decorations go under only when nothing moves; otherwise the over and
  // moving layers carry them.
  under.decorations = [nothingMoves](int) { return nothingMoves; };
  PaintLayer(under_, device, under);

  const ViewTransform transform = placement_.Transform();
  // The search box is the client widened by the logical reach of painting beyond an extent, so an
  // object whose stroke reaches into view still counts.
  const double margin = transform.LogicalLength(DrawingPainter::ReachBeyondExtent());
  overItems_.clear();
  for (const int number : drawing.ObjectsMeeting(transform.LogicalBox(QRectF(client)).Inflated(margin))) {
    const DrawingObject& object = drawing.Object(number);
    const bool decorated = object.selected || (number == setting.hovered && ShowsHoverHighlight(object));
    // Recorded are the staying objects the over layer paints, those above the lowest moved one,
    // and those below it whose selection or hover decoration the over layer paints.
    if (stays(number) && (number > lowest || (decorated && !nothingMoves))) {
      overItems_.push_back(
          {number, DevicePixels(DrawingPainter::DeviceReach(transform, drawing.Extent(number), decorated))});
    }
  }
  // With no such items, over_ stays null and PutDown skips it.
  if (!overItems_.empty()) {
    over_ = Layer(device);
    if (over_.isNull()) {
      return false;
    }
    PaintRequest over = LayerRequest(client);
    over.objects = [&](int number) { return number > lowest && stays(number); };
    over.decorations = stays;
    PaintLayer(over_, device, over);
  }
  // The moving layer comes last, since it needs setting_ and moves_.
  return PaintMovingLayer();
}

bool MoveLayers::PaintMovingLayer() {
  moving_ = QImage();
  // The offset at painting time is kept, so Shift measures only the move since then.
  movingLayerOffset_ = offset_;
  movingReach_ = movingLayerArea_ = QRect();
  cut_.clear();
  if (numbers_.empty()) {
    return true;
  }
  const Drawing& drawing = document_.GetDrawing();
  movingExtent_ = drawing.Extent(numbers_.front());
  for (const int number : numbers_) {
    movingExtent_ = movingExtent_.United(drawing.Extent(number));
  }
  movingReach_ = DevicePixels(DrawingPainter::DeviceReach(placement_.Transform(), movingExtent_));
  // Room around the device for the objects to come onto it from outside.
  const QSize room = setting_->device / 4;
  const QRect around =
      QRect(QPoint(0, 0), setting_->device).adjusted(-room.width(), -room.height(), room.width(), room.height());
  movingLayerArea_ = movingReach_.intersected(around);
  for (const int number : numbers_) {
    // An object reaching beyond the held area is cut by the layer's edge and is painted afresh
    // where it shows.
    if (!movingLayerArea_.contains(MovedReach(number))) {
      cut_.push_back(number);
    }
  }
  if (movingLayerArea_.isEmpty()) {
    return true;
  }
  moving_ = Layer(movingLayerArea_);
  if (moving_.isNull()) {
    return false;
  }
  // The layer's area mapped back into widget pixels.
  PaintRequest request = LayerRequest(setting_->toDevice.inverted().mapRect(QRectF(movingLayerArea_)));
  // The moved objects and their decorations both go into this layer.
  request.objects = request.decorations = [this](int number) { return moves_[static_cast<std::size_t>(number)]; };
  PaintLayer(moving_, movingLayerArea_, request);
  return true;
}

void MoveLayers::Drop() {
  setting_.reset();
  under_ = moving_ = over_ = QImage();
  overItems_.clear();
  cut_.clear();
}

std::optional<QPoint> MoveLayers::Shift() const {
  const ViewTransform transform = placement_.Transform();
  // The logical change since the layer was painted times the view's and the device's scales gives
  // device pixels; e.g. 5 units at scale 1.2 and device scale 2 give 12.
  return WholePixelMove((offset_.x - movingLayerOffset_.x) * transform.ScaleX() * setting_->toDevice.m11(),
                        (offset_.y - movingLayerOffset_.y) * transform.ScaleY() * setting_->toDevice.m22());
}

QRect MoveLayers::MovedReach(int number) const {
  return DevicePixels(DrawingPainter::DeviceReach(placement_.Transform(), document_.GetDrawing().Extent(number)));
}

bool MoveLayers::MovingLayerHolds(const QRect& target, QPoint shift) const {
  // The part of the moving reach that target needs, taken back to where the layer was painted; it
  // is held when empty or inside the layer's area.
  const QRect needed = movingReach_.intersected(target.translated(-shift));
  return needed.isEmpty() || movingLayerArea_.contains(needed);
}

void MoveLayers::Compose(QPainter& painter, const QRegion& target, QPoint shift) const {
  painter.save();
  // One unit a device pixel, so that the layers are copied pixel for pixel.
  painter.setWorldTransform(setting_->toDevice.inverted(), true);
  // A single rectangle needs no clip, since PutDown already bounds each copy to it.
  if (target.rectCount() > 1) {
    painter.setClipRegion(target, Qt::IntersectClip);
  }
  const QRect bounds = target.boundingRect();
  // Under, moving, over gives the stacking; the moving layer goes down at its painted corner plus
  // the shift.
  PutDown(painter, under_, QPoint(0, 0), bounds);
  PutDown(painter, moving_, movingLayerArea_.topLeft() + shift, bounds);
  PutDown(painter, over_, QPoint(0, 0), bounds);
  painter.restore();
}

QRegion MoveLayers::SpotsToPaintAfresh(const QRect& target) const {
  if (numbers_.empty()) {
    return {};
  }
  const Drawing& drawing = document_.GetDrawing();
  const ViewTransform transform = placement_.Transform();
  // Where the moved objects reach now: their extent when the layer was painted, moved by the
  // offset since then.
  const QRect movingNow = DevicePixels(DrawingPainter::DeviceReach(
      transform, Translated(movingExtent_, offset_.x - movingLayerOffset_.x, offset_.y - movingLayerOffset_.y)));
  // Nothing moved reaches into target, so nothing needs fresh paint.
  if (!movingNow.intersects(target)) {
    return {};
  }
  std::vector<QRect> spots;
  const QRect device(QPoint(0, 0), setting_->device);
  const bool crossesDeviceEdge = !device.contains(movingNow);
  // Objects are checked one by one only when the moved objects cross the device edge or the
  // layer's edge cut some of them.
  if (crossesDeviceEdge || !cut_.empty()) {
    for (const int number : numbers_) {
      const QRect reach = MovedReach(number);
      const bool crossesEdge =
          !device.contains(reach) && DrawingPainter::LineDependsOnEdges(drawing.Object(number), transform);
      // An object crossing the edge whose line depends on the edges, or any cut object, is painted
      // afresh over its whole reach.
      if (crossesEdge || std::binary_search(cut_.begin(), cut_.end(), number)) {
        spots.push_back(reach);
      }
    }
  }
  // Two objects' pixels meet when their extents come within both reaches,
  // each rounded out to whole pixels, which adds up to a pixel.
  const double reach = transform.LogicalLength(2 * (DrawingPainter::ReachBeyondExtent() + kRoundingPixels));
  const QRect near = movingNow.intersected(target);
  for (const OverItem& item : overItems_) {
    const QRect itemNear = item.reach.intersected(near);
    if (itemNear.isEmpty()) {
      continue;
    }
    // Each moved object whose extent comes within reach of the over item adds the part of the
    // item's near pixels that the moved object reaches.
    for (const int number : drawing.ObjectsMeeting(drawing.Extent(item.number).Inflated(reach))) {
      if (moves_[static_cast<std::size_t>(number)]) {
        spots.push_back(itemNear.intersected(MovedReach(number)));
      }
    }
  }
  // E.g. 40 spots become their one bounding rectangle, so PaintAfresh runs once.
  if (spots.size() > kMaxSeparateSpots) {
    QRect all;
    for (const QRect& spot : spots) {
      all |= spot;
    }
    spots = {all};
  }
  QRegion region;
  for (const QRect& spot : spots) {
    // Each spot is clipped to target, and the region merges overlaps.
    region |= spot.intersected(target);
  }
  return region;
}

void MoveLayers::PaintAfresh(QPainter& painter, const QRect& devicePixels) const {
  const QTransform toWidget = setting_->toDevice.inverted();
  const QTransform world = painter.worldTransform();
  painter.save();
  // Clipped to whole device pixels, which widget pixels may not be.
  painter.setWorldTransform(toWidget, true);
  // The clip is set in device pixels, then the painter's own transform is restored for painting.
  painter.setClipRect(devicePixels, Qt::IntersectClip);
  painter.setWorldTransform(world);
  PaintRequest request = placement_.ClientPaintRequest(QRect());
  // Widened by a widget pixel on each side so that objects touching the spot's edge are found; the
  // clip still keeps the pixels inside.
  request.deviceArea = toWidget.mapRect(QRectF(devicePixels)).adjusted(-1, -1, 1, 1);
  DrawingPainter(document_.GetDrawing()).Paint(painter, request);
  painter.restore();
}

} // namespace canvas
