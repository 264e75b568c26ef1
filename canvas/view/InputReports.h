#pragma once

#include "canvas/model/DrawingObject.h"

namespace canvas {

enum class MouseTransition { Down, Up };
enum class HotSpotTransition { Entered = 0, Left = 1 };

// What the view reports of the person's input to whatever hosts it, which
// decides what becomes of it (the control fires its events). A report may
// call back into the document and the view before it returns.
class InputReports {
public:
  virtual ~InputReports() = default;

  // A mouse button went down or up, or the mouse moved: the button (1
  // left, 2 right, 4 middle), the shift state (1 Shift, 2 Ctrl, 4 Alt)
  // and where, in logical units.
  virtual void ReportMouseButton(MouseTransition transition, int button, int shift, Point at) = 0;
  virtual void ReportMouseMove(int button, int shift, Point at) = 0;
  // Whether the mouse entering and leaving objects concerns the host.
  virtual bool HotSpotsOn() const = 0;
  // The mouse entered or left an object; returns whether the host took
  // note of it.
  virtual bool ReportHotSpot(int number, HotSpotTransition transition) = 0;
  // Whether a left press on the object is taken by it, so that nothing
  // else should happen.
  virtual bool TakesClicks(int number) const = 0;
  // A left press on an object; returns TakesClicks(number).
  virtual bool ReportHit(int number, Point at) = 0;
};

} // namespace canvas
