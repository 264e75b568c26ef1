/*
 * Wraps a drawing control hosted in a container slot, which the window reference W and the control
 * number COLE address. Most properties and methods travel as member-expression text through the
 * container's get, set and call functions, with numbers read back from text. A few real-valued
 * properties and the point list instead go straight to the control's IDispatch::Invoke by dispatch
 * identifier, reached through the slot's object reference. The upper-case fields cache the
 * picture's layout: ReadPictureState pulls them from the control and WritePictureState pushes them
 * to it. Connect must run before any other call, because it sets W and COLE, creates the control
 * and works out twips per pixel; Disconnect releases the control.
 */
#include "drawctl/DrawingControlClass.h"

#include "automation/SafeArrayClass.h"
#include "drawctl/MemberExpression.h"
#include "platform/container/MessagePresenter.h"
#include "platform/container/OleContainer.h"
#include "platform/ole/ComPtr.h"
#include "platform/ole/ComRuntime.h"
#include "platform/ole/Dispatch.h"
#include "platform/ole/FixedText.h"
#include "platform/ole/NumberText.h"
#include "platform/ole/Variant.h"
#include "platform/system/WindowHandles.h"
#include "platform/text/AsciiText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

// The one wrapper instance that the rest of the program drives.
DrawingControlClass DrawingControl;
// Emptied by each Connect that finds a live control.
DrawingListQueueType DrawingListQueue;
// A queue of points, of the same type that SetPoints reads its coordinates from.
PointQueue WrapperPointQueue;

