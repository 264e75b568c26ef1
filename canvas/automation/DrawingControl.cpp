#include "canvas/automation/DrawingControl.h"

#include "canvas/automation/DrawingControlMembers.h"
#include "canvas/painting/DrawingPainter.h"
#include "canvas/view/DrawingAccessibility.h"
#include "canvas/view/DrawingView.h"

#include "platform/ole/ComPtr.h"

#include <QPainter>
#include <QRect>

#include <algorithm>
#include <exception>
#include <new>
#include <utility>

namespace canvas {

ole::HRESULT CreateDrawingControl(const ole::IID& iid, void** object) {
  if (object == nullptr) {
    return ole::E_POINTER;
  }
  auto* control = new (std::nothrow) DrawingControl;
  if (control == nullptr) {
    *object = nullptr;
    return ole::E_OUTOFMEMORY;
  }
  const ole::HRESULT status = control->QueryInterface(iid, object);
  control->Release();
  return status;
}

DrawingControl::DrawingControl() = default;

DrawingControl::~DrawingControl() { delete view_.data(); }

ole::HRESULT DrawingControl::GetIDsOfNames(const ole::IID&, const ole::OLECHAR* const* names, std::uint32_t nameCount,
                                           ole::LCID, ole::DISPID* ids) {
  if (names == nullptr || ids == nullptr || nameCount == 0) {
    return ole::E_INVALIDARG;
  }
  // Only the member's own name is known; named arguments are not.
  for (std::uint32_t i = 1; i < nameCount; ++i) {
    ids[i] = ole::DISPID_UNKNOWN;
  }
  const Members::Entry* entry = names[0] != nullptr ? Members::Find(std::u16string_view(names[0])) : nullptr;
  ids[0] = entry != nullptr ? entry->id : ole::DISPID_UNKNOWN;
  return entry != nullptr && nameCount == 1 ? ole::S_OK : ole::DISP_E_UNKNOWNNAME;
}

ole::HRESULT DrawingControl::Invoke(ole::DISPID member, const ole::IID&, ole::LCID, std::uint16_t flags,
                                    ole::DISPPARAMS* params, ole::VARIANT* result, ole::EXCEPINFO* exception,
                                    std::uint32_t* argumentError) {
  const Members::Entry* entry = Members::Find(member);
  if (entry == nullptr) {
    return ole::DISP_E_MEMBERNOTFOUND;
  }
  ole::DISPPARAMS none{nullptr, nullptr, 0, 0};
  if (params == nullptr) {
    params = &none;
  }
  if (params->cArgs > 0 && params->rgvarg == nullptr) {
    return ole::E_INVALIDARG;
  }
  const bool put = (flags & (ole::DISPATCH_PROPERTYPUT | ole::DISPATCH_PROPERTYPUTREF)) != 0;
  const bool namedValue = put && params->cNamedArgs == 1 && params->rgdispidNamedArgs != nullptr &&
                          params->rgdispidNamedArgs[0] == ole::DISPID_PROPERTYPUT;
  if (params->cNamedArgs > 0 && !namedValue) {
    return ole::DISP_E_NONAMEDARGS;
  }
  // An event fired during the call may make the sink let the control go.
  const ole::ComPtr<DrawingControl> keepAlive(this);
  try {
    Members::Dispatch(*this, *entry, flags, params, result);
    return ole::S_OK;
  } catch (const AutomationError& error) {
    if (error.hasArgument && argumentError != nullptr) {
      *argumentError = error.argumentIndex;
    }
    if (error.status == ole::DISP_E_EXCEPTION && exception != nullptr) {
      // The caller hands the record over unfilled; what it held is not ours.
      *exception = ole::EXCEPINFO{};
      exception->bstrSource = ole::BstrFromUtf8(kDrawingControlProgId);
      exception->bstrDescription = ole::BstrFromUtf8(error.description);
      exception->scode = error.scode;
    }
    return error.status;
  } catch (const std::bad_alloc&) {
    return ole::E_OUTOFMEMORY;
  } catch (const std::exception&) {
    return ole::E_FAIL;
  }
}

ole::HRESULT DrawingControl::Advise(ole::IEventSink* sink) {
  sink_ = sink;
  return ole::S_OK;
}

QWidget* DrawingControl::ShowView(QWidget* parent) {
  if (view_ == nullptr) {
    view_ = new DrawingView(*this, parent);
  } else {
    view_->Attach(parent);
  }
  view_->show();
  return view_.data();
}

void DrawingControl::CloseView() { delete view_.data(); }

ViewTransform DrawingControl::Transform() const {
  const ViewTransform placed = ViewTransform::ForView(drawing_.Picture(), clientSize_, fittingSize_);
  return {placed.ScaleX(), placed.ScaleY(), {placed.Origin().x + deskShift_.x(), placed.Origin().y + deskShift_.y()}};
}

void DrawingControl::SetClientSize(QSize size, QSize fitting) {
  if (!size.isEmpty()) {
    clientSize_ = size;
    fittingSize_ = fitting.isEmpty() ? size : fitting;
  }
}

void DrawingControl::PlaceView(double zoom, double xScroll, double yScroll) {
  PictureSettings& picture = drawing_.Picture();
  picture.zoom = zoom;
  const QSizeF limits = ViewTransform::ForView(picture, clientSize_, fittingSize_).ScrollLimits(picture, clientSize_);
  picture.picXOfs = std::clamp(xScroll, 0.0, limits.width());
  picture.picYOfs = std::clamp(yScroll, 0.0, limits.height());
  deskShift_ = {xScroll - picture.picXOfs, yScroll - picture.picYOfs};
  InvalidateAll();
}

QPointF DrawingControl::ScrollPosition() const {
  const PictureSettings& picture = drawing_.Picture();
  const QSizeF limits = Transform().ScrollLimits(picture, clientSize_);
  return QPointF(std::clamp(picture.picXOfs, 0.0, limits.width()), std::clamp(picture.picYOfs, 0.0, limits.height())) +
         deskShift_;
}

void DrawingControl::FitView() {
  drawing_.Picture().autoScale = true;
  PlaceView(1, 0, 0);
}

void DrawingControl::PaintClient(QPainter& painter, const QRect& area) const {
  DrawingPainter(drawing_).Paint(painter, ClientPaintRequest(area));
}

PaintRequest DrawingControl::ClientPaintRequest(const QRect& area) const {
  PaintRequest request{Transform(), QRectF(area)};
  request.hovered = marks_.Hovered();
  request.focused = marks_.Focused();
  return request;
}

void DrawingControl::SetHoveredObject(int number) {
  const int left = marks_.Hover(number);
  const int entered = marks_.Hovered();
  for (const int concerned : {left, entered}) {
    if (left != entered && drawing_.IsNumber(concerned) && ShowsHoverHighlight(drawing_.Object(concerned))) {
      Invalidate(drawing_.Extent(concerned));
    }
  }
}

void DrawingControl::SetFocusedObject(int number) {
  const int left = marks_.Focus(number);
  const int entered = marks_.Focused();
  for (const int concerned : {left, entered}) {
    if (drawing_.IsNumber(concerned)) {
      Invalidate(drawing_.Extent(concerned));
    }
  }
  if (view_ != nullptr && entered != 0 && entered != left) {
    view_->Accessibility().FocusMoved(entered);
  }
}

double DrawingControl::HitTolerance() const { return Transform().LogicalLength(kHitTolerancePixels); }

int DrawingControl::ObjectAt(Point at) const { return drawing_.TopmostAt(at, HitTolerance(), true); }

bool DrawingControl::Allows(UserEdit edit, int number) const {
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
    break;
  }
  return (editFlags_ & kEditTextInPlace) != 0 && object.kind == ObjectKind::Text;
}

