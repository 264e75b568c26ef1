#pragma once

#include "canvas/model/DrawingObject.h"

#include <vector>

namespace canvas {

// One object that an edit changed: the area its old and new extents cover
// together, which a view repaints, and what assistive technology hears of
// (its box and selection before the edit).
struct ObjectEdit {
  int number = 0;
  Box area;
  Box boxBefore;
  bool selectedBefore = false;
};

// What a drawing document announces of each change, right after it is made
// (or, for a removal, right before), so that what shows the document keeps
// in step with it; and, before any change of what painting reads, that a
// change comes.
class DocumentListener {
public:
  virtual ~DocumentListener() = default;

  // The objects or the picture settings are about to change: what reads
  // them on other threads stops first.
  virtual void Changing() = 0;

  // An object was put in at the number.
  virtual void Inserted(int number) = 0;
  // Objects were added on top, from the number on.
  virtual void Appended(int first) = 0;
  // The object with the number is about to be taken out.
  virtual void Removing(int number) = 0;
  // Objects were edited together.
  virtual void Edited(const std::vector<ObjectEdit>& edits) = 0;
  // The drawing holds other objects altogether, or none.
  virtual void Replaced() = 0;
  // The picture settings changed.
  virtual void PictureChanged() = 0;
  // The hover or the focus ring moved from one object to another (0 for
  // none).
  virtual void HoverMoved(int left, int entered) = 0;
  virtual void FocusMoved(int left, int entered) = 0;
  virtual void EditModeChanged() = 0;
};

} // namespace canvas