namespace {

using container::SetValue;
using drawctl::MemberExpression;
using ole::NumberText;

// The argument block of the direct calls, shared by InvokeByDispId and
// SetPoints. It holds a caller's arguments only for the length of one call.
ole::DISPPARAMS DispatchArguments{};

// The members that the wrapper calls by dispatch identifier.
constexpr ole::DISPID kPicXOfsId = 7;
// Like kPicXOfsId, these identify the members written by RealProperty, SetZoomFactor and SetPoints
// without a name lookup.
constexpr ole::DISPID kPicYOfsId = 8;
constexpr ole::DISPID kPicXSizeId = 9;
constexpr ole::DISPID kPicYSizeId = 10;
constexpr ole::DISPID kOrigWidthId = 15;
constexpr ole::DISPID kOrigHeightId = 16;
constexpr ole::DISPID kPointListId = 108;
constexpr ole::DISPID kZoomFactorId = 179;

// Connect shows this when the slot's Object text is blank after the control is created.
constexpr const char* kControlNotFound = "MetaDraw control not found! Check your MetaDraw installation";
// Connect checks only this many characters of the Object text for blankness.
constexpr std::size_t kObjectCheckWidth = 32;
// The Release value is a null-terminated text of 64 characters, so at most
// 63 of the reference text.
constexpr std::size_t kReleaseValueLength = 64;
// The direct calls read the reference text into 20 bytes, terminator
// included.
constexpr std::size_t kDirectReferenceLength = 19;
// LoadPicture and SavePicture cut trimmed file names to these lengths before building the
// expression.
constexpr std::size_t kLoadNameLength = 254;
constexpr std::size_t kSaveNameLength = 255;
// Twips per inch, divided by the screen's dots per inch in TwipsPerPixel.
constexpr std::int32_t kTwipsPerInch = 1440;

// SaveClippedPicture's settings.
constexpr std::int32_t kClippedExportOptions = 9;
constexpr std::int32_t kClippedCurrent = 5;
constexpr std::int32_t kClippedScaleUnits = 1;

// Values for the get argument of the accessors: zero writes, and any nonzero value reads.
constexpr std::uint8_t kWrite = 0;
constexpr std::uint8_t kRead = 1;

// A container property, named by its number in place of a member.
std::string Property(std::int32_t number) { return NumberText::Long(number); }

// Each helper addresses the slot through the wrapper's W and COLE, so none of them works until
// Connect has set both.
std::string Get(const DrawingControlClass& wrapper, std::string_view expression) {
  return container::GetMember(wrapper.W, wrapper.COLE, expression);
}
void Set(const DrawingControlClass& wrapper, std::string_view expression, const SetValue& value) {
  container::SetMember(wrapper.W, wrapper.COLE, expression, value);
}
void Call(const DrawingControlClass& wrapper, std::string_view expression) {
  container::CallMember(wrapper.W, wrapper.COLE, expression);
}
std::int32_t GetLong(const DrawingControlClass& wrapper, std::string_view expression) {
  // Every read returns text from the container, and this parses it as a LONG.
  return NumberText::ReadLong(Get(wrapper, expression));
}
double GetReal(const DrawingControlClass& wrapper, std::string_view expression) {
  return NumberText::ReadReal(Get(wrapper, expression));
}
// A one-byte field keeps the low 8 bits of the LONG read.
std::uint8_t GetByte(const DrawingControlClass& wrapper, std::string_view expression) {
  // For example, a LONG of 300 becomes 44.
  return static_cast<std::uint8_t>(GetLong(wrapper, expression));
}

// Reads a LONG property, or writes one and gives 0.
std::int32_t LongProperty(const DrawingControlClass& wrapper, std::string_view expression, std::int32_t value,
                          std::uint8_t get) {
  // Both the read and the write go through the same expression, so an expression with arguments,
  // such as LinkLength's, works either way.
  if (get != 0) {
    return GetLong(wrapper, expression);
  }
  // A write always gives 0, so a caller cannot tell success from a stored value of 0.
  Set(wrapper, expression, SetValue::Long(value));
  return 0;
}

// Reads a REAL property by name, or writes it through its dispatch
// identifier and gives the call's status code.
double RealProperty(DrawingControlClass& wrapper, std::string_view name, ole::DISPID id, double value,
                    std::uint8_t get) {
  // Reads take the text route by name, while writes go by identifier as a double in a VT_R8
  // argument.
  if (get != 0) {
    return GetReal(wrapper, name);
  }
  // For example, E_POINTER comes back as -2147467261.0 when the slot names no live control.
  return static_cast<double>(wrapper.InvokeByDispId(id, value));
}

// Reads a text property as the control gives it, or writes the value
// without its trailing blanks and gives the empty text.
std::string TextProperty(const DrawingControlClass& wrapper, std::string_view expression, std::string_view value,
                         std::uint8_t get) {
  // A read comes back untrimmed, with whatever blanks the control pads it with.
  if (get != 0) {
    return Get(wrapper, expression);
  }
  // Only trailing blanks are removed, so "A B  " is written as "A B".
  Set(wrapper, expression, SetValue::Text(text::TrimTrailingBlanks(value)));
  return {};
}

// Both the written value and the read text lose their trailing blanks; a write still gives the
// empty text.
std::string TrimmedTextProperty(const DrawingControlClass& wrapper, std::string_view expression, std::string_view value,
                                std::uint8_t get) {
  std::string text = TextProperty(wrapper, expression, value, get);
  // The trimmed view shares the text's storage, so resize keeps just its leading part without
  // copying.
  text.resize(text::TrimTrailingBlanks(text).size());
  return text;
}

// LONG variables bound under names for one access, unbound in the order
// they were bound however the access ends.
class LongBindings {
public:
  // Each pointer must stay valid until the bindings are destroyed, because the container writes
  // through it during the access.
  LongBindings(std::initializer_list<std::pair<const char*, std::int32_t*>> bindings) {
    for (const auto& [name, variable] : bindings) {
      container::BindVariable(name, *variable);
      // Only names whose binding call returned are recorded, so the destructor unbinds exactly
      // those.
      names_.push_back(name);
    }
  }
  LongBindings(const LongBindings&) = delete;
  LongBindings& operator=(const LongBindings&) = delete;
  // Running on scope exit, this also unbinds when the access in between throws.
  ~LongBindings() {
    for (const char* name : names_) {
      container::UnbindVariable(name);
    }
  }

private:
  std::vector<const char*> names_;
};

// The control's automation interface as the slot's object reference text
// names it ("`" and the number of an entry in the container's table of
// live references), with a reference of its own; null when the text names
// no live control.
ole::ComPtr<ole::IDispatch> DirectInterface(const DrawingControlClass& wrapper) {
  // The Object property has the form "`" followed by a number, possibly padded with blanks.
  const std::string object = Get(wrapper, Property(container::PROP_Object));
  // Only the first 19 characters are used, the same width that the direct calls take.
  const std::string_view reference = text::TrimTrailingBlanks(ole::CutText(object, kDirectReferenceLength));
  // A blank reference means no control is loaded, so no lookup is tried.
  if (reference.empty()) {
    return {};
  }
  // substr(1) skips the leading "`" before the number is parsed; the returned pointer holds its
  // own reference, which is dropped when it goes out of scope.
  return ole::ComPtr<ole::IDispatch>(container::ObjectFromReference(NumberText::ReadLong(reference.substr(1))));
}

// Calls a member of the control by dispatch identifier, past the container:
// as a method, with the arguments (last first) in the shared block, the
// null interface identifier and US English, and no result. No name is
// looked up and nothing is reported. E_POINTER, without a call, when the
// slot names no live control.
ole::HRESULT CallDirect(const DrawingControlClass& wrapper, ole::DISPID member, std::span<ole::VARIANT> lastFirst) {
  // The interface is looked up afresh on every call, so a control recreated in the slot is picked
  // up.
  const ole::ComPtr<ole::IDispatch> control = DirectInterface(wrapper);
  if (!control) {
    return ole::E_POINTER;
  }
  // Clearing the block first leaves no named arguments from an earlier use.
  DispatchArguments = {};
  DispatchArguments.rgvarg = lastFirst.data();
  // Invoke reads the arguments in reverse, so the span's first element is the member's last
  // parameter.
  DispatchArguments.cArgs = static_cast<std::uint32_t>(lastFirst.size());
  const ole::HRESULT status = control->Invoke(member, ole::IID_NULL, ole::LOCALE_US_ENGLISH, ole::DISPATCH_METHOD,
                                              &DispatchArguments, nullptr, nullptr, nullptr);
  // The block is cleared again so that it never points at the caller's arguments after they go out
  // of scope.
  DispatchArguments = {};
  return status;
}

// Integer division: 96 dpi gives 15 and 120 dpi gives 12, while a zero dpi gives 0 rather than
// dividing by zero.
std::int32_t TwipsPerPixel(int dotsPerInch) { return dotsPerInch == 0 ? 0 : kTwipsPerInch / dotsPerInch; }

// A coordinate cut toward zero to a LONG; values beyond the LONG range
// stop at its ends, and a value that is not a number gives 0.
std::int32_t TruncateToLong(double value) {
  // NaN must be caught first, because it fails every comparison inside clamp.
  if (std::isnan(value)) {
    return 0;
  }
  constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
  // trunc goes toward zero, so -2.7 gives -2 and 3.9 gives 3, and 3e9 stops at 2147483647.
  return static_cast<std::int32_t>(std::clamp(std::trunc(value), kLowest, kHighest));
}

// Copies the value's bytes in native order, which avoids any alignment or aliasing demands on the
// buffer; the caller keeps offset plus the value's size within BYTES.
template <typename Number>
void StoreAt(DrawCommandRecord& record, std::size_t offset, Number value) {
  static_assert(std::is_trivially_copyable_v<Number>);
  std::memcpy(record.BYTES.data() + offset, &value, sizeof value);
}

// SavePicture and SaveClippedPicture share this text, and both quote the file name.
std::string SavePictureText(std::string_view fileName, std::uint8_t saveOption, std::uint8_t pictureType) {
  return MemberExpression("SavePicture").Quoted(fileName).Long(saveOption).Long(pictureType).Text();
}

std::string AddObjectText(std::int16_t kind, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  return MemberExpression("AddObject").Long(kind).Long(x1).Long(y1).Long(x2).Long(y2).Text();
}

// The adds of a fixed kind bring the cached picture state up to date
// afterwards.
void AddOfKind(DrawingControlClass& wrapper, std::int16_t kind, std::int32_t x1, std::int32_t y1, std::int32_t x2,
               std::int32_t y2) {
  // The add is sent on its own, and the full picture state is then read back, since adding may
  // change the picture's layout.
  wrapper.AddObject(kind, x1, y1, x2, y2);
  wrapper.ReadPictureState();
}

} // namespace