int DrawingControl::AddObject(DrawingObject object, bool makeCurrent) {
  const int number = drawing_.Count() + 1;
  InsertObject(number, std::move(object));
  if (makeCurrent) {
    marks_.MakeCurrent(number);
  }
  return number;
}

void DrawingControl::InsertObject(int number, DrawingObject object) {
  drawing_.Insert(number, std::move(object));
  marks_.Inserted(number);
  Invalidate(drawing_.Extent(number));
  if (view_ != nullptr) {
    view_->Accessibility().Inserted(number);
  }
}

void DrawingControl::RemoveObject(int number) {
  Invalidate(drawing_.Extent(number));
  if (view_ != nullptr) {
    view_->Accessibility().Removing(number);
  }
  drawing_.Remove(number);
  marks_.Removed(number);
}

void DrawingControl::ReplaceObjects(Drawing drawing) {
  drawing_ = std::move(drawing);
  AllObjectsReplaced();
}

void DrawingControl::ClearObjects() {
  drawing_.Clear();
  AllObjectsReplaced();
}

void DrawingControl::AllObjectsReplaced() {
  marks_.Forget();
  InvalidateAll();
  if (view_ != nullptr) {
    view_->Accessibility().Replaced();
  }
}

void DrawingControl::Edited(const EditedObject& before) {
  if (view_ != nullptr) {
    view_->Accessibility().Edited(before.number, before.box, before.selected);
  }
}

