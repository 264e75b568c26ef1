/*
 * Implements the drawing control's automation interfaces and turns the view's input reports into
 * events. Invoke checks the argument block, finds the member in the table kept by
 * DrawingControl::Members, and turns any AutomationError or standard exception it throws into a
 * result code. GetIDsOfNames resolves names through the same table. The view is created by
 * ShowView and shares the document and placement. It calls the Report... methods, which test
 * eventMask_ and pass their arguments to Fire. Fire forwards them to the sink set by Advise.
 * Invoke and Fire both hold a reference to the control while the sink's code runs.
 */
#include "canvas/automation/DrawingControl.h"

#include "canvas/automation/DrawingControlMembers.h"
#include "canvas/view/DrawingView.h"

#include "platform/ole/ComPtr.h"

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
  // Release drops the creation reference once QueryInterface has taken one for the caller. On
  // failure no reference is left and the control goes away.
  const ole::HRESULT status = control->QueryInterface(iid, object);
  control->Release();
  return status;
}

DrawingControl::DrawingControl() = default;

DrawingControl::~DrawingControl() { delete view_.data(); }

ole::HRESULT DrawingControl::GetIDsOfNames(const ole::IID&, const ole::OLECHAR* const* names, std::uint32_t nameCount,
                                           ole::LCID, ole::DISPID* ids) {
  // Asking with no names at all is refused outright.
  if (names == nullptr || ids == nullptr || nameCount == 0) {
    return ole::E_INVALIDARG;
  }
  // Only the member's own name is known; named arguments are not.
  for (std::uint32_t i = 1; i < nameCount; ++i) {
    ids[i] = ole::DISPID_UNKNOWN;
  }
  const Members::Entry* entry = names[0] != nullptr ? Members::Find(std::u16string_view(names[0])) : nullptr;
  ids[0] = entry != nullptr ? entry->id : ole::DISPID_UNKNOWN;
  // A known member with extra argument names still reports DISP_E_UNKNOWNNAME. For example,
  // {"fillcolor", "x"} gives ids {1028, DISPID_UNKNOWN}. Lookup ignores ASCII case.
  return entry != nullptr && nameCount == 1 ? ole::S_OK : ole::DISP_E_UNKNOWNNAME;
}

ole::HRESULT DrawingControl::Invoke(ole::DISPID member, const ole::IID&, ole::LCID, std::uint16_t flags,
                                    ole::DISPPARAMS* params, ole::VARIANT* result, ole::EXCEPINFO* exception,
                                    std::uint32_t* argumentError) {
  const Members::Entry* entry = Members::Find(member);
  if (entry == nullptr) {
    return ole::DISP_E_MEMBERNOTFOUND;
  }
  // A caller may pass no argument block; an empty one stands in so later code can read params
  // unconditionally.
  ole::DISPPARAMS none{nullptr, nullptr, 0, 0};
  if (params == nullptr) {
    params = &none;
  }
  if (params->cArgs > 0 && params->rgvarg == nullptr) {
    return ole::E_INVALIDARG;
  }
  const bool put = (flags & (ole::DISPATCH_PROPERTYPUT | ole::DISPATCH_PROPERTYPUTREF)) != 0;
  // A property put carries its new value as a single named argument, DISPID_PROPERTYPUT. This is
  // the only named argument accepted.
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
    // The exception record is only filled for DISP_E_EXCEPTION. Other statuses return with the
    // record left as it was.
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
  // QPointer becomes null once the view is deleted, whether through CloseView or with its parent.
  // The next ShowView then builds a fresh view; otherwise the existing view is moved to the new
  // parent.
  if (view_ == nullptr) {
    view_ = new DrawingView(document_, placement_, *this, parent);
  } else {
    view_->Attach(parent);
  }
  view_->show();
  return view_.data();
}

void DrawingControl::CloseView() { delete view_.data(); }

void DrawingControl::RepaintAll() {
  if (view_ != nullptr) {
    view_->ViewChanged();
  }
}

void DrawingControl::ObjectsReplacedByClient() {
  // Undo entries and any gesture name objects by number, so they are dropped before the numbers
  // can refer to other objects.
  document_.History().Clear();
  if (view_ != nullptr) {
    view_->AbandonInteraction();
  }
}

// Option 0 gives the current object alone, or nothing when there is none. Option 2 gives every
// object. Any other option gives the selected ones. For example, with three objects of which 2 is
// selected, option 1 gives {2} and option 2 gives {1, 2, 3}.
std::vector<int> DrawingControl::Targets(std::int32_t option) const {
  std::vector<int> numbers;
  const Drawing& drawing = document_.GetDrawing();
  if (option == 0) {
    if (document_.CurrentObject() != 0) {
      numbers.push_back(document_.CurrentObject());
    }
    return numbers;
  }
  for (int number = 1; number <= drawing.Count(); ++number) {
    if (option == 2 || drawing.Object(number).selected) {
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
  // Fire also runs from view reports outside any Invoke, so it needs its own hold on the control.
  const ole::ComPtr<DrawingControl> keepAlive(this);
  sink_->FireEvent(event, name, &params);
}

namespace {

// Event coordinates reach the sink as whole numbers, made by Whole from the view's point.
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
  const Drawing& drawing = document_.GetDrawing();
  // The object number is checked before the drawing is asked for the object's flags.
  if (!HotSpotsOn() || !drawing.IsNumber(number) || (eventMask_ & kMaskHotSpot) == 0) {
    return false;
  }
  const std::int32_t flags = drawing.Object(number).hotSpot;
  if ((flags & kHotSpotEvents) == 0) {
    return false;
  }
  // The object is made current before the event fires, so a sink reading Obj... during the event
  // sees this object.
  document_.MakeCurrent(number);
  current_ = kCurrentObject;
  Fire(kEventOnHotSpot, u"OnHotSpot",
       {ole::MakeI4(number), ole::MakeI4(flags), ole::MakeI4(static_cast<std::int32_t>(transition))});
  return true;
}

bool DrawingControl::TakesClicks(int number) const {
  const Drawing& drawing = document_.GetDrawing();
  return HotSpotsOn() && drawing.IsNumber(number) && (drawing.Object(number).hotSpot & kHotSpotClick) != 0;
}

bool DrawingControl::ReportHit(int number, Point at) {
  if (!TakesClicks(number)) {
    return false;
  }
  if ((eventMask_ & kMaskHitObject) != 0) {
    document_.MakeCurrent(number);
    current_ = kCurrentObject;
    Fire(kEventHitObject, u"HitObject", {ole::MakeI4(number), Logical(at.x), Logical(at.y)});
  }
  // The click counts as taken even when EventMask holds the event back. This lets the view treat
  // the object as clickable regardless.
  return true;
}

} // namespace canvas
