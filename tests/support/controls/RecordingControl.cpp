/*
 * GetIDsOfNames and Invoke each append a RecordedCall to calls_ before anything is answered, and
 * Invoke then hands the call to the Member found by its identifier. A Member answers in a fixed
 * order: accepted kinds, hook, write-backs, raised exception, scripted failure, then put or get.
 * Hooks and write-backs therefore run even when the call then fails. Record and the Text methods
 * turn variants and calls into the strings tests compare with Log(), and Fire sends events to the
 * one sink set by Advise.
 */
#include "tests/support/controls/RecordingControl.h"

#include <algorithm>
#include <cstdio>

namespace testsupport {

namespace {

// Names the base type only, because VT_TYPEMASK strips the by-reference and array bits, which Text
// shows separately. A type without a case prints as VT followed by its decimal number.
std::string TypeName(ole::VARTYPE type) {
  switch (type & ole::VT_TYPEMASK) {
  case ole::VT_EMPTY:
    return "EMPTY";
  case ole::VT_NULL:
    return "NULL";
  case ole::VT_I2:
    return "I2";
  case ole::VT_I4:
    return "I4";
  case ole::VT_R4:
    return "R4";
  case ole::VT_R8:
    return "R8";
  case ole::VT_BSTR:
    return "BSTR";
  case ole::VT_DISPATCH:
    return "DISPATCH";
  case ole::VT_ERROR:
    return "ERROR";
  case ole::VT_BOOL:
    return "BOOL";
  case ole::VT_VARIANT:
    return "VARIANT";
  case ole::VT_UNKNOWN:
    return "UNKNOWN";
  case ole::VT_UI1:
    return "UI1";
  case ole::VT_UI2:
    return "UI2";
  case ole::VT_UI4:
    return "UI4";
  default:
    return std::string("VT").append(std::to_string(type & ole::VT_TYPEMASK));
  }
}

// An argument the caller left out arrives as VT_ERROR holding DISP_E_PARAMNOTFOUND, the Automation
// marker for an omitted optional argument.
bool IsOmitted(const ole::VARIANT& value) {
  return value.vt == ole::VT_ERROR && value.scode == ole::DISP_E_PARAMNOTFOUND;
}

// Stores value, converted to the type of the by-reference argument, where
// the argument points.
void WriteThrough(const ole::VARIANT& argument, const ole::VARIANT& value) {
  // A write-back scripted at a by-value position, or at one with a null target, is skipped.
  if ((argument.vt & ole::VT_BYREF) == 0 || argument.byref == nullptr) {
    return;
  }
  const ole::VARTYPE type = argument.vt & ole::VT_TYPEMASK;
  ole::VariantHolder converted;
  // The value is converted into a temporary first, so if the conversion fails the target keeps its
  // old contents.
  if (ole::Failed(ole::VariantChangeType(converted.get(), &value, type))) {
    return;
  }
  switch (type) {
  case ole::VT_I2:
    *argument.piVal = converted->iVal;
    break;
  case ole::VT_I4:
    *argument.plVal = converted->lVal;
    break;
  case ole::VT_UI1:
    *argument.pbVal = converted->bVal;
    break;
  case ole::VT_UI2:
    *argument.puiVal = converted->uiVal;
    break;
  case ole::VT_UI4:
    *argument.pulVal = converted->ulVal;
    break;
  case ole::VT_R4:
    *argument.pfltVal = converted->fltVal;
    break;
  case ole::VT_R8:
    *argument.pdblVal = converted->dblVal;
    break;
  case ole::VT_BOOL:
    *argument.pboolVal = converted->boolVal;
    break;
  case ole::VT_BSTR:
    // The target's old string is freed and the converted one handed over. Marking the holder empty
    // stops it from freeing the string it no longer owns.
    ole::SysFreeString(*argument.pbstrVal);
    *argument.pbstrVal = std::exchange(converted->bstrVal, nullptr);
    converted->vt = ole::VT_EMPTY;
    break;
  default:
    break;
  }
}

} // namespace

std::string RecordedArgument::Text() const {
  // An omitted argument prints as the bare word with no type. Any other VT_ERROR value still gets
  // its type.
  if (type == ole::VT_ERROR && value == "missing") {
    return value;
  }
  // A by-reference argument gets a leading &, so VT_BYREF|VT_I4 holding 0 prints as &I4 0.
  std::string text = (type & ole::VT_BYREF) != 0 ? "&" : "";
  return text.append(TypeName(type)).append(" ").append(value);
}

// Joins the set kind bits with | in a fixed order. METHOD with PROPERTYGET gives method|get, and
// zero flags give an empty string.
std::string KindText(std::uint16_t flags) {
  std::string text;
  const auto add = [&](std::uint16_t kind, const char* name) {
    if ((flags & kind) != 0) {
      text += text.empty() ? "" : "|";
      text += name;
    }
  };
  add(ole::DISPATCH_METHOD, "method");
  add(ole::DISPATCH_PROPERTYGET, "get");
  add(ole::DISPATCH_PROPERTYPUT, "put");
  add(ole::DISPATCH_PROPERTYPUTREF, "putref");
  return text;
}

std::string RecordedCall::Text() const {
  if (kind == Kind::GetIDsOfNames) {
    char localeText[16];
    // The locale is printed in unpadded uppercase hex, so 2048 prints as 0x800.
    std::snprintf(localeText, sizeof localeText, "0x%X", static_cast<unsigned>(locale));
    return "GetIDsOfNames " + name + " " + localeText;
  }
  std::string text = "Invoke " + name + " " + KindText(flags) + " (";
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    text += (i == 0 ? "" : ", ") + arguments[i].Text();
  }
  text += ")";
  if (!namedArguments.empty()) {
    text += " named(";
    for (std::size_t i = 0; i < namedArguments.size(); ++i) {
      text += (i == 0 ? "" : ", ") + std::to_string(namedArguments[i]);
    }
    text += ")";
  }
  if (wantsResult) {
    text += " [result]";
  }
  return text;
}