void DrawingControlClass::Connect(container::WindowReference window, std::int16_t controlNumber) {
  // The slot and the control need COM initialised on this thread before Create.
  ole::CoInitialize(nullptr);
  W = window;
  COLE = controlNumber;
  // Setting the Create property loads the control identified by kProgId into the slot.
  Set(*this, Property(container::PROP_Create), SetValue::Text(kProgId));
  Set(*this, Property(container::PROP_ReportException), SetValue::Text("1"));
  // Only the first 32 characters decide whether a control was created.
  const std::string object = ole::FixedText(Get(*this, Property(container::PROP_Object)), kObjectCheckWidth);
  if (text::TrimTrailingBlanks(object).empty()) {
    container::ShowMessage(kControlNotFound, "Error");
    // On failure the twips-per-pixel fields and the drawing list stay as they were.
    return;
  }
  // The window's own client-area handle: control number 0.
  const auto clientHandle = [this] {
    return NumberText::ReadLong(container::GetMember(W, 0, Property(container::PROP_ClientHandle)));
  };
  // The handle is read again for ReleaseDC, so both calls use the window's handle as it stands at
  // each moment.
  const sys::DeviceContext dc = sys::GetDC(clientHandle());
  const int dotsPerInchX = sys::GetDeviceCaps(dc, sys::LOGPIXELSX);
  const int dotsPerInchY = sys::GetDeviceCaps(dc, sys::LOGPIXELSY);
  // These come from the window's device context, not from the control.
  TWIPSPERPIXELX = TwipsPerPixel(dotsPerInchX);
  TWIPSPERPIXELY = TwipsPerPixel(dotsPerInchY);
  sys::ReleaseDC(clientHandle(), dc);
  // The list is emptied only once a control exists, so a failed Connect keeps it.
  DrawingListQueue.Free();
}

