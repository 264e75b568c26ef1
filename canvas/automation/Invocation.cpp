/*
 * Reads, coerces and checks the arguments of one IDispatch call and stores its result, and reports
 * every failure by throwing an AutomationError. The constructor settles whether the call is a
 * property put and how many ordinary arguments it has. Each getter maps a left-based position to
 * the reversed DISPPARAMS index through IndexOf, checks presence with Has or Require, and coerces
 * with Converted. A put's own value sits at rgvarg[0], which the Value getters read directly.
 */
#include "canvas/automation/Invocation.h"

#include <cmath>
#include <cstring>

namespace canvas {

namespace {

// A client that leaves out an optional argument sends VT_ERROR carrying DISP_E_PARAMNOTFOUND,
// possibly behind a reference, so the variant is dereferenced first.
bool IsOmitted(const ole::VARIANT& value) {
  const ole::VARIANT& actual = *ole::VariantDeref(&value);
  return actual.vt == ole::VT_ERROR && actual.scode == ole::DISP_E_PARAMNOTFOUND;
}

[[noreturn]] void FailAt(ole::HRESULT status, std::uint32_t index) {
  AutomationError error;
  error.status = status;
  error.hasArgument = true;
  error.argumentIndex = index;
  throw error;
}

} // namespace

void Refuse(std::string description, ole::HRESULT scode) {
  AutomationError error;
  error.description = std::move(description);
  error.scode = scode;
  throw error;
}

void RefuseIf(const std::string& problem) {
  if (!problem.empty()) {
    Refuse(problem);
  }
}

Invocation::Invocation(std::string_view member, std::uint16_t flags, ole::DISPPARAMS* params, ole::VARIANT* result)
    : member_(member), params_(params), result_(result),
      put_((flags & (ole::DISPATCH_PROPERTYPUT | ole::DISPATCH_PROPERTYPUTREF)) != 0) {
  // A put carries its value as an extra DISPPARAMS entry, so zero arguments cannot be a put.
  // Rejecting the call here also keeps count_ from wrapping below zero.
  if (put_ && params_->cArgs == 0) {
    AutomationError error;
    error.status = ole::DISP_E_PARAMNOTOPTIONAL;
    throw error;
  }
  // Example: a put with cArgs 3 has count_ 2. Position 0 maps to index 2, position 1 to index 1,
  // and the value stays at index 0, out of reach of the position-based getters.
  count_ = put_ ? params_->cArgs - 1 : params_->cArgs;
}

void Invocation::RefusePut() const {
  if (put_) {
    Refuse(member_ + " cannot be written.");
  }
}

void Invocation::AllowAtMost(std::uint32_t most) const {
  if (count_ > most) {
    AutomationError error;
    error.status = ole::DISP_E_BADPARAMCOUNT;
    throw error;
  }
}

const ole::VARIANT& Invocation::Argument(std::uint32_t position) const { return params_->rgvarg[IndexOf(position)]; }

// A position past count_ is absent just like an omitted one, so Long with a fallback and WriteBack
// treat both cases the same.
bool Invocation::Has(std::uint32_t position) const { return position < count_ && !IsOmitted(Argument(position)); }

ole::VARIANT Invocation::Converted(const ole::VARIANT& value, ole::VARTYPE type, std::uint32_t index) const {
  ole::VARIANT converted;
  ole::VariantInit(&converted);
  const ole::HRESULT status = ole::VariantChangeType(&converted, &value, type);
  // Only overflow gets a description. It names the put value when index is 0 on a put; otherwise
  // it names the 1-based left position, recovered as cArgs - index (cArgs 2 and index 1 give
  // Argument 1). Any other failure is a type mismatch.
  if (status == ole::DISP_E_OVERFLOW) {
    const std::string which = put_ && index == 0
                                  ? "The value of " + member_
                                  : "Argument " + std::to_string(params_->cArgs - index) + " of " + member_;
    Refuse(which + " is out of range.");
  }
  if (ole::Failed(status)) {
    FailAt(ole::DISP_E_TYPEMISMATCH, index);
  }
  return converted;
}

void Invocation::Require(std::uint32_t position) const {
  if (Has(position)) {
    return;
  }
  // An argument that is present but omitted is reported with its index. One beyond count_ has no
  // slot to point at, so that error carries no argument.
  if (position < count_) {
    FailAt(ole::DISP_E_PARAMNOTOPTIONAL, IndexOf(position));
  }
  AutomationError error;
  error.status = ole::DISP_E_PARAMNOTOPTIONAL;
  throw error;
}

std::int32_t Invocation::Long(std::uint32_t position) const {
  Require(position);
  return Converted(Argument(position), ole::VT_I4, IndexOf(position)).lVal;
}

std::int32_t Invocation::Long(std::uint32_t position, std::int32_t fallback) const {
  return Has(position) ? Long(position) : fallback;
}

double Invocation::Real(std::uint32_t position) const {
  Require(position);
  const double value = Converted(Argument(position), ole::VT_R8, IndexOf(position)).dblVal;
  // An argument that is already an infinite or NaN double passes the VT_R8 conversion unchanged,
  // so it is refused here.
  if (!std::isfinite(value)) {
    Refuse("Argument " + std::to_string(position + 1) + " of " + member_ + " must be a finite number.");
  }
  return value;
}

std::string Invocation::Text(std::uint32_t position) const {
  Require(position);
  ole::VariantHolder text(Converted(Argument(position), ole::VT_BSTR, IndexOf(position)));
  return ole::Utf8FromBstr(text->bstrVal);
}

bool Invocation::IsText(std::uint32_t position) const {
  // Checks the argument's own type without coercing it: the text "90" counts as text and the
  // number 90 does not. An omitted argument is never text.
  return Has(position) && (ole::VariantDeref(&Argument(position))->vt & ole::VT_TYPEMASK) == ole::VT_BSTR;
}

ole::SAFEARRAY* Invocation::Array(std::uint32_t position) const {
  Require(position);
  const ole::VARIANT& value = *ole::VariantDeref(&Argument(position));
  if ((value.vt & ole::VT_ARRAY) == 0) {
    FailAt(ole::DISP_E_TYPEMISMATCH, IndexOf(position));
  }
  // A by-reference array hangs behind pparray, which may itself be null. Either kind of null ends
  // in the same refusal.
  ole::SAFEARRAY* array =
      (value.vt & ole::VT_BYREF) != 0 ? (value.pparray != nullptr ? *value.pparray : nullptr) : value.parray;
  if (array == nullptr) {
    Refuse("Argument " + std::to_string(position + 1) + " of " + member_ + " holds no array.");
  }
  return array;
}

void Invocation::WriteBack(std::uint32_t position, std::int32_t value) const {
  if (!Has(position)) {
    return;
  }
  const std::uint32_t index = IndexOf(position);
  const ole::VARIANT& target = *ole::VariantDeref(&Argument(position));
  if ((target.vt & ole::VT_BYREF) == 0 || target.byref == nullptr) {
    FailAt(ole::DISP_E_TYPEMISMATCH, index);
  }
  const ole::VARTYPE type = target.vt & ole::VT_TYPEMASK;
  ole::VariantHolder number(ole::MakeI4(value));
  // Converting into the target variable's own type makes a value that does not fit, such as 300
  // into a VT_UI1 variable, fail as out of range before anything is written.
  ole::VARIANT converted = Converted(number.value(), type, index);
  switch (type) {
  case ole::VT_BSTR:
    // The caller's old string is freed and the converted BSTR takes its place in the caller's
    // variable.
    ole::SysFreeString(*target.pbstrVal);
    *target.pbstrVal = converted.bstrVal;
    return;
  case ole::VT_I2:
    *target.piVal = converted.iVal;
    return;
  case ole::VT_I4:
    *target.plVal = converted.lVal;
    return;
  case ole::VT_R4:
    *target.pfltVal = converted.fltVal;
    return;
  case ole::VT_R8:
    *target.pdblVal = converted.dblVal;
    return;
  case ole::VT_UI1:
    *target.pbVal = converted.bVal;
    return;
  case ole::VT_UI2:
    *target.puiVal = converted.uiVal;
    return;
  case ole::VT_UI4:
    *target.pulVal = converted.ulVal;
    return;
  default:
    ole::VariantClear(&converted);
    FailAt(ole::DISP_E_TYPEMISMATCH, index);
  }
}

// Reads rgvarg[0], where a put keeps its value; the constructor guarantees that a put has this
// entry. Index 0 makes an overflow name the value rather than an argument.
std::int32_t Invocation::ValueLong() const { return Converted(params_->rgvarg[0], ole::VT_I4, 0).lVal; }

double Invocation::ValueReal() const {
  const double value = Converted(params_->rgvarg[0], ole::VT_R8, 0).dblVal;
  if (!std::isfinite(value)) {
    Refuse("The value of " + member_ + " must be a finite number.");
  }
  return value;
}

std::string Invocation::ValueText() const {
  ole::VariantHolder text(Converted(params_->rgvarg[0], ole::VT_BSTR, 0));
  return ole::Utf8FromBstr(text->bstrVal);
}

void Invocation::Return(std::int32_t value) { ReturnVariant(ole::MakeI4(value)); }
void Invocation::Return(double value) { ReturnVariant(ole::MakeR8(value)); }
void Invocation::Return(std::string_view text) { ReturnVariant(ole::MakeText(text)); }

void Invocation::ReturnVariant(const ole::VARIANT& value) {
  if (result_ == nullptr) {
    ole::VARIANT discarded = value;
    ole::VariantClear(&discarded);
    return;
  }
  // Any earlier result is cleared before the new one takes its place, so returning twice does not
  // leak the first result.
  ole::VariantClear(result_);
  *result_ = value;
}

} // namespace canvas
