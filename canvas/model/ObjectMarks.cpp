/*
 * Moves the four marks as the control names objects and as the drawing renumbers them, asserting
 * after each change that every mark is still 0 or a number the drawing holds.
 */
#include "canvas/model/ObjectMarks.h"

#include <utility>

namespace canvas {

void ObjectMarks::MakeCurrent(int number) {
  current_ = number;
  // Only a text object changes the current text object, so making a shape or 0 current leaves the
  // last text object marked.
  if (drawing_.IsNumber(number) && drawing_.Object(number).kind == ObjectKind::Text) {
    currentText_ = number;
  }
  Check();
}

int ObjectMarks::Hover(int number) {
  const int before = std::exchange(hovered_, drawing_.IsNumber(number) ? number : 0);
  Check();
  return before;
}

int ObjectMarks::Focus(int number) {
  const int before = std::exchange(focused_, drawing_.IsNumber(number) ? number : 0);
  Check();
  return before;
}

void ObjectMarks::Inserted(int number) {
  for (int* mark : {&current_, &currentText_, &hovered_, &focused_}) {
    if (*mark >= number) {
      ++*mark;
    }
  }
  Check();
}

void ObjectMarks::Removed(int number) {
  for (int* mark : {&current_, &currentText_, &hovered_, &focused_}) {
    if (*mark == number) {
      *mark = 0;
    } else if (*mark > number) {
      --*mark;
    }
  }
  Check();
}

void ObjectMarks::Forget() { current_ = currentText_ = hovered_ = focused_ = 0; }

} // namespace canvas