RecordingControl::Member& RecordingControl::Member::Returns(ole::VARIANT value) {
  // The old value is cleared so its resources are freed. The new variant is then taken over as it
  // is, without VariantCopy, so the caller must not clear it.
  ole::VariantClear(value_.get());
  *value_.get() = value;
  return *this;
}

RecordingControl::Member& RecordingControl::Member::AcceptsOnly(std::initializer_list<std::uint16_t> kinds) {
  // Replaces any earlier list, and an empty list means every kind is answered.
  acceptedKinds_.assign(kinds);
  return *this;
}

RecordingControl::Member& RecordingControl::Member::FailsWith(ole::HRESULT status, std::uint32_t argumentError) {
  // Only a failing status takes effect in Answer; a success code leaves the member answering
  // normally.
  failure_ = status;
  argumentError_ = argumentError;
  return *this;
}

RecordingControl::Member& RecordingControl::Member::Raises(std::string description) {
  exception_ = std::move(description);
  return *this;
}

RecordingControl::Member& RecordingControl::Member::WritesBack(std::size_t position, ole::VARIANT value) {
  // Each write-back owns its value. Several may target the same position, and they are applied in
  // the order they were added.
  writeBacks_.push_back({position, std::make_unique<ole::VariantHolder>(value)});
  return *this;
}

RecordingControl::Member& RecordingControl::Member::OnInvoke(std::function<void()> hook) {
  hook_ = std::move(hook);
  return *this;
}

