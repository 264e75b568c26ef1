#pragma once

#include "canvas/document/DrawingDocument.h"
#include "canvas/view/InputReports.h"
#include "canvas/view/ViewPlacement.h"

#include "platform/ole/ComObject.h"
#include "platform/ole/ControlView.h"
#include "platform/ole/EventSink.h"

#include <QPointer>

#include <cstdint>
#include <vector>

namespace canvas {

class DrawingView;

// The ProgID under which the control is registered.
inline constexpr char kDrawingControlProgId[] = "MDRAW.MDrawCtrl.3";

// The events the control fires through its sink. "MouseDown" and "MouseUp"
// carry the button (1 left, 2 right, 4 middle), the shift state (1 Shift,
// 2 Ctrl, 4 Alt) and x and y in logical units; the mouse move (named
// "MouseMove") the same. "OnHotSpot" carries the object's number, its
// hot-spot flags and 0 when the mouse entered it or 1 when it left;
// "HitObject" the object's number and x and y in logical units.
inline constexpr ole::DISPID kEventOnHotSpot = 1;
inline constexpr ole::DISPID kEventHitObject = 2;

// EventMask flags: which events the control fires.
inline constexpr std::int32_t kMaskMouseButtons = 1;
inline constexpr std::int32_t kMaskHitObject = 2;
inline constexpr std::int32_t kMaskMouseMove = 16;
inline constexpr std::int32_t kMaskHotSpot = 32;

// What Current makes FillColor, FillStyle, LineColor, LineWidth and
// LineStyle address.
inline constexpr std::int32_t kCurrentObject = 0;
inline constexpr std::int32_t kCurrentSelected = 1;
inline constexpr std::int32_t kCurrentNewObjects = 4;
inline constexpr std::int32_t kCurrentPicture = 5;

// The stand-in drawing control: the automation face of a drawing document
// (DrawingDocument), with its settings and events, and of the view that
// shows it in a window (DrawingView), whose placement it keeps while no
// view shows, and whose reports of the person's input it turns into events.
//
// The automation client names an object by making it current: the object
// just added by AddObject, the one whose number is written to ObjNumber,
// and the one that an "OnHotSpot" or "HitObject" event concerns (made
// current just before the event fires). The Obj... properties and the point
// list address it; Text, the Font... and the Text... properties address the
// current text object, the text object most recently added or made current.
// With none, reads give 0 or empty text and writes change nothing. The
// members and their values are listed with the member table
// (DrawingControlMembers.cpp).
class DrawingControl final
    : public ole::ComObject<DrawingControl, ole::IDispatch, ole::IEventSource, ole::IControlView>,
      public InputReports {
public:
  DrawingControl();
  ~DrawingControl() override;

  ole::HRESULT GetIDsOfNames(const ole::IID& iid, const ole::OLECHAR* const* names, std::uint32_t nameCount,
                             ole::LCID locale, ole::DISPID* ids) override;
  ole::HRESULT Invoke(ole::DISPID member, const ole::IID& iid, ole::LCID locale, std::uint16_t flags,
                      ole::DISPPARAMS* params, ole::VARIANT* result, ole::EXCEPINFO* exception,
                      std::uint32_t* argumentError) override;
  ole::HRESULT Advise(ole::IEventSink* sink) override;
  QWidget* ShowView(QWidget* parent) override;
  void CloseView() override;

  DrawingDocument& Document() { return document_; }
  ViewPlacement& Placement() { return placement_; }

  // What the view reports. Each fires its event, when EventMask lets it
  // through, synchronously through the sink, which may call back into the
  // control while it runs.
  void ReportMouseButton(MouseTransition transition, int button, int shift, Point at) override;
  void ReportMouseMove(int button, int shift, Point at) override;
  bool HotSpotsOn() const override { return hotSpots_ != 0; }
  // When hot spots are on and the object has hot-spot events, it becomes
  // current (Current returns to 0) and "OnHotSpot" fires.
  bool ReportHotSpot(int number, HotSpotTransition transition) override;
  // Whether hot spots are on and the object has the click flag.
  bool TakesClicks(int number) const override;
  // When the object takes clicks and EventMask lets "HitObject" through,
  // the object becomes current (Current returns to 0) and the event fires.
  bool ReportHit(int number, Point at) override;

  // The automation members (DrawingControlMembers.h).
  struct Members;
  friend struct Members;

private:
  // The automation client changed which objects there are: the person's
  // history and any gesture in progress, which name objects by number,
  // are dropped.
  void ObjectsReplacedByClient();
  // The whole view shows anew, unless painting is held back.
  void RepaintAll();
  void Fire(ole::DISPID event, const char16_t* name, std::vector<ole::VARIANT> arguments);
  std::vector<int> Targets(std::int32_t option) const;

  DrawingDocument document_;
  ViewPlacement placement_{document_};
  std::int32_t current_ = kCurrentObject;
  std::int32_t eventMask_ = 0;
  std::int32_t hotSpots_ = 0;
  std::int32_t exportOptions_ = 0;
  std::int32_t pictureType_ = 0;
  std::int32_t scaleUnits_ = 0;
  // The clip rectangle, relative to the page's top-left corner.
  double clipLeft_ = 0;
  double clipTop_ = 0;
  double clipWidth_ = 0;
  double clipHeight_ = 0;
  ole::IEventSink* sink_ = nullptr;
  QPointer<DrawingView> view_;
};

// Creates a control and answers the interface asked for; the reference
// handed out belongs to the caller.
ole::HRESULT CreateDrawingControl(const ole::IID& iid, void** object);

} // namespace canvas
