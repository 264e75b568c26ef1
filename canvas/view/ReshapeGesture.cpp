/*
 * Moves or resizes objects as one gesture driven by a reshape function. Moving and Resizing supply
 * the function that shifts or resizes a copy, the cursor, and MoveLayers where layers can show the
 * move. Each Move resets every copy to its starting geometry and applies the whole offset from the
 * anchor. In live mode the copies are written into the document at once; otherwise only dashed
 * outlines are painted. Finish records the changed geometries in the history, and Cancel writes
 * the starting geometries back when live.
 */
#include "canvas/view/ReshapeGesture.h"

#include "canvas/document/DrawingDocument.h"
#include "canvas/view/ViewPlacement.h"

#include "platform/system/SystemParameters.h"

#include <QPainter>
#include <QPainterPath>

namespace canvas {

namespace {

bool FullWindowDrag() {
  // Starts at 1, so live mode stays on unless the call stores 0.
  std::int32_t on = 1;
  sys::SystemParametersInfo(sys::SPI_GETDRAGFULLWINDOWS, 0, &on, 0);
  return on != 0;
}

} // namespace

std::unique_ptr<Gesture> ReshapeGesture::Moving(DrawingDocument& document, const ViewPlacement& placement,
                                                const std::vector<int>& numbers, Point at) {
  std::unique_ptr<ReshapeGesture> gesture(new ReshapeGesture(
      document, placement, numbers, at, [](DrawingObject& object, double dx, double dy) { Translate(object, dx, dy); },
      Qt::SizeAllCursor));
  // Outlines move over a drawing that stays as it is.
  gesture->layers_ = std::make_unique<MoveLayers>(document, placement, gesture->live_ ? numbers : std::vector<int>{});
  return gesture;
}

std::unique_ptr<Gesture> ReshapeGesture::Resizing(DrawingDocument& document, const ViewPlacement& placement, int number,
                                                  Handle handle, Point at) {
  std::unique_ptr<ReshapeGesture> gesture(new ReshapeGesture(
      document, placement, {number}, at,
      [handle](DrawingObject& object, double dx, double dy) {
        const Box frame = SelectionFrameOf(object);
        // The object is mapped from its selection frame onto that frame resized at the handle by
        // the offset.
        MapBetweenBoxes(object, frame, ResizedFrame(frame, handle, dx, dy));
      },
      HandleCursor(handle)));
  // A live resize changes the shape of its object, which no layer can show.
  if (!gesture->live_) {
    gesture->layers_ = std::make_unique<MoveLayers>(document, placement, std::vector<int>{});
  }
  return gesture;
}

ReshapeGesture::ReshapeGesture(DrawingDocument& document, const ViewPlacement& placement,
                               const std::vector<int>& numbers, Point at, Reshape reshape, Qt::CursorShape cursor)
    : document_(document), placement_(placement), numbers_(numbers), anchor_(at), reshape_(std::move(reshape)),
      cursor_(cursor), live_(FullWindowDrag()) {
  items_.reserve(numbers.size());
  for (const int number : numbers) {
    const DrawingObject& object = document.GetDrawing().Object(number);
    // Both copies start as the object: start stays untouched and now takes each step.
    items_.push_back({object, object});
  }
}

void ReshapeGesture::Move(Point at, bool) {
  // Once the pointer goes beyond the click slop the gesture counts as dragged for good; before
  // that, moves change nothing.
  dragged_ = dragged_ || BeyondClickSlop(placement_.Transform(), anchor_, at);
  if (!dragged_) {
    return;
  }
  const Point offset{at.x - anchor_.x, at.y - anchor_.y};
  for (Item& item : items_) {
    // Resetting to the start before reshaping applies the total offset each time, so the steps do
    // not add up.
    SetGeometry(item.now, GeometryOf(item.start));
    reshape_(item.now, offset.x, offset.y);
  }
  if (live_) {
    // The revisions before and after the edit let MoveLayers tell whether anything else changed
    // the drawing between steps.
    const std::uint64_t before = document_.GetDrawing().Revision();
    ShowLive(&Item::now);
    if (layers_ != nullptr) {
      layers_->Moved(offset, before, document_.GetDrawing().Revision());
    }
  }
}

void ReshapeGesture::Finish() {
  std::vector<GeometryChange> changes;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    Geometry after = GeometryOf(items_[i].now);
    Geometry before = GeometryOf(items_[i].start);
    // Unchanged objects, e.g. after a click without a drag, add no change.
    if (after != before) {
      changes.push_back({numbers_[i], std::move(before), std::move(after)});
    }
  }
  document_.History().Reshape(std::move(changes));
}

void ReshapeGesture::Cancel() {
  if (live_) {
    // Only live mode wrote geometry into the document, so only then is the start written back.
    ShowLive(&Item::start);
  }
}

void ReshapeGesture::ShowLive(DrawingObject Item::*shape) {
  document_.EditObjects(numbers_,
                        [&](DrawingObject& o, std::size_t i) { SetGeometry(o, GeometryOf(items_[i].*shape)); });
}

bool ReshapeGesture::PaintDrawing(QPainter& painter, const QRect& area) {
  return layers_ != nullptr && layers_->Paint(painter, area);
}

void ReshapeGesture::Paint(QPainter& painter, const ViewTransform& transform) const {
  // A live move shows the objects themselves, and before a drag there is nothing to show.
  if (live_ || !dragged_) {
    return;
  }
  // Width 0 gives a cosmetic pen one pixel wide at any scale.
  QPen pen(Qt::black, 0, Qt::DashLine);
  painter.save();
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const QTransform matrix = transform.Matrix();
  for (const Item& item : items_) {
    painter.drawPath(matrix.map(ShapePathOf(item.now)));
  }
  painter.restore();
}

std::vector<Box> ReshapeGesture::Areas() const {
  std::vector<Box> areas;
  // The areas match what Paint draws, so the view repaints only the outlines' extents.
  if (!live_ && dragged_) {
    areas.reserve(items_.size());
    for (const Item& item : items_) {
      areas.push_back(ExtentOf(item.now));
    }
  }
  return areas;
}

} // namespace canvas
