#pragma once

#include "canvas/model/DrawingObject.h"

#include <QAccessible>

#include <map>

class QAccessibleInterface;

namespace canvas {

class DrawingDocument;
class DrawingView;

// What a screen reader finds in a drawing's view: the view is a
// canvas whose children are the drawing's objects in drawing order. Each
// object reads as its tag "x" when it has one, a text object as its text,
// any other as its kind and number ("rectangle 12"); its role is a button
// when it takes clicks, static text for a text object and a graphic
// otherwise; it tells its bounds on the screen and whether it is selected
// and in the focus ring. Adding, removing, moving and selecting objects and
// moving the focus ring send the matching accessibility events while
// assistive technology listens.
//
// The interfaces of the objects live until the objects are numbered anew
// or the view goes.
class DrawingAccessibility {
public:
  DrawingAccessibility(DrawingDocument& document, DrawingView& view);
  ~DrawingAccessibility();
  DrawingAccessibility(const DrawingAccessibility&) = delete;
  DrawingAccessibility& operator=(const DrawingAccessibility&) = delete;

  // The interface of the object with the number, or null for none.
  QAccessibleInterface* Child(int number);
  // The number of the object that an interface stands for; 0 for none.
  int NumberOf(QAccessibleInterface* child) const;

  // What changed in the drawing: an object put in at a number, one about
  // to be taken out, one edited (with its box and selection before), all
  // of them replaced; the focus ring moved.
  void Inserted(int number);
  void Removing(int number);
  void Edited(int number, const Box& boxBefore, bool selectedBefore);
  void Replaced();
  void FocusMoved(int number);

private:
  void Send(int number, QAccessible::Event event);
  void Forget();

  DrawingDocument& document_;
  DrawingView& view_;
  // Object numbers and the ids of their interfaces.
  std::map<int, QAccessible::Id> children_;
};

} // namespace canvas
