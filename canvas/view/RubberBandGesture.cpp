/*
 * Selects with a dragged band: on release, each unselected object that may be selected and whose
 * selection frame lies wholly inside the band joins the selection; while dragging, the band shows
 * as a dashed outline.
 */
#include "canvas/view/RubberBandGesture.h"

#include "canvas/document/DrawingDocument.h"
#include "canvas/view/ViewPlacement.h"

#include <QPainter>

namespace canvas {

void RubberBandGesture::Finish() {
  // A release within click slop of the press is a plain click on empty space, and nothing joins.
  if (!BeyondClickSlop(placement_.Transform(), anchor_, pointer_)) {
    return;
  }
  const Box band = Band();
  std::vector<int> enclosed;
  for (const int number : document_.GetDrawing().ObjectsMeeting(band)) {
    const DrawingObject& object = document_.GetDrawing().Object(number);
    const Box frame = SelectionFrameOf(object);
    // ObjectsMeeting also gives objects that only cross the band, so both frame corners are
    // checked.
    if (!object.selected && document_.Allows(UserEdit::Select, number) && band.Contains({frame.left, frame.top}) &&
        band.Contains({frame.right, frame.bottom})) {
      enclosed.push_back(number);
    }
  }
  document_.EditObjects(enclosed, [](DrawingObject& o, std::size_t) { o.selected = true; });
}

void RubberBandGesture::Paint(QPainter& painter, const ViewTransform& transform) const {
  QPen pen(Qt::black, 0, Qt::DashLine);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(transform.DeviceRect(Band()));
  painter.restore();
}

std::vector<Box> RubberBandGesture::Areas() const {
  const Box b = Band();
  return {{b.left, b.top, b.right, b.top},
          {b.left, b.bottom, b.right, b.bottom},
          {b.left, b.top, b.left, b.bottom},
          {b.right, b.top, b.right, b.bottom}};
}

} // namespace canvas
