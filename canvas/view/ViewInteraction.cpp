/*
 * Turns mouse and key events on the view into client reports, hover and focus-ring tracking,
 * selection edits and gestures. The press, move and release handlers record the pointer in pixels,
 * report through InputReports, drive the gesture in progress or, with none, track the hot spot
 * under the pointer, and refresh the cursor. Each gesture step goes through Drive, which repaints
 * the gesture's areas and drops the gesture once a step ends it. Keys go to a running gesture, or
 * else to the focus ring and then the edit keys.
 */
#include "canvas/view/ViewInteraction.h"

#include "canvas/document/DrawingDocument.h"
#include "canvas/painting/DrawingPainter.h"
#include "canvas/view/DrawGesture.h"
#include "canvas/view/DrawingView.h"
#include "canvas/view/InPlaceTextEditor.h"
#include "canvas/view/InputReports.h"
#include "canvas/view/ReshapeGesture.h"
#include "canvas/view/RubberBandGesture.h"
#include "canvas/view/ViewPlacement.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace canvas {

namespace {

// How many nudges Shift makes an arrow key take at once.
constexpr double kShiftNudges = 10;

// Buttons as the mouse events carry them: 1 left, 2 right, 4 middle.
int ButtonCode(Qt::MouseButtons buttons) {
  // Each button is its own bit, so buttons held together add up: left with middle gives 5, and a
  // button outside the three gives 0.
  return (buttons.testFlag(Qt::LeftButton) ? 1 : 0) | (buttons.testFlag(Qt::RightButton) ? 2 : 0) |
         (buttons.testFlag(Qt::MiddleButton) ? 4 : 0);
}

// The shift state: 1 Shift, 2 Ctrl, 4 Alt.
int ShiftCode(Qt::KeyboardModifiers modifiers) {
  return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) | (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) |
         (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

bool Shifted(const QInputEvent& event) { return event.modifiers().testFlag(Qt::ShiftModifier); }

} // namespace

ViewInteraction::ViewInteraction(DrawingView& view)
    : view_(view), document_(view.Document()), placement_(view.Placement()), reports_(view.Reports()) {}

// The guarded pointer is null once the editor is gone, so only an edit still open is deleted here,
// and its text is not committed.
ViewInteraction::~ViewInteraction() { delete editor_.data(); }

Point ViewInteraction::Logical(QPointF device) const { return placement_.Transform().ToLogical(device); }

void ViewInteraction::Press(const QMouseEvent& event) {
  // Any press first commits a text edit in place, before the client or a gesture sees the press.
  EndTextEditing(true);
  pointer_ = event.position();
  // A press may come with no move before it, where the mouse came back
  // into the window: the person is over what they press before pressing
  // it, so its hot spot is entered before the press reports anything.
  if (gesture_ == nullptr) {
    HoverAtPointer();
  }
  const Point at = Logical(pointer_);
  if (const int button = ButtonCode(event.button())) {
    reports_.ReportMouseButton(MouseTransition::Down, button, ShiftCode(event.modifiers()), at);
  }
  // A right press finishes a gesture in progress, such as a polyline, rather than cancelling it,
  // and starts nothing.
  if (event.button() == Qt::RightButton && gesture_ != nullptr) {
    Drive([&] {
      gesture_->Finish();
      return true;
    });
  } else if (event.button() == Qt::LeftButton && !reports_.ReportHit(placement_.ObjectAt(at), at)) {
    if (gesture_ != nullptr) {
      Drive([&] { return gesture_->Press(at, Shifted(event)); });
    } else {
      StartGesture(at, Shifted(event));
    }
  }
  RefreshCursor();
}

void ViewInteraction::DoubleClick(const QMouseEvent& event) {
  // The presses of a double-click have arrived as presses already.
  if (event.button() != Qt::LeftButton) {
    return;
  }
  pointer_ = event.position();
  if (gesture_ != nullptr) {
    Drive([&] {
      gesture_->Finish();
      return true;
    });
  }
  const int number = placement_.ObjectAt(Logical(pointer_));
  if (IsSelectingMode(document_.EditMode()) && !reports_.TakesClicks(number) &&
      document_.Allows(UserEdit::EditText, number)) {
    StartTextEditing(number);
  }
  RefreshCursor();
}

void ViewInteraction::Move(const QMouseEvent& event) {
  pointer_ = event.position();
  const Point at = Logical(pointer_);
  reports_.ReportMouseMove(ButtonCode(event.buttons()), ShiftCode(event.modifiers()), at);
  if (gesture_ != nullptr) {
    Drive([&] {
      gesture_->Move(at, Shifted(event));
      return false;
    });
  } else {
    HoverAtPointer();
  }
  RefreshCursor();
}

void ViewInteraction::Release(const QMouseEvent& event) {
  pointer_ = event.position();
  const Point at = Logical(pointer_);
  if (event.button() == Qt::LeftButton && gesture_ != nullptr) {
    Drive([&] { return gesture_->Release(at, Shifted(event)); });
  }
  // The gesture takes the release before the button-up is reported, and hover resumes only once no
  // gesture is left.
  if (const int button = ButtonCode(event.button())) {
    reports_.ReportMouseButton(MouseTransition::Up, button, ShiftCode(event.modifiers()), at);
  }
  if (gesture_ == nullptr) {
    HoverAtPointer();
  }
  RefreshCursor();
}

void ViewInteraction::Enter(QPointF at) {
  pointer_ = at;
  if (gesture_ == nullptr) {
    HoverAtPointer();
  }
  RefreshCursor();
}

void ViewInteraction::Leave() {
  if (gesture_ == nullptr) {
    // With no gesture, TrackHover(0) reports the leave of any hovered object; during a gesture the
    // hover stays as it was.
    TrackHover(0);
  }
}

bool ViewInteraction::Key(const QKeyEvent& event) {
  if (gesture_ != nullptr) {
    const int key = event.key();
    // While a gesture runs, only Esc, Return and Enter belong to it; any other key, undo included,
    // returns false and does nothing.
    if (key != Qt::Key_Escape && key != Qt::Key_Return && key != Qt::Key_Enter) {
      return false;
    }
    Drive([&] {
      key == Qt::Key_Escape ? gesture_->Cancel() : gesture_->Finish();
      return true;
    });
    RefreshCursor();
    return true;
  }
  // The focus ring comes first, so Esc with an object in the ring leaves the ring and keeps the
  // selection.
  const bool handled = FocusRingKey(event) || EditKey(event);
  RefreshCursor();
  return handled;
}

bool ViewInteraction::MoveFocusRing(bool forward) {
  if (gesture_ != nullptr) {
    return true;
  }
  const Drawing& drawing = document_.GetDrawing();
  const int from = document_.FocusedObject();
  const int step = forward ? 1 : -1;
  // Numbers run from 1 to Count; with none focused the search starts at an end: with five objects
  // Shift+Tab tries 5 down to 1, then clears the ring and returns false.
  for (int number = from != 0 ? from + step : (forward ? 1 : drawing.Count()); drawing.IsNumber(number);
       number += step) {
    if (DrawingPainter::ShowsAnything(drawing.Object(number))) {
      document_.SetFocusedObject(number);
      view_.Reveal(drawing.Extent(number));
      return true;
    }
  }
  document_.SetFocusedObject(0);
  return false;
}

void ViewInteraction::FocusLost() { document_.SetFocusedObject(0); }

bool ViewInteraction::FocusRingKey(const QKeyEvent& event) {
  const int focused = document_.FocusedObject();
  // The ring's keys act only with no Shift, Ctrl or Alt held; such keys fall through to the edit
  // keys.
  if (focused == 0 || (event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0) {
    return false;
  }
  switch (event.key()) {
  case Qt::Key_Escape:
    document_.SetFocusedObject(0);
    return true;
  case Qt::Key_Space:
  case Qt::Key_Return:
  case Qt::Key_Enter:
    Activate(focused);
    return true;
  default:
    return false;
  }
}

void ViewInteraction::Activate(int number) {
  // An object that takes clicks gets the hit at its box centre, as a click there would, and is not
  // selected.
  if (reports_.ReportHit(number, document_.GetDrawing().Object(number).box.Centre())) {
    return;
  }
  if (IsSelectingMode(document_.EditMode()) && document_.Allows(UserEdit::Select, number)) {
    SelectOnly(number);
  }
}

bool ViewInteraction::EditKey(const QKeyEvent& event) {
  if (event.matches(QKeySequence::Undo)) {
    document_.History().Undo();
    return true;
  }
  // Ctrl+Y redoes as well, wherever the platform's redo key is another.
  if (event.matches(QKeySequence::Redo) || event.keyCombination() == (Qt::CTRL | Qt::Key_Y)) {
    document_.History().Redo();
    return true;
  }
  const std::int32_t mode = document_.EditMode();
  const int key = event.key();
  // Esc clears the selection in both selecting modes; the keys below need kEditSelectMoveResize.
  if (key == Qt::Key_Escape && IsSelectingMode(mode)) {
    SelectOnly(0);
    return true;
  }
  if (mode != kEditSelectMoveResize) {
    return false;
  }
  if (event.matches(QKeySequence::Delete)) {
    document_.History().Delete(SelectedAllowing(UserEdit::Delete));
    return true;
  }
  // A nudge is one screen pixel in logical units, rounded up and at least one unit, times ten with
  // Shift: where a pixel spans 2.3 units, an arrow moves 3 and Shift+arrow 30.
  const double nudge =
      std::max(1.0, std::ceil(placement_.Transform().LogicalLength(1))) * (Shifted(event) ? kShiftNudges : 1);
  switch (key) {
  case Qt::Key_Left:
    return Nudge(-nudge, 0);
  case Qt::Key_Right:
    return Nudge(nudge, 0);
  case Qt::Key_Up:
    return Nudge(0, -nudge);
  case Qt::Key_Down:
    return Nudge(0, nudge);
  default:
    return false;
  }
}

bool ViewInteraction::PaintDrawing(QPainter& painter, const QRect& area) {
  return gesture_ != nullptr && gesture_->PaintDrawing(painter, area);
}

void ViewInteraction::Paint(QPainter& painter) const {
  if (gesture_ != nullptr) {
    gesture_->Paint(painter, placement_.Transform());
  }
}

void ViewInteraction::EditModeChanged() {
  if (gesture_ != nullptr) {
    Drive([&] {
      gesture_->Cancel();
      return true;
    });
  }
  RefreshCursor();
}

void ViewInteraction::Abandon() {
  EndTextEditing(false);
  if (gesture_ != nullptr) {
    // Drive is not used here, so the gesture's areas are repainted before it goes, or what it
    // showed would stay.
    view_.UpdateAreas(gesture_->Areas());
    gesture_.reset();
  }
  RefreshCursor();
}

void ViewInteraction::StartGesture(Point at, bool shift) {
  const std::int32_t mode = document_.EditMode();
  if (IsDrawingMode(mode)) {
    // A drawing mode's number is the kind it draws; Start may return no gesture, leaving gesture_
    // null.
    gesture_ = DrawGesture::Start(document_, placement_, static_cast<ObjectKind>(mode), at);
  } else {
    StartSelecting(at, shift);
  }
  if (gesture_ != nullptr) {
    view_.UpdateAreas(gesture_->Areas());
  }
}

void ViewInteraction::StartSelecting(Point at, bool shift) {
  const bool moveAndResize = document_.EditMode() == kEditSelectMoveResize;
  if (moveAndResize) {
    // A handle of a selected, resizable object wins over the object under it.
    if (const std::optional<HandleHit> hit = HandleUnderPointer()) {
      gesture_ = ReshapeGesture::Resizing(document_, placement_, hit->number, hit->handle, at);
      return;
    }
  }
  int number = placement_.ObjectAt(at);
  // An object that may not be selected counts as empty space, so a drag on it draws a rubber band
  // in kEditSelectMoveResize.
  if (!document_.Allows(UserEdit::Select, number)) {
    number = 0;
  }
  if (!moveAndResize) {
    SelectOnly(number);
    return;
  }
  if (number == 0) {
    if (!shift) {
      SelectOnly(0);
    }
    gesture_ = std::make_unique<RubberBandGesture>(document_, placement_, at);
    return;
  }
  if (shift) {
    document_.EditObject(number, [](DrawingObject& o) { o.selected = !o.selected; });
    return;
  }
  // Pressing a selected object keeps the whole selection so the drag moves all of it; an
  // unselected one first becomes the only selection.
  if (!document_.GetDrawing().Object(number).selected) {
    SelectOnly(number);
  }
  const std::vector<int> movable = SelectedAllowing(UserEdit::Move);
  if (!movable.empty()) {
    gesture_ = ReshapeGesture::Moving(document_, placement_, movable, at);
  }
}

template <typename Step>
void ViewInteraction::Drive(Step&& step) {
  // The areas are taken before the step, which may change or end the gesture; the old ones are
  // always repainted, the new ones only while a gesture remains.
  const std::vector<Box> before = gesture_->Areas();
  const bool over = step();
  view_.UpdateAreas(before);
  if (over) {
    gesture_.reset();
  } else if (gesture_ != nullptr) {
    view_.UpdateAreas(gesture_->Areas());
  }
}

void ViewInteraction::HoverAtPointer() {
  TrackHover(reports_.HotSpotsOn() ? placement_.ObjectAt(Logical(pointer_)) : 0);
}

void ViewInteraction::TrackHover(int under) {
  const int left = document_.HoveredObject();
  if (under == left) {
    return;
  }
  // The hover is set before the leave is reported, so a client reading the hover during the leave
  // finds the new one.
  document_.SetHoveredObject(under);
  reports_.ReportHotSpot(left, HotSpotTransition::Left);
  // The client may have changed the drawing while the leave was delivered.
  if (under != 0 && document_.HoveredObject() == under) {
    reports_.ReportHotSpot(under, HotSpotTransition::Entered);
  }
}

std::optional<ViewInteraction::HandleHit> ViewInteraction::HandleUnderPointer() const {
  // Reach is half a handle plus one pixel; objects near the pointer are searched from the highest
  // number down, and the first handle hit wins.
  const double reach = DrawingPainter::kHandleSize / 2 + 1;
  const ViewTransform transform = placement_.Transform();
  const Drawing& drawing = document_.GetDrawing();
  const std::vector<int> near = drawing.ObjectsMeeting(
      transform.LogicalBox(QRectF(pointer_ - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach))));
  for (auto number = near.rbegin(); number != near.rend(); ++number) {
    const DrawingObject& object = drawing.Object(*number);
    if (object.selected && document_.Allows(UserEdit::Resize, *number)) {
      if (const auto handle = HandleAt(transform.DeviceRect(SelectionFrameOf(object)), pointer_, 2 * reach)) {
        return HandleHit{*number, *handle};
      }
    }
  }
  return std::nullopt;
}

Qt::CursorShape ViewInteraction::CursorAt(Point at) const {
  if (gesture_ != nullptr) {
    return gesture_->Cursor();
  }
  const Drawing& drawing = document_.GetDrawing();
  const int hovered = document_.HoveredObject();
  if (hovered != 0 && (drawing.Object(hovered).hotSpot & kHotSpotHandCursor) != 0) {
    return Qt::PointingHandCursor;
  }
  const std::int32_t mode = document_.EditMode();
  if (IsDrawingMode(mode)) {
    return Qt::CrossCursor;
  }
  if (mode == kEditSelectMoveResize) {
    if (const std::optional<HandleHit> hit = HandleUnderPointer()) {
      return HandleCursor(hit->handle);
    }
    const int number = placement_.ObjectAt(at);
    if (number != 0 && drawing.Object(number).selected && document_.Allows(UserEdit::Move, number)) {
      return Qt::SizeAllCursor;
    }
  }
  return Qt::ArrowCursor;
}

void ViewInteraction::RefreshCursor() {
  const Qt::CursorShape shape = CursorAt(Logical(pointer_));
  if (view_.cursor().shape() != shape) {
    view_.setCursor(shape);
  }
}

void ViewInteraction::SelectOnly(int number) {
  const Drawing& drawing = document_.GetDrawing();
  std::vector<int> changing;
  // Only objects whose selection differs from the wanted state are toggled: with 1 and 3 selected
  // and 3 wanted, only 1 changes; number 0 clears all.
  for (int each = 1; each <= drawing.Count(); ++each) {
    if (drawing.Object(each).selected != (each == number)) {
      changing.push_back(each);
    }
  }
  document_.EditObjects(changing, [](DrawingObject& o, std::size_t) { o.selected = !o.selected; });
}

std::vector<int> ViewInteraction::SelectedAllowing(UserEdit edit) const {
  const Drawing& drawing = document_.GetDrawing();
  std::vector<int> numbers;
  for (int number = 1; number <= drawing.Count(); ++number) {
    if (drawing.Object(number).selected && document_.Allows(edit, number)) {
      numbers.push_back(number);
    }
  }
  return numbers;
}

bool ViewInteraction::Nudge(double dx, double dy) {
  std::vector<GeometryChange> changes;
  for (const int number : SelectedAllowing(UserEdit::Move)) {
    // A copy is translated to get the new geometry; the drawing changes only through the one
    // History call given every change.
    DrawingObject moved = document_.GetDrawing().Object(number);
    const Geometry before = GeometryOf(moved);
    Translate(moved, dx, dy);
    changes.push_back({number, before, GeometryOf(moved)});
  }
  if (changes.empty()) {
    return false;
  }
  document_.History().Reshape(std::move(changes));
  return true;
}

void ViewInteraction::StartTextEditing(int number) {
  // A double-click's presses have already ended any earlier edit; the editor reports its end
  // through the callback.
  editor_ =
      new InPlaceTextEditor(document_, placement_, number, &view_, [this](bool commit) { EndTextEditing(commit); });
}

void ViewInteraction::EndTextEditing(bool commit) {
  InPlaceTextEditor* editor = editor_.data();
  if (editor == nullptr) {
    return;
  }
  // editor_ is cleared first, so that an end reached again from hiding, the focus change or the
  // callback finds no edit and returns.
  editor_ = nullptr;
  const int number = editor->Number();
  const std::string text = editor->text().toStdString();
  editor->hide();
  editor->deleteLater();
  view_.setFocus(Qt::OtherFocusReason);
  // The object may have gone meanwhile; the text is committed only while its number still exists.
  if (commit && document_.GetDrawing().IsNumber(number)) {
    document_.History().EditText(number, text);
  }
}

} // namespace canvas