ole::HRESULT RecordingControl::Member::Answer(std::uint16_t flags, ole::DISPPARAMS* params, ole::VARIANT* result,
                                              ole::EXCEPINFO* exception, std::uint32_t* argumentError) {
  // Kinds are compared whole, so a member that accepts only method rejects a call flagged
  // method|get.
  if (!acceptedKinds_.empty() &&
      std::find(acceptedKinds_.begin(), acceptedKinds_.end(), flags) == acceptedKinds_.end()) {
    return ole::DISP_E_MEMBERNOTFOUND;
  }
  if (hook_) {
    // A copy: the hook may script this member again.
    const std::function<void()> hook = hook_;
    hook();
  }
  for (const auto& writeBack : writeBacks_) {
    // Position counts from the left while the block is stored last first. With three arguments,
    // position 1 is rgvarg[2]; positions 0 or past cArgs are skipped.
    if (writeBack.position >= 1 && writeBack.position <= params->cArgs) {
      WriteThrough(params->rgvarg[params->cArgs - writeBack.position], writeBack.value->value());
    }
  }
  // A raised exception wins over a scripted failure and over a put. DISP_E_EXCEPTION is returned
  // even when the caller passed no EXCEPINFO.
  if (!exception_.empty()) {
    if (exception != nullptr) {
      *exception = ole::EXCEPINFO{};
      exception->bstrDescription = ole::BstrFromUtf8(exception_);
      exception->scode = ole::E_FAIL;
    }
    return ole::DISP_E_EXCEPTION;
  }
  if (ole::Failed(failure_)) {
    // The scripted index is reported only if the caller gave a place for it.
    if (argumentError != nullptr) {
      *argumentError = argumentError_;
    }
    return failure_;
  }
  if ((flags & ole::DISPATCH_PROPERTYPUT) != 0) {
    // A put must carry its value as the single named argument DISPID_PROPERTYPUT. The value then
    // sits at rgvarg[0] and is dereferenced, so a by-reference value is stored as what it points
    // at.
    if (params->cArgs == 0 || params->cNamedArgs != 1 || params->rgdispidNamedArgs[0] != ole::DISPID_PROPERTYPUT) {
      return ole::DISP_E_PARAMNOTOPTIONAL;
    }
    return ole::VariantCopy(value_.get(), ole::VariantDeref(&params->rgvarg[0]));
  }
  if (result != nullptr) {
    // Gets and methods answer with a copy, so the stored value stays with the member. Without a
    // result place, the call just succeeds.
    return ole::VariantCopy(result, value_.get());
  }
  return ole::S_OK;
}

ole::ComPtr<RecordingControl> RecordingControl::Create(bool offersAutomation) {
  return ole::ComPtr<RecordingControl>::Adopt(new RecordingControl(offersAutomation));
}

RecordingControl::~RecordingControl() {
  // The hook runs during destruction, so it must not use the control.
  if (onDestroyed_) {
    onDestroyed_();
  }
}

RecordingControl::Member& RecordingControl::AddMember(std::string_view name) { return AddMember(name, nextId_); }

RecordingControl::Member& RecordingControl::AddMember(std::string_view name, ole::DISPID id) {
  // nextId_ follows the largest identifier handed out. Adding A gives 1, adding B with 10 moves
  // nextId_ to 11, and C then gets 11; a smaller explicit id leaves it alone. Duplicate names or
  // ids are not refused, and lookups find the first one added.
  nextId_ = std::max(nextId_, id + 1);
  members_.push_back(std::unique_ptr<Member>(new Member(std::string(name), id)));
  return *members_.back();
}

RecordingControl::Member* RecordingControl::FindMember(std::string_view name) {
  for (const auto& member : members_) {
    if (member->name_ == name) {
      return member.get();
    }
  }
  return nullptr;
}

RecordingControl::Member* RecordingControl::FindMember(ole::DISPID id) {
  for (const auto& member : members_) {
    if (member->id_ == id) {
      return member.get();
    }
  }
  return nullptr;
}

std::vector<std::string> RecordingControl::Log() const {
  std::vector<std::string> lines;
  lines.reserve(calls_.size());
  for (const auto& call : calls_) {
    lines.push_back(call.Text());
  }
  return lines;
}

ole::HRESULT RecordingControl::Fire(ole::DISPID event, std::u16string_view name, std::vector<ole::VARIANT> arguments) {
  // The control owns the arguments, so they are cleared even with no sink; S_FALSE tells the test
  // that nobody heard the event.
  if (sink_ == nullptr) {
    for (auto& argument : arguments) {
      ole::VariantClear(&argument);
    }
    return ole::S_FALSE;
  }
  // A control keeps itself alive while it fires: the receiver may let go
  // of it meanwhile.
  const ole::ComPtr<RecordingControl> keepAlive(this);
  // The block holds arguments last first, so arguments a, b, c are passed as c, b, a.
  std::reverse(arguments.begin(), arguments.end());
  ole::DISPPARAMS params{arguments.data(), nullptr, static_cast<std::uint32_t>(arguments.size()), 0};
  const std::u16string wideName(name);
  const ole::HRESULT status = sink_->FireEvent(event, wideName.c_str(), &params);
  // Counted whatever status the sink returns.
  ++eventsFired_;
  for (auto& argument : arguments) {
    ole::VariantClear(&argument);
  }
  return status;
}

ole::HRESULT RecordingControl::QueryInterface(const ole::IID& iid, void** object) {
  // Only IDispatch is refused, and only when the out pointer is valid; every other request goes to
  // the base.
  if (iid == ole::IID_IDispatch && !offersAutomation_ && object != nullptr) {
    *object = nullptr;
    return ole::E_NOINTERFACE;
  }
  return ComObject::QueryInterface(iid, object);
}

