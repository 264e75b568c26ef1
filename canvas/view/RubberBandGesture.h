#pragma once

#include "canvas/view/Gesture.h"

namespace canvas {

class DrawingDocument;
class ViewPlacement;

// Selecting with a rubber band dragged over empty space: the objects that
// may be selected and lie wholly inside the band join the selection.
class RubberBandGesture final : public Gesture {
public:
  RubberBandGesture(DrawingDocument& document, const ViewPlacement& placement, Point at)
      : document_(document), placement_(placement), anchor_(at), pointer_(at) {}

  void Move(Point at, bool) override { pointer_ = at; }
  void Finish() override;
  void Cancel() override {}
  void Paint(QPainter& painter, const ViewTransform& transform) const override;
  // The band's four sides: the inside is not repainted.
  std::vector<Box> Areas() const override;
  Qt::CursorShape Cursor() const override { return Qt::ArrowCursor; }

private:
  Box Band() const { return Box::Spanning(anchor_, pointer_); }

  DrawingDocument& document_;
  const ViewPlacement& placement_;
  Point anchor_;
  Point pointer_;
};

} // namespace canvas