void DrawingControlClass::Disconnect() {
  // The slot holds its own initialisation while its control exists, so
  // Connect's can go first.
  ole::CoUninitialize();
  // The Release value is the same Object text, passed as a C string of at most 64 bytes with its
  // terminator.
  const std::string object = Get(*this, Property(container::PROP_Object));
  Set(*this, Property(container::PROP_Release), SetValue::CString(object, kReleaseValueLength));
  // Deactivate follows Release, so the slot deactivates after it has given up the control
  // reference.
  Call(*this, Property(container::PROP_Deactivate));
}

void DrawingControlClass::ResetDrawing(std::int32_t origWidth, std::int32_t origHeight, std::int32_t picWidth,
                                       std::int32_t picHeight) {
  // Clearing comes before the writes, so the new sizes apply to an empty drawing.
  Call(*this, "Clear");
  ORIGWIDTH = origWidth;
  ORIGHEIGHT = origHeight;
  PICWIDTH = picWidth;
  PICHEIGHT = picHeight;
  // The view starts at the origin with scroll bar mode 1 and edit mode 0; the other cached fields,
  // such as AUTOSCALE and ScaleUnits, keep their values and are written as they are.
  PICLEFT = 0;
  PICTOP = 0;
  SCROLLBARS = 1;
  EDITMODE = 0;
  // The cached layout must reach the control before the zoom, because SetZoomFactor reads the
  // state back afterwards and would otherwise overwrite these fields with the control's old
  // values.
  WritePictureState();
  SetZoomFactor(1.0);
}

std::int32_t DrawingControlClass::BackColor(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "BackColor", value, get);
}

std::int32_t DrawingControlClass::LoadPicture(std::string_view fileName, std::int16_t option1, std::int16_t option2) {
  // Trailing blanks are trimmed first, and then the name is cut to 254 characters.
  const std::string_view name = ole::CutText(text::TrimTrailingBlanks(fileName), kLoadNameLength);
  // The name goes in through Bare rather than Quoted, unlike SavePicture's, and the result is read
  // as the control's LONG.
  return GetLong(*this, MemberExpression("LoadPicture").Bare(name).Long(option1).Long(option2).Text());
}

void DrawingControlClass::SavePicture(std::string_view fileName, std::uint8_t saveOption, std::uint8_t pictureType) {
  // The save name may be one character longer than a load name.
  const std::string_view name = ole::CutText(text::TrimTrailingBlanks(fileName), kSaveNameLength);
  Call(*this, SavePictureText(name, saveOption, pictureType));
}

void DrawingControlClass::SaveClippedPicture(std::string_view fileName, std::uint8_t saveOption,
                                             std::uint8_t pictureType) {
  // The picture type is set on the control as well as passed to SavePicture.
  Set(*this, "PictureType", SetValue::Byte(pictureType));
  ExportOptions(kClippedExportOptions, kWrite);
  // The clip rectangle is the current scroll offset and client size, read before ScaleUnits is
  // written below.
  Set(*this, "ClipLeft", SetValue::Text(NumberText::Real(PicXOfs(0, kRead))));
  Set(*this, "ClipTop", SetValue::Text(NumberText::Real(PicYOfs(0, kRead))));
  Set(*this, "ClipWidth", SetValue::Text(NumberText::Real(ClientWidth(0))));
  Set(*this, "ClipHeight", SetValue::Text(NumberText::Real(ClientHeight(0))));
  // Current and ScaleUnits are written after the clip values are set and before the save.
  Current(kClippedCurrent, kWrite);
  ScaleUnits(kClippedScaleUnits, kWrite);
  Call(*this, SavePictureText(fileName, saveOption, pictureType));
  // The state is read back because ScaleUnits and the export settings were changed on the control.
  ReadPictureState();
}

std::int32_t DrawingControlClass::FillColor(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "FillColor", value, get);
}

std::int32_t DrawingControlClass::FillStyle(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "FillStyle", value, get);
}

std::int32_t DrawingControlClass::FontBold(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "FontBold", value, get);
}

std::string DrawingControlClass::FontName(std::string_view value, std::uint8_t get) {
  return TextProperty(*this, "FontName", value, get);
}

std::int32_t DrawingControlClass::FontSize(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "FontSize", value, get);
}

std::int32_t DrawingControlClass::FontOrient(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "FontOrient", value, get);
}

std::int32_t DrawingControlClass::LineColor(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "LineColor", value, get);
}

std::int32_t DrawingControlClass::LineWidth(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "LineWidth", value, get);
}

void DrawingControlClass::SetZoomFactor(double zoomFactor) {
  // The zoom is written by identifier as a double, and any status it returns is dropped.
  InvokeByDispId(kZoomFactorId, zoomFactor);
  ReadPictureState();
  // ZOOMFACTOR is set from the requested value, since ReadPictureState does not read a zoom.
  ZOOMFACTOR = zoomFactor;
}

std::string DrawingControlClass::Text(std::string_view value, std::uint8_t get) {
  return TrimmedTextProperty(*this, "Text", value, get);
}