void DrawingControl::Invalidate(const Box& logicalArea) { Invalidate(std::vector<Box>{logicalArea}); }

void DrawingControl::Invalidate(const std::vector<Box>& logicalAreas) {
  if (view_ != nullptr && !RepaintHeld()) {
    view_->UpdateAreas(logicalAreas);
  }
}

void DrawingControl::InvalidateAll() {
  if (view_ != nullptr) {
    view_->ViewChanged();
  }
}

bool DrawingControl::RepaintHeld() {
  repaintHeld_ = repaintHeld_ || !redraw_;
  return !redraw_;
}

void DrawingControl::SetEditMode(std::int32_t mode) {
  if (std::exchange(editMode_, mode) != mode && view_ != nullptr) {
    view_->EditModeChanged();
  }
}

void DrawingControl::ObjectsReplacedByClient() {
  history_.Clear();
  if (view_ != nullptr) {
    view_->AbandonInteraction();
  }
}

std::vector<int> DrawingControl::Targets(std::int32_t option) const {
  std::vector<int> numbers;
  if (option == 0) {
    if (marks_.Current() != 0) {
      numbers.push_back(marks_.Current());
    }
    return numbers;
  }
  for (int number = 1; number <= drawing_.Count(); ++number) {
    if (option == 2 || drawing_.Object(number).selected) {
      numbers.push_back(number);
    }
  }
  return numbers;
}

void DrawingControl::Fire(ole::DISPID event, const char16_t* name, std::vector<ole::VARIANT> arguments) {
  if (sink_ == nullptr) {
    return;
  }
  // Arguments go last first, as in Invoke.
  std::reverse(arguments.begin(), arguments.end());
  ole::DISPPARAMS params{arguments.data(), nullptr, static_cast<std::uint32_t>(arguments.size()), 0};
  const ole::ComPtr<DrawingControl> keepAlive(this);
  sink_->FireEvent(event, name, &params);
}

namespace {

ole::VARIANT Logical(double value) { return ole::MakeI4(Whole(value)); }

} // namespace

void DrawingControl::ReportMouseButton(MouseTransition transition, int button, int shift, Point at) {
  if ((eventMask_ & kMaskMouseButtons) == 0) {
    return;
  }
  const bool down = transition == MouseTransition::Down;
  Fire(down ? ole::DISPID_MOUSEDOWN : ole::DISPID_MOUSEUP, down ? u"MouseDown" : u"MouseUp",
       {ole::MakeI2(static_cast<std::int16_t>(button)), ole::MakeI2(static_cast<std::int16_t>(shift)), Logical(at.x),
        Logical(at.y)});
}

void DrawingControl::ReportMouseMove(int button, int shift, Point at) {
  if ((eventMask_ & kMaskMouseMove) == 0) {
    return;
  }
  Fire(ole::DISPID_MOUSEMOVE, u"MouseMove",
       {ole::MakeI2(static_cast<std::int16_t>(button)), ole::MakeI2(static_cast<std::int16_t>(shift)), Logical(at.x),
        Logical(at.y)});
}

bool DrawingControl::ReportHotSpot(int number, HotSpotTransition transition) {
  if (!HotSpotsOn() || !drawing_.IsNumber(number) || (eventMask_ & kMaskHotSpot) == 0) {
    return false;
  }
  const std::int32_t flags = drawing_.Object(number).hotSpot;
  if ((flags & kHotSpotEvents) == 0) {
    return false;
  }
  marks_.MakeCurrent(number);
  current_ = kCurrentObject;
  Fire(kEventOnHotSpot, u"OnHotSpot",
       {ole::MakeI4(number), ole::MakeI4(flags), ole::MakeI4(static_cast<std::int32_t>(transition))});
  return true;
}

bool DrawingControl::TakesClicks(int number) const {
  return HotSpotsOn() && drawing_.IsNumber(number) && (drawing_.Object(number).hotSpot & kHotSpotClick) != 0;
}

bool DrawingControl::ReportHit(int number, Point at) {
  if (!TakesClicks(number)) {
    return false;
  }
  if ((eventMask_ & kMaskHitObject) != 0) {
    marks_.MakeCurrent(number);
    current_ = kCurrentObject;
    Fire(kEventHitObject, u"HitObject", {ole::MakeI4(number), Logical(at.x), Logical(at.y)});
  }
  return true;
}

} // namespace canvas
