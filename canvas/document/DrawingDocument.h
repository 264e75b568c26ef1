#pragma once

#include "canvas/document/DocumentListener.h"
#include "canvas/document/EditHistory.h"
#include "canvas/model/Drawing.h"
#include "canvas/model/ObjectMarks.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace canvas {

// EditMode: 0 select, 1 to 9 draw that kind, 11 select, move and resize.
inline constexpr std::int32_t kEditSelect = 0;
inline constexpr std::int32_t kEditSelectMoveResize = 11;
inline constexpr std::int32_t kEditFirstDrawing = 1;
inline constexpr std::int32_t kEditLastDrawing = 9;
// Every edit mode, as EditMode takes them.
inline constexpr std::array<std::int32_t, kEditLastDrawing - kEditFirstDrawing + 3> kEditModes = [] {
  std::array<std::int32_t, kEditLastDrawing - kEditFirstDrawing + 3> modes{};
  modes.front() = kEditSelect;
  for (std::int32_t mode = kEditFirstDrawing; mode <= kEditLastDrawing; ++mode) {
    modes[static_cast<std::size_t>(mode - kEditFirstDrawing + 1)] = mode;
  }
  modes.back() = kEditSelectMoveResize;
  return modes;
}();
// The modes in which the mouse draws the object kind of the same number.
inline bool IsDrawingMode(std::int32_t mode) { return mode >= kEditFirstDrawing && mode <= kEditLastDrawing; }
inline bool IsSelectingMode(std::int32_t mode) { return mode == kEditSelect || mode == kEditSelectMoveResize; }

// EditFlags: what the person may do with the mouse and keyboard.
inline constexpr std::int32_t kEditMove = 1;
inline constexpr std::int32_t kEditResize = 2;
inline constexpr std::int32_t kEditDelete = 4;
inline constexpr std::int32_t kEditTextInPlace = 8;

// What the person may do to an object with the mouse and the keyboard.
enum class UserEdit { Select, Move, Resize, Delete, EditText };

// The drawing with what names its objects apart from it (the current,
// current text, hovered and focused objects), the attributes of the
// objects drawn next, the edit rules and the person's edit history. Its
// operations are the only way to change them, so that the marks follow
// their objects and every listener hears of every change.
class DrawingDocument {
public:
  DrawingDocument() = default;
  DrawingDocument(const DrawingDocument&) = delete;
  DrawingDocument& operator=(const DrawingDocument&) = delete;

  void AddListener(DocumentListener& listener);
  void RemoveListener(DocumentListener& listener);

  const Drawing& GetDrawing() const { return drawing_; }
  const PictureSettings& Picture() const { return drawing_.Picture(); }

  int CurrentObject() const { return marks_.Current(); }
  int CurrentTextObject() const { return marks_.CurrentText(); }
  // Makes the object current, and the current text object when it is one;
  // 0 makes none current.
  void MakeCurrent(int number) { marks_.MakeCurrent(number); }
  // The object under the mouse, whose hover highlight shows; 0 for none.
  int HoveredObject() const { return marks_.Hovered(); }
  void SetHoveredObject(int number);
  // The object that the keyboard's focus ring is on; 0 for none.
  int FocusedObject() const { return marks_.Focused(); }
  void SetFocusedObject(int number);

  // The attributes of the objects the person draws next.
  const DrawingObject& NewObjectStyle() const { return newObjects_; }
  template <typename Change>
  void EditNewObjectStyle(Change&& change) {
    change(newObjects_);
  }

  std::int32_t EditMode() const { return editMode_; }
  void SetEditMode(std::int32_t mode);
  std::int32_t EditFlags() const { return editFlags_; }
  void SetEditFlags(std::int32_t flags) { editFlags_ = flags; }
  // Whether EditFlags and the object's ObjMove let the person do that.
  bool Allows(UserEdit edit, int number) const;

  // Adding can make the new object current, as AddObject does, or leave
  // the current object alone, as drawing with the mouse does. Inserting
  // puts an object in at a number (1 to Count() + 1) and never makes it
  // current. Appending adds another drawing's objects on top. Replacing
  // the objects, with those of another drawing or with none, leaves no
  // object current or hovered.
  int AddObject(DrawingObject object, bool makeCurrent);
  void InsertObject(int number, DrawingObject object);
  void AppendObjects(const Drawing& other);
  void RemoveObject(int number);
  void ReplaceObjects(Drawing drawing);
  void ClearObjects();
  template <typename Change>
  void EditObject(int number, Change&& change) {
    EditObjects(std::vector<int>{number}, [&](DrawingObject& o, std::size_t) { change(o); });
  }
  // Changes several objects, the i-th through change(DrawingObject&, i),
  // and announces them together.
  template <typename Change>
  void EditObjects(const std::vector<int>& numbers, Change&& change) {
    AnnounceChanging();
    std::vector<ObjectEdit> edits;
    edits.reserve(numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      const DrawingObject& object = drawing_.Object(numbers[i]);
      ObjectEdit edit{numbers[i], {}, object.box, object.selected};
      edit.area = drawing_.Edit(numbers[i], [&](DrawingObject& o) { change(o, i); });
      edits.push_back(edit);
    }
    Announce([&](DocumentListener& listener) { listener.Edited(edits); });
  }
  // Changes the picture settings.
  template <typename Change>
  void EditPicture(Change&& change) {
    PictureSettings picture = drawing_.Picture();
    change(picture);
    AnnounceChanging();
    drawing_.Picture() = std::move(picture);
    Announce([](DocumentListener& listener) { listener.PictureChanged(); });
  }

  // The person's edits, for undo and redo.
  EditHistory& History() { return history_; }

private:
  template <typename Call>
  void Announce(Call&& call) {
    for (DocumentListener* listener : listeners_) {
      call(*listener);
    }
  }
  void AnnounceChanging() {
    Announce([](DocumentListener& listener) { listener.Changing(); });
  }
  void AllObjectsReplaced();

  Drawing drawing_;
  DrawingObject newObjects_;
  ObjectMarks marks_{drawing_};
  std::int32_t editMode_ = kEditSelect;
  std::int32_t editFlags_ = kEditMove | kEditResize | kEditDelete | kEditTextInPlace;
  std::vector<DocumentListener*> listeners_;
  EditHistory history_{*this};
};

} // namespace canvas