std::int32_t DrawingControlClass::TextColor(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "TextColor", value, get);
}

double DrawingControlClass::PicXSize(double value, std::uint8_t get) {
  return RealProperty(*this, "PicXSize", kPicXSizeId, value, get);
}

double DrawingControlClass::PicYSize(double value, std::uint8_t get) {
  return RealProperty(*this, "PicYSize", kPicYSizeId, value, get);
}

double DrawingControlClass::PicXOfs(double value, std::uint8_t get) {
  return RealProperty(*this, "PicXOfs", kPicXOfsId, value, get);
}

double DrawingControlClass::PicYOfs(double value, std::uint8_t get) {
  return RealProperty(*this, "PicYOfs", kPicYOfsId, value, get);
}

std::int32_t DrawingControlClass::PicLeft(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "PicLeft", value, get);
}

std::int32_t DrawingControlClass::PicTop(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "PicTop", value, get);
}

std::int32_t DrawingControlClass::PicWidth(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "PicWidth", value, get);
}

std::int32_t DrawingControlClass::PicHeight(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "PicHeight", value, get);
}

// The selector is passed to the control, and the result is read as a real.
double DrawingControlClass::ClientWidth(std::int32_t selector) {
  return GetReal(*this, MemberExpression("ClientWidth").Long(selector).Text());
}

double DrawingControlClass::ClientHeight(std::int32_t selector) {
  return GetReal(*this, MemberExpression("ClientHeight").Long(selector).Text());
}

double DrawingControlClass::OrigWidth(double value, std::uint8_t get) {
  return RealProperty(*this, "OrigWidth", kOrigWidthId, value, get);
}

double DrawingControlClass::OrigHeight(double value, std::uint8_t get) {
  return RealProperty(*this, "OrigHeight", kOrigHeightId, value, get);
}

std::int32_t DrawingControlClass::ScaleUnits(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "ScaleUnits", value, get);
}

// These four conversions are done by the control itself, one axis per call, in whole numbers.
std::int32_t DrawingControlClass::ClientToLogicX(std::int32_t value) {
  return GetLong(*this, MemberExpression("ClientToLogicX").Long(value).Text());
}

std::int32_t DrawingControlClass::ClientToLogicY(std::int32_t value) {
  return GetLong(*this, MemberExpression("ClientToLogicY").Long(value).Text());
}

std::int32_t DrawingControlClass::LogicToClientX(std::int32_t value) {
  return GetLong(*this, MemberExpression("LogicToClientX").Long(value).Text());
}

std::int32_t DrawingControlClass::LogicToClientY(std::int32_t value) {
  return GetLong(*this, MemberExpression("LogicToClientY").Long(value).Text());
}

void DrawingControlClass::AddObject(std::int16_t kind, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                    std::int32_t y2) {
  // This is the bare add, which leaves the cached picture state as it was; the AddLine family
  // refreshes it.
  Call(*this, AddObjectText(kind, x1, y1, x2, y2));
}

void DrawingControlClass::AddLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  // Each Add wrapper fixes a kind number for AddObject and then rereads the picture state.
  AddOfKind(*this, 1, x1, y1, x2, y2);
}

void DrawingControlClass::AddKind22Object(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  AddOfKind(*this, 22, x1, y1, x2, y2);
}

void DrawingControlClass::AddRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  AddOfKind(*this, 2, x1, y1, x2, y2);
}

void DrawingControlClass::AddEllipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  AddOfKind(*this, 4, x1, y1, x2, y2);
}

void DrawingControlClass::AddRoundedRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  AddOfKind(*this, 3, x1, y1, x2, y2);
}

void DrawingControlClass::AddArc(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  AddOfKind(*this, 5, x1, y1, x2, y2);
}

void DrawingControlClass::AddSector(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  AddOfKind(*this, 6, x1, y1, x2, y2);
}

void DrawingControlClass::AddChord(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  AddOfKind(*this, 7, x1, y1, x2, y2);
}

void DrawingControlClass::AddPolyline(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  AddOfKind(*this, 8, x1, y1, x2, y2);
}

void DrawingControlClass::AddPolygon(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  AddOfKind(*this, 9, x1, y1, x2, y2);
}

void DrawingControlClass::SetLineAttributes(std::optional<std::int32_t> color, std::optional<std::int32_t> width,
                                            std::optional<std::int32_t> style) {
  // The attributes are written in this order, color, width, style, and only those that are given.
  const std::pair<const char*, std::optional<std::int32_t>> attributes[] = {
      {"LineColor", color}, {"LineWidth", width}, {"LineStyle", style}};
  for (const auto& [name, value] : attributes) {
    // An empty optional leaves the control's current value untouched.
    if (value) {
      Set(*this, name, SetValue::Long(*value));
    }
  }
}

