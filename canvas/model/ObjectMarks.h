#pragma once

#include "canvas/model/Drawing.h"

#include <QtGlobal>

namespace canvas {

// The objects that the control names by number apart from the drawing: the
// current object, the current text object, the hovered object and the
// object that the keyboard's focus ring is on (see DrawingDocument). Each is 0 or the number of an object of the
// drawing, and the current text object is a text object. They follow their objects when the drawing numbers them anew,
// and one whose object goes becomes 0.
//
// Every change of which objects the drawing holds is reported to the marks
// right after it is made, through Inserted, Removed or Forget.
class ObjectMarks {
public:
  explicit ObjectMarks(const Drawing& drawing) : drawing_(drawing) {}
  ObjectMarks(const ObjectMarks&) = delete;
  ObjectMarks& operator=(const ObjectMarks&) = delete;

  int Current() const {
    Check();
    return current_;
  }
  int CurrentText() const {
    Check();
    return currentText_;
  }
  int Hovered() const {
    Check();
    return hovered_;
  }
  int Focused() const {
    Check();
    return focused_;
  }

  // Makes the object current, and the current text object when it is one;
  // 0 makes none current.
  void MakeCurrent(int number);
  // Marks the object under the mouse, none when number names no object,
  // and returns the one marked before.
  int Hover(int number);
  // The same for the object that the focus ring is on.
  int Focus(int number);

  // The drawing has put an object in at number, moving those from there
  // on up by one.
  void Inserted(int number);
  // The drawing has taken out the object that had the number, moving
  // those after it down by one.
  void Removed(int number);
  // The drawing holds other objects altogether.
  void Forget();

private:
  // Asserts that the marks hold for the drawing.
  void Check() const {
    Q_ASSERT(current_ == 0 || drawing_.IsNumber(current_));
    Q_ASSERT(currentText_ == 0 ||
             (drawing_.IsNumber(currentText_) && drawing_.Object(currentText_).kind == ObjectKind::Text));
    Q_ASSERT(hovered_ == 0 || drawing_.IsNumber(hovered_));
    Q_ASSERT(focused_ == 0 || drawing_.IsNumber(focused_));
  }

  const Drawing& drawing_;
  int current_ = 0;
  int currentText_ = 0;
  int hovered_ = 0;
  int focused_ = 0;
};

} // namespace canvas
