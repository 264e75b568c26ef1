#pragma once

#include "canvas/model/DrawingObject.h"

#include <QAccessible>

#include <map>
#include <optional>

class QAccessibleInterface;

namespace canvas {

class DrawingDocument;
class DrawingView;

class ObjectAccessible;

// What a screen reader finds in a drawing's view: the view is a
// canvas whose children are the drawing's objects in drawing order. Each
// object reads as its tag "x" when it has one, a text object as its text,
// any other as its kind and number ("rectangle 12"); its role is a button
// when it takes clicks, static text for a text object and a graphic
// otherwise; it tells its bounds on the screen and whether it is selected
// and in the focus ring. An object that takes clicks offers the press
// action, which does what Space on it does; a text object offers its text
// to be read by character, word or line. Adding, removing, moving,
// renaming and selecting objects, changing a text and moving the focus
// ring send the matching accessibility events while assistive technology
// listens.
//
// An object keeps its interface, and with it its address on the
// accessibility bus, for as long as it is in the drawing, whatever is put
// in or taken out around it: a reader's reference to it stays good. All
// interfaces go when the objects are replaced as a whole or the view goes.
//
// The selection interface for the canvas needs a newer Qt than this one,
// whose bridge to the bus has no place for it; so no object claims to be
// selectable, though each tells whether it is selected.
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
  void Send(QAccessibleEvent& event);
  // Moves the interfaces of the objects from the number on by the step,
  // as the drawing is about to number them.
  void Renumber(int from, int step);
  // Tells what a reader has been told of the object's name and text that
  // has changed since.
  void TellNewNameAndText(int number);
  void TellNewName(ObjectAccessible& child);
  // Tells the new names of the objects from the number on.
  void TellNewNames(int from);
  void TellNewNamesOnceRemoved(int from);
  void Forget();

  DrawingDocument& document_;
  DrawingView& view_;
  // The interfaces made so far, by the numbers of their objects; the
  // accessibility cache owns them.
  std::map<int, ObjectAccessible*> children_;
  // The first object that a removal has renumbered and whose new name is
  // still to be told, if any.
  std::optional<int> newNamesOwedFrom_;
};

} // namespace canvas