void DrawingControlClass::LinkStyle(std::int16_t link, std::int16_t style) {
  // While the draw queue is in use, nothing is sent to the control; the command is recorded
  // instead.
  if (USEDRAWQUEUE != 0) {
    // With the queue in use but no command buffer, the call does nothing at all.
    if (MDBCOMMAND != nullptr) {
      // The command code, link and style are copied at fixed offsets into the record's bytes, and
      // then the record is added.
      StoreAt(MDBCOMMAND->Buffer, DrawCommandRecord::kCodeOffset, DrawCommandRecord::kLinkStyleCommand);
      StoreAt(MDBCOMMAND->Buffer, DrawCommandRecord::kLinkOffset, link);
      StoreAt(MDBCOMMAND->Buffer, DrawCommandRecord::kStyleOffset, style);
      MDBCOMMAND->Add();
    }
    return;
  }
  // The link number is an argument of the property expression, and the style is written as a
  // 16-bit value.
  Set(*this, MemberExpression("LinkStyle").Long(link).Text(), SetValue::Short(style));
}

std::int32_t DrawingControlClass::LinkLabel(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "LinkLabel", value, get);
}

std::int32_t DrawingControlClass::LinkLength(std::int16_t link, std::int32_t value, std::uint8_t get) {
  // The link number becomes an argument of the expression, which is used for both the read and the
  // write.
  return LongProperty(*this, MemberExpression("LinkLength").Long(link).Text(), value, get);
}

std::int32_t DrawingControlClass::LinkWidth(std::int16_t link, std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, MemberExpression("LinkWidth").Long(link).Text(), value, get);
}

std::int32_t DrawingControlClass::ExportOptions(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "ExportOptions", value, get);
}

std::int32_t DrawingControlClass::AutoScale(std::int32_t value) {
  // This always writes, so its result is always 0.
  return LongProperty(*this, "AutoScale", value, kWrite);
}

// The value is written, and LongProperty's 0 is discarded.
void DrawingControlClass::Action(std::int32_t value) { LongProperty(*this, "Action", value, kWrite); }

std::int32_t DrawingControlClass::Current(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "Current", value, get);
}

std::int32_t DrawingControlClass::EditFlags(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "EditFlags", value, get);
}

std::int32_t DrawingControlClass::EditMode(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "EditMode", value, get);
}

std::int32_t DrawingControlClass::EventMask(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "EventMask", value, get);
}

std::int32_t DrawingControlClass::ObjectsHitTest(std::int32_t x, std::int32_t y, std::int16_t option) {
  // Hit-testing is done by the control, and the result is read as a LONG.
  return GetLong(*this, MemberExpression("ObjectsHitTest").Long(x).Long(y).Long(option).Text());
}

std::string DrawingControlClass::ObjTag(std::string_view value, std::uint8_t get) {
  return TextProperty(*this, "ObjTag", value, get);
}

std::string DrawingControlClass::ObjTags(std::string_view value, std::string_view tagName, std::uint8_t get) {
  // The tag name is quoted into the expression, and the value is passed untrimmed of leading
  // blanks.
  return TextProperty(*this, MemberExpression("ObjTags").Quoted(tagName).Text(), value, get);
}

std::int16_t DrawingControlClass::ObjTagCount(std::int16_t value, std::uint8_t get) {
  if (get != 0) {
    // The LONG read is narrowed to 16 bits, so values beyond ±32767 wrap around.
    return static_cast<std::int16_t>(GetLong(*this, "ObjTagCount"));
  }
  // The count is written as a 16-bit value, unlike most properties here, which are written as
  // LONGs.
  Set(*this, "ObjTagCount", SetValue::Short(value));
  return 0;
}

std::int32_t DrawingControlClass::ObjType() { return GetLong(*this, "ObjType"); }

std::int32_t DrawingControlClass::ObjSelected(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "ObjSelected", value, get);
}

std::int32_t DrawingControlClass::ObjStatus(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "ObjStatus", value, get);
}

std::int32_t DrawingControlClass::ObjHotSpot(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "ObjHotSpot", value, get);
}

std::int32_t DrawingControlClass::ObjMove(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "ObjMove", value, get);
}

std::int32_t DrawingControlClass::ObjNumber(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "ObjNumber", value, get);
}

std::int32_t DrawingControlClass::ObjVisible(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "ObjVisible", value, get);
}

std::int32_t DrawingControlClass::ObjLeft(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "ObjLeft", value, get);
}

std::int32_t DrawingControlClass::ObjTop(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "ObjTop", value, get);
}

std::int32_t DrawingControlClass::ObjRight(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "ObjRight", value, get);
}

std::int32_t DrawingControlClass::ObjBottom(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "ObjBottom", value, get);
}

std::int32_t DrawingControlClass::ScrollBars(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "ScrollBars", value, get);
}