ole::HRESULT RecordingControl::GetIDsOfNames(const ole::IID&, const ole::OLECHAR* const* names, std::uint32_t nameCount,
                                             ole::LCID locale, ole::DISPID* ids) {
  ole::HRESULT status = ole::S_OK;
  // Each name is logged as its own call and resolved on its own. An unknown name gets
  // DISPID_UNKNOWN and makes the whole result DISP_E_UNKNOWNNAME, while the other names still get
  // their ids.
  for (std::uint32_t i = 0; i < nameCount; ++i) {
    RecordedCall call;
    call.kind = RecordedCall::Kind::GetIDsOfNames;
    call.name = ole::Utf8FromUtf16(names[i]);
    call.locale = locale;
    const Member* member = FindMember(std::string_view(call.name));
    ids[i] = member != nullptr ? member->id_ : ole::DISPID_UNKNOWN;
    call.member = ids[i];
    if (member == nullptr) {
      status = ole::DISP_E_UNKNOWNNAME;
    }
    calls_.push_back(std::move(call));
  }
  return status;
}

RecordedArgument RecordingControl::Record(const ole::VARIANT& argument) const {
  RecordedArgument recorded;
  recorded.type = argument.vt;
  if ((argument.vt & ole::VT_BYREF) != 0) {
    recorded.target = argument.byref;
  }
  const ole::VARIANT& value = *ole::VariantDeref(&argument);
  const ole::VARTYPE type = value.vt & ole::VT_TYPEMASK;
  if (IsOmitted(value)) {
    recorded.value = "missing";
  } else if (type == ole::VT_DISPATCH || type == ole::VT_UNKNOWN) {
    const bool byRef = (value.vt & ole::VT_BYREF) != 0;
    // A by-reference object is read through its pointer, and a null pointer counts as no object.
    ole::IUnknown* object = byRef ? (value.ppunkVal != nullptr ? *value.ppunkVal : nullptr) : value.punkVal;
    // The pointer is compared with the control's IDispatch base, the same pointer Unknown returns,
    // so the control passed as itself prints self.
    recorded.value = object == static_cast<const ole::IDispatch*>(this) ? "self" : "object";
  } else if (type == ole::VT_BSTR) {
    std::string text;
    ole::VariantToText(value, text);
    recorded.value.assign(1, '"').append(text).append(1, '"');
  } else if (std::string text; ole::VariantToText(value, text)) {
    recorded.value = std::move(text);
  } else {
    recorded.value.assign(1, '?');
  }
  return recorded;
}

ole::HRESULT RecordingControl::Invoke(ole::DISPID memberId, const ole::IID&, ole::LCID locale, std::uint16_t flags,
                                      ole::DISPPARAMS* params, ole::VARIANT* result, ole::EXCEPINFO* exception,
                                      std::uint32_t* argumentError) {
  // Hold the control for the call: a hook may make its container let go.
  const ole::ComPtr<RecordingControl> keepAlive(this);
  Member* member = FindMember(memberId);
  RecordedCall call;
  // An identifier with no member is logged as # and the number, such as #42. The call is still
  // recorded before DISP_E_MEMBERNOTFOUND is returned.
  call.name = member != nullptr ? member->name_ : std::string("#").append(std::to_string(memberId));
  call.member = memberId;
  call.locale = locale;
  call.flags = flags;
  call.wantsResult = result != nullptr;
  // The block holds the arguments last first, and the named ones before
  // all others; read backwards, the put value comes last.
  for (std::uint32_t i = params->cArgs; i > 0; --i) {
    call.arguments.push_back(Record(params->rgvarg[i - 1]));
  }
  call.namedArguments.assign(params->rgdispidNamedArgs, params->rgdispidNamedArgs + params->cNamedArgs);
  // The call is logged before the member answers, so calls made from its hook appear after it.
  calls_.push_back(std::move(call));
  if (member == nullptr) {
    return ole::DISP_E_MEMBERNOTFOUND;
  }
  return member->Answer(flags, params, result, exception, argumentError);
}

ole::HRESULT RecordingControl::Advise(ole::IEventSink* sink) {
  // A later Advise replaces the sink, and a null sink makes Fire return S_FALSE.
  sink_ = sink;
  return ole::S_OK;
}

} // namespace testsupport
