/*
 * Carries out the document's changes and tells every registered listener about each one. A change
 * to the objects or the picture settings first announces Changing. It then changes the drawing,
 * lets marks_ shift or forget the numbers it holds, and announces the specific event. A removal
 * announces Removing before the object goes, so listeners can still read it.
 */
#include "canvas/document/DrawingDocument.h"

#include <algorithm>

namespace canvas {

void DrawingDocument::AddListener(DocumentListener& listener) { listeners_.push_back(&listener); }

void DrawingDocument::RemoveListener(DocumentListener& listener) { std::erase(listeners_, &listener); }

void DrawingDocument::SetHoveredObject(int number) {
  // Hover returns the object the hover left. Listeners hear of the move without any check that
  // something actually changed.
  const int left = marks_.Hover(number);
  const int entered = marks_.Hovered();
  Announce([&](DocumentListener& listener) { listener.HoverMoved(left, entered); });
}

void DrawingDocument::SetFocusedObject(int number) {
  const int left = marks_.Focus(number);
  const int entered = marks_.Focused();
  Announce([&](DocumentListener& listener) { listener.FocusMoved(left, entered); });
}

void DrawingDocument::SetEditMode(std::int32_t mode) {
  // Only a real change is announced; setting the same mode again stays silent.
  if (std::exchange(editMode_, mode) != mode) {
    Announce([](DocumentListener& listener) { listener.EditModeChanged(); });
  }
}

bool DrawingDocument::Allows(UserEdit edit, int number) const {
  if (!drawing_.IsNumber(number)) {
    return false;
  }
  const DrawingObject& object = drawing_.Object(number);
  switch (edit) {
  case UserEdit::Select:
    return (object.move & kMoveNoSelect) == 0;
  case UserEdit::Move:
    return (editFlags_ & kEditMove) != 0 && (object.move & kMoveNoMove) == 0;
  case UserEdit::Resize:
    return (editFlags_ & kEditResize) != 0 && (object.move & kMoveNoResize) == 0;
  case UserEdit::Delete:
    return (editFlags_ & kEditDelete) != 0 && (object.move & kMoveNoDelete) == 0;
  case UserEdit::EditText:
    // EditText ignores the object's move bits. Only text objects qualify, and only while in-place
    // text editing is enabled.
    break;
  }
  return (editFlags_ & kEditTextInPlace) != 0 && object.kind == ObjectKind::Text;
}

int DrawingDocument::AddObject(DrawingObject object, bool makeCurrent) {
  // The new object goes on top. It becomes current only after listeners have heard of the
  // insertion, and making it current is not itself announced.
  const int number = drawing_.Count() + 1;
  InsertObject(number, std::move(object));
  if (makeCurrent) {
    marks_.MakeCurrent(number);
  }
  return number;
}

void DrawingDocument::InsertObject(int number, DrawingObject object) {
  AnnounceChanging();
  drawing_.Insert(number, std::move(object));
  marks_.Inserted(number);
  Announce([&](DocumentListener& listener) { listener.Inserted(number); });
}

void DrawingDocument::AppendObjects(const Drawing& other) {
  AnnounceChanging();
  // Taken before Append, because the appended objects receive the numbers that follow the existing
  // ones.
  const int first = drawing_.Count() + 1;
  drawing_.Append(other);
  Announce([&](DocumentListener& listener) { listener.Appended(first); });
}

void DrawingDocument::RemoveObject(int number) {
  AnnounceChanging();
  Announce([&](DocumentListener& listener) { listener.Removing(number); });
  drawing_.Remove(number);
  marks_.Removed(number);
}

void DrawingDocument::ReplaceObjects(Drawing drawing) {
  AnnounceChanging();
  drawing_ = std::move(drawing);
  AllObjectsReplaced();
}

void DrawingDocument::ClearObjects() {
  AnnounceChanging();
  drawing_.Clear();
  AllObjectsReplaced();
}

void DrawingDocument::AllObjectsReplaced() {
  marks_.Forget();
  Announce([](DocumentListener& listener) { listener.Replaced(); });
}

} // namespace canvas