std::int32_t DrawingControlClass::BorderStyle(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "BorderStyle", value, get);
}

std::int32_t DrawingControlClass::HotSpots(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "HotSpots", value, get);
}

std::string DrawingControlClass::TextTrimmed(std::string_view value, std::uint8_t get) {
  return TrimmedTextProperty(*this, "Text", value, get);
}

std::int32_t DrawingControlClass::TextHAlign(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "TextHAlign", value, get);
}

std::int32_t DrawingControlClass::TextVAlign(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "TextVAlign", value, get);
}

std::int32_t DrawingControlClass::TextStyle(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "TextStyle", value, get);
}

std::int32_t DrawingControlClass::Redraw(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "Redraw", value, get);
}

void DrawingControlClass::Refresh() { Call(*this, "Refresh"); }

std::int32_t DrawingControlClass::MoveObjects(std::int32_t ofsX, std::int32_t ofsY, std::int16_t option) {
  // The control may write into the offsets; the caller's stay as they are.
  std::int32_t offsetX = ofsX;
  // Copies are bound, so the control works on them alone.
  std::int32_t offsetY = ofsY;
  // The bindings last until the return, so the expression below can pass the names by reference.
  const LongBindings bound{{"loc:ofsX", &offsetX}, {"loc:ofsY", &offsetY}};
  // Reference passes the bound name rather than its value, so the control reads the copies'
  // current contents.
  return GetLong(*this,
                 MemberExpression("MoveObjects").Reference("loc:ofsX").Reference("loc:ofsY").Long(option).Text());
}

void DrawingControlClass::RotateObjects(std::int32_t first, std::int32_t second, double amount, std::int32_t third) {
  Call(*this, MemberExpression("RotateObjects").Long(first).Long(second).Real(amount).Long(third).Text());
}

std::int32_t DrawingControlClass::GetBounds(std::int32_t& left, std::int32_t& top, std::int32_t& right,
                                            std::int32_t& bottom, std::int16_t option) {
  // The caller's variables themselves are bound here, so the bounds the control writes land in
  // them directly.
  const LongBindings bound{{"left", &left}, {"top", &top}, {"right", &right}, {"bottom", &bottom}};
  // The out-values are in place before the bindings are undone on return; the LONG returned is the
  // call's own result.
  return GetLong(*this, MemberExpression("GetBounds")
                            .Reference("left")
                            .Reference("top")
                            .Reference("right")
                            .Reference("bottom")
                            .Long(option)
                            .Text());
}

std::int32_t DrawingControlClass::SetBounds(std::int32_t left, std::int32_t top, std::int32_t right,
                                            std::int32_t bottom, std::int16_t option) {
  // Unlike GetBounds, these are passed as values, so nothing needs binding.
  return GetLong(*this,
                 MemberExpression("SetBounds").Long(left).Long(top).Long(right).Long(bottom).Long(option).Text());
}

std::int32_t DrawingControlClass::PicBackColor(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "PicBackColor", value, get);
}

std::int32_t DrawingControlClass::PicBorderColor(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "PicBorderColor", value, get);
}

std::int32_t DrawingControlClass::TransparentBackground(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "TransparentBackground", value, get);
}

std::int32_t DrawingControlClass::BackStyle(std::int32_t value, std::uint8_t get) {
  return LongProperty(*this, "BackStyle", value, get);
}

void DrawingControlClass::SetGradient(std::int32_t first, std::int32_t second, std::int32_t third) {
  // The first two values are written as the picture's back and border colors, and the third as
  // GradientStyle.
  PicBackColor(first, kWrite);
  PicBorderColor(second, kWrite);
  Set(*this, "GradientStyle", SetValue::Long(third));
}

void DrawingControlClass::ReadPictureState() {
  // One-byte fields keep the low 8 bits of their LONGs, as GetByte does.
  SCALEUNITS = GetByte(*this, "ScaleUnits");
  PICLEFT = GetLong(*this, "PicLeft");
  PICTOP = GetLong(*this, "PicTop");
  PICWIDTH = GetLong(*this, "PicWidth");
  PICHEIGHT = GetLong(*this, "PicHeight");
  ORIGWIDTH = GetLong(*this, "OrigWidth");
  ORIGHEIGHT = GetLong(*this, "OrigHeight");
  CLIENTWIDTH = GetLong(*this, "ClientWidth");
  CLIENTHEIGHT = GetLong(*this, "ClientHeight");
  // The control's hDC is cached as a LONG along with the layout.
  HDC = GetLong(*this, "hDC");
  AUTOSCALE = GetByte(*this, "AutoScale");
  SCROLLBARS = GetByte(*this, "ScrollBars");
  EDITMODE = GetByte(*this, "EditMode");
  // PicXSize and PicYSize are read through GetLong here, while the PicXSize accessor reads them as
  // reals.
  PICXSIZE = GetLong(*this, "PicXSize");
  PICYSIZE = GetLong(*this, "PicYSize");
}

