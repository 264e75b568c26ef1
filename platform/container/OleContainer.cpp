/*
 * Carries out gets, sets and calls on the member of a control that a window and a control number
 * name. Each operation resolves its target and hands expressions that the scanner reads as
 * container property numbers to local handlers. Otherwise it scans the expression, types its
 * arguments into an ArgumentBlock and invokes the member through IDispatch, trying several
 * invocation kinds in turn, then copies bound text variables back. Failures are shown through a
 * FailureReporter. Object values become reference texts in the shared ReferenceTable, which
 * ObjectFromReference reads back.
 */
#include "platform/container/OleContainer.h"

#include "platform/container/ArgumentBlock.h"
#include "platform/container/BindTable.h"
#include "platform/container/ExpressionScanner.h"
#include "platform/container/FailureReporter.h"
#include "platform/container/ReferenceTable.h"
#include "platform/container/WideName.h"
#include "platform/ole/ComPtr.h"
#include "platform/ole/FixedText.h"
#include "platform/ole/NumberText.h"
#include "platform/ole/Variant.h"
#include "platform/text/AsciiText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <span>
#include <string>

namespace container {

namespace {

// These are the texts a get hands back in place of a value: the first when the control has no
// automation interface, the second after a failed get that has been reported.
constexpr const char* kNoAutomationInterface = "No ole automation interface";
constexpr const char* kGetPropertyFailed = "GetPropertyFailed";

using ole::DISPATCH_METHOD;
using ole::DISPATCH_PROPERTYGET;
// Passing both flags at once lets the control take the name as either a method or a property get.
constexpr std::uint16_t kMethodOrGet = DISPATCH_METHOD | DISPATCH_PROPERTYGET;

// The invocation kinds an access tries, in order, until one succeeds.
constexpr std::array<std::uint16_t, 3> kGetWithArguments{kMethodOrGet, DISPATCH_METHOD, DISPATCH_PROPERTYGET};
// A bare get tries the property get before the method, while a call, with or without arguments,
// tries the plain method first.
constexpr std::array<std::uint16_t, 3> kGetBare{kMethodOrGet, DISPATCH_PROPERTYGET, DISPATCH_METHOD};
constexpr std::array<std::uint16_t, 3> kCallWithArguments{DISPATCH_METHOD, kMethodOrGet, DISPATCH_PROPERTYGET};
constexpr std::array<std::uint16_t, 3> kCallBare{DISPATCH_METHOD, DISPATCH_PROPERTYGET, kMethodOrGet};
constexpr std::array<std::uint16_t, 1> kPut{ole::DISPATCH_PROPERTYPUT};

// What a control address names: a window that exists and, for a control
// number other than 0, its slot (null when the window has none).
struct Target {
  ContainerWindow* window = nullptr;
  ControlSlot* slot = nullptr;
};

// Control number 0 names the window itself, so the slot stays null even when the window exists. A
// gone window leaves both null.
Target Resolve(WindowReference window, std::int16_t controlNumber) {
  Target target;
  target.window = ContainerWindow::Resolve(window);
  if (target.window != nullptr && controlNumber != 0) {
    target.slot = target.window->Slot(controlNumber);
  }
  return target;
}

// Resolves the member name afresh for each invocation kind and invokes it
// with that kind, until one kind succeeds. The outcome is the last
// attempt's. A result, when asked for, comes in empty.
void InvokeMember(ole::IDispatch& automation, std::string_view name, std::span<const std::uint16_t> kinds,
                  ArgumentBlock& arguments, ole::VARIANT* result, const FailureReporter& reporter,
                  InvokeOutcome& outcome) {
  const WideName wideName(name);
  const ole::OLECHAR* names[] = {wideName.get()};
  ole::DISPPARAMS* params = arguments.Params();
  outcome.argumentCount = params->cArgs;
  for (const std::uint16_t kind : kinds) {
    ole::DISPID member = ole::DISPID_UNKNOWN;
    // The name is looked up again for each kind, so a name the control does not know is reported
    // once for each kind tried. The invocation still goes ahead with DISPID_UNKNOWN, and its
    // failure becomes the outcome.
    if (ole::Failed(automation.GetIDsOfNames(ole::IID_NULL, names, 1, ole::LOCALE_SYSTEM_DEFAULT, &member))) {
      reporter.GetIdFailed(name);
      member = ole::DISPID_UNKNOWN;
    }
    // Each attempt starts from a cleared exception and argument index, so a failing later kind
    // never shows an earlier kind's details.
    outcome.ClearException();
    outcome.argumentError = 0;
    outcome.status = automation.Invoke(member, ole::IID_NULL, ole::LOCALE_SYSTEM_DEFAULT, kind, params, result,
                                       &outcome.exception, &outcome.argumentError);
    if (ole::Succeeded(outcome.status)) {
      return;
    }
    // The next attempt starts from an empty result, as the first did.
    if (result != nullptr) {
      ole::VariantClear(result);
    }
  }
}

// The object reference text of an interface, entered in the container's
// table; empty for no object, null for an object without automation.
std::optional<std::string> ObjectText(ole::IUnknown* object) {
  if (object == nullptr) {
    return std::string();
  }
  ole::ComPtr<ole::IDispatch> automation;
  if (ole::Failed(object->QueryInterface(ole::IID_IDispatch, automation.ReceiveVoid()))) {
    return std::nullopt;
  }
  // The table holds the automation interface rather than the interface the variant carried.
  // Entering the same interface again returns its existing number.
  return ReferenceTable::ReferenceText(ReferenceTable::Instance().Enter(automation.get()));
}

ole::IUnknown* ObjectOf(const ole::VARIANT& value) {
  // A by-reference variant holds a pointer to the interface pointer; a null one reads as no
  // object.
  if ((value.vt & ole::VT_BYREF) == 0) {
    return value.punkVal;
  }
  return value.ppunkVal == nullptr ? nullptr : *value.ppunkVal;
}

bool IsObject(const ole::VARIANT& value) {
  // The type mask drops the by-reference flag, so a referenced interface counts as an object too;
  // arrays of interfaces do not.
  const ole::VARTYPE type = value.vt & ole::VT_TYPEMASK;
  return (value.vt & ole::VT_ARRAY) == 0 && (type == ole::VT_DISPATCH || type == ole::VT_UNKNOWN);
}

// Writes the result's text, reusing the text's buffer.
void ResultText(const ole::VARIANT& returned, std::string_view expression, const FailureReporter& reporter,
                std::string& text) {
  // References are followed first. Failure defaults to a type mismatch: an object without
  // automation, or a value with no text form, reports that, while an error value reports its own
  // code.
  const ole::VARIANT& result = *ole::VariantDeref(&returned);
  ole::HRESULT failure = ole::DISP_E_TYPEMISMATCH;
  if (IsObject(result)) {
    if (auto objectText = ObjectText(ObjectOf(result))) {
      text = std::move(*objectText);
      return;
    }
  } else if (result.vt == ole::VT_ERROR) {
    failure = result.scode;
  } else if (ole::VariantToText(result, text)) {
    return;
  }
  reporter.GetFailed(failure, expression);
  text = kGetPropertyFailed;
}

// Container properties are read, set and performed by number.
std::string GetContainerProperty(const Target& target, std::int32_t property, std::int16_t controlNumber) {
  // The target's window is not null here, because the one caller returns earlier when the window
  // is gone. Any other number, or a property the target cannot supply, reads as the empty text.
  switch (property) {
  case PROP_ClientHandle:
    // The client handle belongs to the window, so it is given only for control number 0.
    return controlNumber == 0 ? std::to_string(target.window->ClientHandle()) : std::string();
  case PROP_Object:
    if (target.slot != nullptr && target.slot->Automation() != nullptr) {
      // Each read enters the control in the table, returning the same number while that entry
      // lives.
      return ReferenceTable::ReferenceText(ReferenceTable::Instance().Enter(target.slot->Automation()));
    }
    return {};
  case PROP_LastEventName:
    return target.slot != nullptr ? target.slot->LastEventName() : std::string();
  default:
    return {};
  }
}

// "0" and every text that does not start with a non-zero number read as
// off; "1" and any other number as on.
bool SwitchValue(std::string_view value) {
  // For example, "12abc" parses 12 and reads on; "abc" or " 1" fails to parse, leaves 0 and reads
  // off; a number too large for 64 bits reads on through the out-of-range error.
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  (void)end;
  return error == std::errc::result_out_of_range || number != 0;
}

void SetContainerProperty(const Target& target, std::int32_t property, std::string_view value) {
  // Container properties are set only on a slot, so control number 0, or a window without that
  // slot, ignores the set.
  if (target.slot == nullptr) {
    return;
  }
  switch (property) {
  case PROP_Create:
    target.slot->Create(value);
    break;
  case PROP_ReportException:
    target.slot->SetReportExceptions(SwitchValue(value));
    break;
  case PROP_Release:
    // A text that is not a reference text releases nothing, and an entry number that is not in the
    // table is ignored.
    if (const auto entry = ReferenceTable::ParseReferenceText(value)) {
      ReferenceTable::Instance().Release(*entry);
    }
    break;
  default:
    break;
  }
}

void CallContainerProperty(const Target& target, std::int32_t property) {
  if (target.slot != nullptr && property == PROP_Deactivate) {
    target.slot->Deactivate();
  }
}

enum class Access { Done, BrokeOff, Failed };

// Performs a get (result not null) or a call of a member expression.
// Reference arguments and the control are held for the whole access, so
// the control may deactivate itself meanwhile.
Access GetOrCall(ControlSlot& slot, std::string_view expression, std::span<const std::uint16_t> withArguments,
                 std::span<const std::uint16_t> bare, ole::VARIANT* result, const FailureReporter& reporter) {
  // Taken before the scan, so the control is held through typing, invocation and copy-back.
  const ControlSlot::Access access(slot);
  ScannedExpression scanned;
  // A failed scan is not reported here: a get reports it, and a call drops it without a box.
  if (!ExpressionScanner::Scan(expression, ScannedExpression::kMaxArguments, scanned)) {
    return Access::BrokeOff;
  }
  ArgumentBlock arguments;
  InvokeOutcome outcome;
  // Typing can fail before any invocation. Its status is then reported like a failed invocation,
  // with no exception details and an argument count of 0.
  outcome.status = arguments.TypeArguments(scanned);
  if (ole::Succeeded(outcome.status)) {
    InvokeMember(access.Automation(), scanned.name, scanned.hasArgumentList ? withArguments : bare, arguments, result,
                 reporter, outcome);
    // Bound text variables get the control's writes back only after an invocation has been
    // attempted.
    arguments.CopyBackTextVariables();
  }
  if (ole::Failed(outcome.status)) {
    reporter.InvokeFailed(outcome);
    return Access::Failed;
  }
  return Access::Done;
}

} // namespace

SetValue SetValue::String(std::string_view text, std::size_t length) { return SetValue(ole::FixedText(text, length)); }

SetValue SetValue::CString(std::string_view text, std::size_t length) {
  // Only what comes before the first 0 counts. For example, "abc" with length 3 keeps "ab", and
  // length 0 gives the empty text.
  const std::string_view terminated = text.substr(0, text.find('\0'));
  return SetValue(std::string(ole::CutText(terminated, length == 0 ? 0 : length - 1)));
}

SetValue SetValue::Text(std::string_view text) { return SetValue(std::string(text)); }

std::string_view SetValue::Rendered() const {
  // A number is rendered once into the mutable text, and later calls reuse it. 24 characters hold
  // any 64-bit decimal with its sign.
  if (number_ && rendered_.empty()) {
    char digits[24];
    rendered_.assign(digits, std::to_chars(digits, digits + sizeof digits, *number_).ptr);
  }
  // Trailing blanks are dropped for every kind of value, so STRING padding never reaches a
  // container property; for example, String("ab", 5) renders as "ab".
  return text::TrimTrailingBlanks(rendered_);
}

namespace {

// GetMember's work, writing the result into the one text it hands back.
void ReadMember(WindowReference window, std::int16_t controlNumber, std::string_view expression, std::string& text) {
  const Target target = Resolve(window, controlNumber);
  if (target.window == nullptr) {
    return;
  }
  expression = text::TrimTrailingBlanks(expression);
  // Container property numbers are checked before the slot, so control number 0, which has no
  // slot, can still read them.
  if (ExpressionScanner::MayNameContainerProperty(expression)) {
    if (const auto property = ExpressionScanner::ContainerPropertyNumber(expression)) {
      text = GetContainerProperty(target, *property, controlNumber);
      return;
    }
  }
  if (target.slot == nullptr) {
    return;
  }
  if (target.slot->Automation() == nullptr) {
    text = kNoAutomationInterface;
    return;
  }
  const FailureReporter reporter(*target.slot);
  ole::VariantHolder result;
  // A broken-off expression is reported here with E_INVALIDARG. A failed invocation has already
  // been reported inside GetOrCall and leaves the text empty.
  switch (GetOrCall(*target.slot, expression, kGetWithArguments, kGetBare, result.get(), reporter)) {
  case Access::BrokeOff:
    reporter.GetFailed(ole::E_INVALIDARG, expression);
    text = kGetPropertyFailed;
    return;
  case Access::Failed:
    return;
  case Access::Done:
    break;
  }
  ResultText(result.value(), expression, reporter, text);
}

} // namespace

std::string GetMember(WindowReference window, std::int16_t controlNumber, std::string_view expression) {
  std::string text;
  ReadMember(window, controlNumber, expression, text);
  return text;
}

void CallMember(WindowReference window, std::int16_t controlNumber, std::string_view expression) {
  const Target target = Resolve(window, controlNumber);
  if (target.window == nullptr) {
    return;
  }
  expression = text::TrimTrailingBlanks(expression);
  if (ExpressionScanner::MayNameContainerProperty(expression)) {
    if (const auto property = ExpressionScanner::ContainerPropertyNumber(expression)) {
      CallContainerProperty(target, *property);
      return;
    }
  }
  if (target.slot == nullptr || target.slot->Automation() == nullptr) {
    return;
  }
  // A call asks for no result, so nothing is cleared between attempts, and a broken-off expression
  // is dropped without a box.
  GetOrCall(*target.slot, expression, kCallWithArguments, kCallBare, nullptr, FailureReporter(*target.slot));
}

void SetMember(WindowReference window, std::int16_t controlNumber, std::string_view expression, const SetValue& value) {
  const Target target = Resolve(window, controlNumber);
  if (target.window == nullptr) {
    return;
  }
  expression = text::TrimTrailingBlanks(expression);
  if (ExpressionScanner::MayNameContainerProperty(expression)) {
    if (const auto property = ExpressionScanner::ContainerPropertyNumber(expression)) {
      SetContainerProperty(target, *property, value.Rendered());
      return;
    }
  }
  if (target.slot == nullptr || target.slot->Automation() == nullptr) {
    return;
  }
  ScannedExpression scanned;
  // One argument place is kept back for the value being set. An expression that fails to scan is
  // dropped without a box.
  if (!ExpressionScanner::Scan(expression, ScannedExpression::kMaxArguments - 1, scanned)) {
    return;
  }
  const ControlSlot::Access access(*target.slot);
  const FailureReporter reporter(*target.slot);
  ArgumentBlock arguments;
  InvokeOutcome outcome;
  // The arguments are typed together with the value. If that fails, it is reported as a failed set
  // and no invocation happens.
  outcome.status = arguments.TypeArgumentsAndSetValue(scanned, value);
  if (ole::Succeeded(outcome.status)) {
    InvokeMember(access.Automation(), scanned.name, kPut, arguments, nullptr, reporter, outcome);
    arguments.CopyBackTextVariables();
  }
  if (ole::Failed(outcome.status)) {
    reporter.SetFailed(outcome);
  }
}

void BindVariable(std::string_view name, std::int32_t& variable) {
  // Each overload tags the variable's address with its type, so the table knows how to read and
  // write it. Bindings belong to the calling thread only.
  BindTable::ForThisThread().Bind(name, {VariableType::Long, &variable});
}
void BindVariable(std::string_view name, std::int16_t& variable) {
  BindTable::ForThisThread().Bind(name, {VariableType::Short, &variable});
}
void BindVariable(std::string_view name, std::uint16_t& variable) {
  BindTable::ForThisThread().Bind(name, {VariableType::UShort, &variable});
}
void BindVariable(std::string_view name, std::uint32_t& variable) {
  BindTable::ForThisThread().Bind(name, {VariableType::ULong, &variable});
}
void BindVariable(std::string_view name, std::uint8_t& variable) {
  BindTable::ForThisThread().Bind(name, {VariableType::Byte, &variable});
}
void BindVariable(std::string_view name, float& variable) {
  BindTable::ForThisThread().Bind(name, {VariableType::SReal, &variable});
}
void BindVariable(std::string_view name, double& variable) {
  BindTable::ForThisThread().Bind(name, {VariableType::Real, &variable});
}
void BindVariable(std::string_view name, std::string& variable) {
  BindTable::ForThisThread().Bind(name, {VariableType::Text, &variable});
}
void UnbindVariable(std::string_view name) { BindTable::ForThisThread().Unbind(name); }

void RegisterEventCallback(WindowReference window, std::int16_t controlNumber, EventCallback callback) {
  // Control number 0, a gone window or a missing slot drops the callback.
  if (ControlSlot* slot = Resolve(window, controlNumber).slot) {
    slot->SetEventCallback(std::move(callback));
  }
}

std::string EventParameterText(const ole::DISPPARAMS* params, int n) {
  if (params == nullptr || params->rgvarg == nullptr || n < 1 || static_cast<std::uint32_t>(n) > params->cArgs) {
    return {};
  }
  // Arguments arrive last first, so parameter n of cArgs sits at rgvarg[cArgs - n]; for example,
  // with 3 arguments, parameter 1 is rgvarg[2].
  const ole::VARIANT& parameter = *ole::VariantDeref(&params->rgvarg[params->cArgs - static_cast<std::uint32_t>(n)]);
  const bool byReference = (parameter.vt & ole::VT_BYREF) != 0;
  const bool isArray = (parameter.vt & ole::VT_ARRAY) != 0;
  const ole::VARTYPE type = parameter.vt & ole::VT_TYPEMASK;
  if (type == ole::VT_BOOL && !isArray) {
    if (byReference && parameter.pboolVal == nullptr) {
      return {};
    }
    const ole::VARIANT_BOOL value = byReference ? *parameter.pboolVal : parameter.boolVal;
    // Only the low byte decides: VARIANT_TRUE (-1) gives "1", and VARIANT_FALSE (0) gives the
    // empty text.
    return (value & 0xFF) != 0 ? "1" : "";
  }
  if ((type == ole::VT_R4 || type == ole::VT_R8) && !isArray) {
    if (byReference && parameter.byref == nullptr) {
      return {};
    }
    // A 4-byte real is widened and shown with the digits of an 8-byte one,
    // not cut to the 7 of its own text conversion.
    const double value = type == ole::VT_R4 ? (byReference ? *parameter.pfltVal : parameter.fltVal)
                                            : (byReference ? *parameter.pdblVal : parameter.dblVal);
    return ole::NumberText::Real(value);
  }
  if (IsObject(parameter)) {
    // An object without automation gives the empty text rather than a reference.
    return ObjectText(ObjectOf(parameter)).value_or(std::string());
  }
  std::string text;
  return ole::VariantToText(parameter, text) ? text : std::string();
}

ole::IDispatch* ObjectFromReference(std::int64_t entry) { return ReferenceTable::Instance().Find(entry); }

ole::IDispatch* ObjectFromReference(std::string_view referenceText) {
  const auto entry = ReferenceTable::ParseReferenceText(referenceText);
  return entry ? ObjectFromReference(*entry) : nullptr;
}

} // namespace container