void DrawingControlClass::WritePictureState() {
  // The fields go in a fixed order, one container call each, with the one-byte fields written as
  // bytes.
  Set(*this, "PicLeft", SetValue::Long(PICLEFT));
  Set(*this, "PicTop", SetValue::Long(PICTOP));
  Set(*this, "PicWidth", SetValue::Long(PICWIDTH));
  Set(*this, "PicHeight", SetValue::Long(PICHEIGHT));
  Set(*this, "OrigWidth", SetValue::Long(ORIGWIDTH));
  Set(*this, "OrigHeight", SetValue::Long(ORIGHEIGHT));
  Set(*this, "AutoScale", SetValue::Byte(AUTOSCALE));
  Set(*this, "ScrollBars", SetValue::Byte(SCROLLBARS));
  Set(*this, "EditMode", SetValue::Byte(EDITMODE));
  // A size of zero or less is not written, so the control keeps its own; for example, PICXSIZE 0
  // leaves PicXSize unchanged.
  if (PICXSIZE > 0) {
    Set(*this, "PicXSize", SetValue::Long(PICXSIZE));
  }
  if (PICYSIZE > 0) {
    Set(*this, "PicYSize", SetValue::Long(PICYSIZE));
  }
  // ScaleUnits is written after all the sizes.
  Set(*this, "ScaleUnits", SetValue::Byte(SCALEUNITS));
}

void DrawingControlClass::SetPoints(std::int32_t lead, std::int32_t count, PointQueue& points, std::int16_t option) {
  // Two LONGs a point, x then y, for every point of the list.
  const std::size_t present = points.Records();
  // Entries are numbered from 1, so entry 1 fills elements 0 and 1 and entry n fills elements 2n-2
  // and 2n-1.
  std::vector<std::int32_t> coordinates(2 * present);
  for (std::size_t entry = 1; entry <= present; ++entry) {
    points.Get(entry);
    // Each coordinate is truncated on its own, so (2.9, -0.5) becomes (2, 0).
    coordinates[2 * entry - 2] = TruncateToLong(points.Buffer.X);
    coordinates[2 * entry - 1] = TruncateToLong(points.Buffer.Y);
  }
  // Never more points than were converted, and as many LONGs as fit in
  // one array.
  constexpr std::int64_t kMostPoints = std::numeric_limits<std::int32_t>::max() / 2;
  // For example, a count of 10 with 4 points present sends 4, and a count of -3 sends 0; the cap
  // keeps 2 * sent within a LONG.
  const auto sent = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(count, 0, std::min<std::int64_t>(static_cast<std::int64_t>(present), kMostPoints)));
  SafeArrayClass array;
  ole::SAFEARRAY* arrayReference = nullptr;
  // The vector holds only the first 2 * sent LONGs of the converted coordinates.
  array.CreateLongVector(&arrayReference, coordinates.data(), 2 * sent);

  // The arguments last first: option, array, count, lead.
  std::array<ole::VARIANT, 4> arguments{};
  // VAR1 to VAR4 name the arguments in reverse: the control receives lead, count, array, option.
  ole::VARIANT& VAR1 = arguments[0];
  ole::VARIANT& VAR2 = arguments[1];
  ole::VARIANT& VAR3 = arguments[2];
  ole::VARIANT& VAR4 = arguments[3];
  // VariantInit marks each argument as empty before its type and value are set.
  for (ole::VARIANT& argument : arguments) {
    ole::VariantInit(&argument);
  }
  VAR4.vt = ole::VT_I4;
  VAR4.lVal = lead;
  VAR3.vt = ole::VT_I4;
  VAR3.lVal = sent;
  // The array goes by its pointer in a VT_ARRAY of VT_I4 argument, and the array keeps ownership
  // of it.
  VAR2.vt = ole::VT_ARRAY | ole::VT_I4;
  VAR2.parray = arrayReference;
  VAR1.vt = ole::VT_I2;
  VAR1.iVal = option;
  // The call's status is not looked at, and a slot with no live control simply skips the call.
  CallDirect(*this, kPointListId, arguments);
  // The array is freed only after Invoke returns, because the argument points into it for the
  // length of the call.
  array.Dispose();
}

ole::HRESULT DrawingControlClass::InvokeByDispId(std::int32_t dispId, double value) {
  // Value-initialising the VARIANT zeroes it, and VariantInit then marks it as empty before it
  // becomes a VT_R8.
  ole::VARIANT argument{};
  ole::VariantInit(&argument);
  argument.vt = ole::VT_R8;
  argument.dblVal = value;
  // The single argument goes as a span of one; the result is Invoke's status, or E_POINTER when
  // the slot names no live control.
  return CallDirect(*this, dispId, {&argument, 1});
}
