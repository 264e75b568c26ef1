/*
 * Manages VARIANT lifetimes and conversions. VariantClear and VariantCopy release or deep-copy
 * what a variant owns (strings, interfaces, arrays). VariantChangeType first follows byref variant
 * chains, then either deep-copies a value already of the wanted type or converts it. For numbers
 * and text, ScalarOf reduces the source to a Scalar, which becomes a Number for numeric targets or
 * text for strings; interface targets go through QueryInterface. Reals are written from printf's
 * exponent digits, as a plain decimal or in exponent notation. The destination is replaced only
 * after the conversion or copy has succeeded.
 */
#include "platform/ole/Variant.h"

#include "platform/ole/Dispatch.h"
#include "platform/ole/SafeArray.h"
#include "platform/text/AsciiText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <optional>

namespace ole {

namespace {

using text::IsDigit;

// A whole number in text: optional sign, then digits and nothing else.
bool IsWholeNumberText(std::string_view text) {
  // An empty text or a sign alone is not a whole number.
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    text.remove_prefix(1);
  }
  if (text.empty()) {
    return false;
  }
  for (char c : text) {
    if (!IsDigit(c)) {
      return false;
    }
  }
  return true;
}

// A number in text: optional sign, digits with an optional "." fraction
// (at least one digit in all), optional exponent.
bool IsNumberText(std::string_view text) {
  // Example: "1.", ".5" and "-2.5e-3" pass; ".", "1e", "1e+" and any text with trailing characters
  // fail.
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
    ++at;
  }
  std::size_t digits = 0;
  while (at < text.size() && IsDigit(text[at])) {
    ++at;
    ++digits;
  }
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && IsDigit(text[at])) {
      ++at;
      ++digits;
    }
  }
  if (digits == 0) {
    return false;
  }
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
      ++at;
    }
    std::size_t exponentDigits = 0;
    while (at < text.size() && IsDigit(text[at])) {
      ++at;
      ++exponentDigits;
    }
    if (exponentDigits == 0) {
      return false;
    }
  }
  return at == text.size();
}

// A source value reduced to what the conversions need.
struct Scalar {
  // Unconvertible is the default: types not listed in ScalarOf and byref values with a null
  // pointer stay so and fail every numeric or text conversion with DISP_E_TYPEMISMATCH.
  enum class Kind { Empty, Integer, Real, Text, Unconvertible } kind = Kind::Unconvertible;
  std::int64_t integer = 0;
  double real = 0;
  std::string text;
  bool isBoolean = false;
  // isSingle makes ToText write 7 significant digits instead of 15.
  bool isSingle = false;
};

Scalar ScalarOf(const VARIANT& value) {
  Scalar scalar;
  const bool byRef = (value.vt & VT_BYREF) != 0;
  // The byref flag is stripped so each case below reads either the pointed-to value or the inline
  // one.
  const VARTYPE type = value.vt & static_cast<VARTYPE>(~VT_BYREF);
  if (byRef && value.byref == nullptr) {
    return scalar;
  }
  auto integer = [&](std::int64_t number) {
    scalar.kind = Scalar::Kind::Integer;
    scalar.integer = number;
  };
  switch (type) {
  case VT_EMPTY:
    scalar.kind = Scalar::Kind::Empty;
    break;
  case VT_I2:
    integer(byRef ? *value.piVal : value.iVal);
    break;
  case VT_I4:
    integer(byRef ? *value.plVal : value.lVal);
    break;
  case VT_UI1:
    integer(byRef ? *value.pbVal : value.bVal);
    break;
  case VT_UI2:
    integer(byRef ? *value.puiVal : value.uiVal);
    break;
  case VT_UI4:
    integer(byRef ? *value.pulVal : value.ulVal);
    break;
  case VT_BOOL:
    // Any nonzero boolean is taken as -1, so true turns into the text "-1".
    integer((byRef ? *value.pboolVal : value.boolVal) != 0 ? -1 : 0);
    scalar.isBoolean = true;
    break;
  case VT_R4:
    scalar.kind = Scalar::Kind::Real;
    scalar.real = byRef ? *value.pfltVal : value.fltVal;
    scalar.isSingle = true;
    break;
  case VT_R8:
    scalar.kind = Scalar::Kind::Real;
    scalar.real = byRef ? *value.pdblVal : value.dblVal;
    break;
  case VT_BSTR:
    scalar.kind = Scalar::Kind::Text;
    scalar.text = Utf8FromBstr(byRef ? *value.pbstrVal : value.bstrVal);
    break;
  default:
    break;
  }
  return scalar;
}

// Written into the caller's text, whose buffer a result read on every
// access can then reuse.
void AssignIntegerText(std::int64_t number, std::string& text) {
  // 24 characters hold the 20 of the longest int64 text, sign included.
  char buffer[24];
  text.assign(buffer, std::to_chars(buffer, buffer + sizeof buffer, number).ptr);
}

// Rounds half to even, as the automation conversions do.
double RoundHalfEven(double value) {
  // Example: 2.5 has floor 2 and fraction 0.5, even, giving 2; 3.5 gives 4; -2.5 has floor -3 and
  // fmod -1, giving -2.
  const double floor = std::floor(value);
  const double fraction = value - floor;
  if (fraction > 0.5) {
    return floor + 1;
  }
  if (fraction < 0.5) {
    return floor;
  }
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

// The number a scalar stands for, or the failure to convert it.
struct Number {
  HRESULT status = S_OK;
  bool isInteger = true;
  std::int64_t integer = 0;
  double real = 0;
};

Number ParseNumberText(std::string_view text) {
  Number number;
  // Blanks and tabs around the number are ignored.
  text = text::TrimBlanksAndTabs(text);
  if (IsWholeNumberText(text)) {
    std::string_view digits = text;
    bool negative = false;
    if (digits.front() == '-' || digits.front() == '+') {
      negative = digits.front() == '-';
      digits.remove_prefix(1);
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    (void)end;
    // Magnitudes above 2^62 are reported as overflow, which keeps the negation below within int64.
    if (error != std::errc{} || magnitude > std::uint64_t{1} << 62) {
      number.status = DISP_E_OVERFLOW;
      return number;
    }
    number.integer = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return number;
  }
  if (!IsNumberText(text)) {
    number.status = DISP_E_TYPEMISMATCH;
    return number;
  }
  // from_chars takes no leading "+", so it is dropped; a "-" stays and is read by from_chars.
  if (text.front() == '+') {
    text.remove_prefix(1);
  }
  number.isInteger = false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number.real);
  (void)end;
  // A value beyond the range of a double, such as "1e999", is overflow; anything else from_chars
  // refuses is a type mismatch.
  if (error == std::errc::result_out_of_range) {
    number.status = DISP_E_OVERFLOW;
  } else if (error != std::errc{}) {
    number.status = DISP_E_TYPEMISMATCH;
  }
  return number;
}

Number NumberOf(const Scalar& scalar) {
  Number number;
  switch (scalar.kind) {
  case Scalar::Kind::Empty:
    // An empty value is the number 0 and converts without error.
    return number;
  case Scalar::Kind::Integer:
    number.integer = scalar.integer;
    return number;
  case Scalar::Kind::Real:
    number.isInteger = false;
    number.real = scalar.real;
    return number;
  case Scalar::Kind::Text:
    return ParseNumberText(scalar.text);
  case Scalar::Kind::Unconvertible:
    break;
  }
  number.status = DISP_E_TYPEMISMATCH;
  return number;
}

// The number as a whole number within [low, high], or DISP_E_OVERFLOW.
HRESULT WholeNumberIn(const Number& number, std::int64_t low, std::int64_t high, std::int64_t& out) {
  if (Failed(number.status)) {
    return number.status;
  }
  if (number.isInteger) {
    out = number.integer;
  } else {
    // Reals are rounded half to even, and the range is checked on the double before the cast,
    // since a double outside int64 cannot be cast. Example: 32767.5 rounds to 32768, above
    // INT16_MAX, so VT_I2 gets DISP_E_OVERFLOW.
    const double rounded = RoundHalfEven(number.real);
    if (!std::isfinite(rounded) || rounded < static_cast<double>(low) || rounded > static_cast<double>(high)) {
      return DISP_E_OVERFLOW;
    }
    out = static_cast<std::int64_t>(rounded);
  }
  // Integers are range-checked here; 40000 wanted as VT_I2 is overflow.
  return out < low || out > high ? DISP_E_OVERFLOW : S_OK;
}

std::optional<bool> BooleanWord(std::string_view text) {
  text = text::TrimBlanksAndTabs(text);
  // Case-insensitive "true" or "false" after trimming; any other text gives no word.
  if (text::EqualsIgnoringCase(text, "true")) {
    return true;
  }
  if (text::EqualsIgnoringCase(text, "false")) {
    return false;
  }
  return std::nullopt;
}

std::string RealText(double value, int significantDigits);

HRESULT ToText(const Scalar& scalar, std::string& text) {
  switch (scalar.kind) {
  case Scalar::Kind::Empty:
    text.clear();
    return S_OK;
  case Scalar::Kind::Integer:
    AssignIntegerText(scalar.integer, text);
    return S_OK;
  case Scalar::Kind::Real:
    // Example: the single 0.1 widened to a double reads 0.100000001490116, but with 7 digits it is
    // written "0.1".
    text = RealText(scalar.real, scalar.isSingle ? 7 : 15);
    return S_OK;
  case Scalar::Kind::Text:
    text = scalar.text;
    return S_OK;
  case Scalar::Kind::Unconvertible:
    break;
  }
  return DISP_E_TYPEMISMATCH;
}

HRESULT ToNumberVariant(const Scalar& scalar, VARTYPE wanted, VARIANT& out) {
  // Only a VT_BOOL target reads words: "True" gives VARIANT_TRUE, while "1" takes the numeric path
  // and is nonzero.
  if (wanted == VT_BOOL && scalar.kind == Scalar::Kind::Text) {
    if (const auto word = BooleanWord(scalar.text)) {
      out.vt = VT_BOOL;
      out.boolVal = *word ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    }
  }
  const Number number = NumberOf(scalar);
  if (Failed(number.status)) {
    return number.status;
  }
  std::int64_t whole = 0;
  HRESULT status = S_OK;
  switch (wanted) {
  case VT_I2:
    status = WholeNumberIn(number, INT16_MIN, INT16_MAX, whole);
    out.iVal = static_cast<std::int16_t>(whole);
    break;
  case VT_I4:
    status = WholeNumberIn(number, INT32_MIN, INT32_MAX, whole);
    out.lVal = static_cast<std::int32_t>(whole);
    break;
  case VT_UI1:
    status = WholeNumberIn(number, 0, UINT8_MAX, whole);
    out.bVal = static_cast<std::uint8_t>(whole);
    break;
  case VT_UI2:
    status = WholeNumberIn(number, 0, UINT16_MAX, whole);
    out.uiVal = static_cast<std::uint16_t>(whole);
    break;
  case VT_UI4:
    status = WholeNumberIn(number, 0, UINT32_MAX, whole);
    out.ulVal = static_cast<std::uint32_t>(whole);
    break;
  case VT_BOOL:
    out.boolVal = (number.isInteger ? number.integer != 0 : number.real != 0) ? VARIANT_TRUE : VARIANT_FALSE;
    break;
  case VT_R8:
    out.dblVal = number.isInteger ? static_cast<double>(number.integer) : number.real;
    break;
  case VT_R4: {
    const double real = number.isInteger ? static_cast<double>(number.integer) : number.real;
    // Infinities and NaN pass through; only a finite value beyond float range, such as 1e39, is
    // overflow.
    if (std::isfinite(real) && std::fabs(real) > std::numeric_limits<float>::max()) {
      return DISP_E_OVERFLOW;
    }
    out.fltVal = static_cast<float>(real);
    break;
  }
  default:
    return DISP_E_TYPEMISMATCH;
  }
  // vt is set only on success, so on failure out keeps its empty type and any value written above
  // is ignored.
  if (Succeeded(status)) {
    out.vt = wanted;
  }
  return status;
}

// The decimal digits of a real rounded to its significant digits, and the
// power of ten of the first digit.
struct Digits {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

Digits DecimalDigits(double value, int significantDigits) {
  char buffer[64];
  // Example: 1234.5 with 15 digits prints "1.23450000000000e+03", collected as digits
  // "123450000000000" and exponent 3.
  std::snprintf(buffer, sizeof buffer, "%.*e", significantDigits - 1, value);
  Digits result;
  const char* at = buffer;
  if (*at == '-') {
    result.negative = true;
    ++at;
  }
  for (; *at != 'e'; ++at) {
    if (IsDigit(*at)) {
      result.digits.push_back(*at);
    }
  }
  result.exponent = std::atoi(at + 1);
  // Trailing zeros are dropped, keeping at least one digit: "123450000000000" becomes "12345".
  while (result.digits.size() > 1 && result.digits.back() == '0') {
    result.digits.pop_back();
  }
  return result;
}

std::string PlainDecimal(const Digits& number) {
  std::string text = number.negative ? "-" : "";
  const int digitCount = static_cast<int>(number.digits.size());
  // Example: digits "12" with exponent -4 give "0." + "000" + "12" = "0.00012".
  if (number.exponent < 0) {
    text += "0.";
    text.append(static_cast<std::size_t>(-number.exponent - 1), '0');
    text += number.digits;
    return text;
  }
  // Example: "12345" with exponent 3 gives "1234.5"; "12" with exponent 4 gives "12000".
  const int wholeDigits = number.exponent + 1;
  if (digitCount <= wholeDigits) {
    text += number.digits;
    text.append(static_cast<std::size_t>(wholeDigits - digitCount), '0');
    return text;
  }
  text.append(number.digits, 0, static_cast<std::size_t>(wholeDigits));
  text += '.';
  text.append(number.digits, static_cast<std::size_t>(wholeDigits));
  return text;
}

std::string ExponentNotation(const Digits& number) {
  std::string text = number.negative ? "-" : "";
  text += number.digits.front();
  if (number.digits.size() > 1) {
    text += '.';
    text.append(number.digits, 1);
  }
  char exponent[16];
  // The exponent carries a sign and at least two digits: 1.5e-7 becomes "1.5E-07", 1e15 becomes
  // "1E+15".
  std::snprintf(exponent, sizeof exponent, "E%c%02d", number.exponent < 0 ? '-' : '+', std::abs(number.exponent));
  return text + exponent;
}

std::string RealText(double value, int significantDigits) {
  if (std::isnan(value)) {
    return "NaN";
  }
  if (std::isinf(value)) {
    return value < 0 ? "-Infinity" : "Infinity";
  }
  // Both zeros give "0"; a negative zero taken through the digits would come out "-0".
  if (value == 0) {
    return "0";
  }
  const Digits number = DecimalDigits(value, significantDigits);
  // Plain decimals cover exponents -5 to 14, so 0.00001 is written plainly while 1e-6 and 1e15 use
  // exponent notation.
  if (number.exponent >= -5 && number.exponent < 15) {
    return PlainDecimal(number);
  }
  return ExponentNotation(number);
}

HRESULT ToInterfaceVariant(const VARIANT& source, VARTYPE wanted, VARIANT& out) {
  const VARIANT& value = *VariantDeref(&source);
  const bool byRef = (value.vt & VT_BYREF) != 0;
  const VARTYPE type = value.vt & static_cast<VARTYPE>(~VT_BYREF);
  if (type != VT_DISPATCH && type != VT_UNKNOWN) {
    return DISP_E_TYPEMISMATCH;
  }
  // A byref whose pointer is null reads as a null interface.
  IUnknown* object = byRef ? (value.ppunkVal != nullptr ? *value.ppunkVal : nullptr) : value.punkVal;
  // A null interface converts to a null of the wanted type without a query.
  if (object == nullptr) {
    out.vt = wanted;
    out.punkVal = nullptr;
    return S_OK;
  }
  if (wanted == VT_UNKNOWN) {
    object->AddRef();
    out.vt = VT_UNKNOWN;
    out.punkVal = object;
    return S_OK;
  }
  void* dispatch = nullptr;
  // The interface QueryInterface hands out carries its own reference, so out owns one reference in
  // both branches.
  const HRESULT status = object->QueryInterface(IID_IDispatch, &dispatch);
  if (Failed(status)) {
    // Any failure of QueryInterface is reported as a type mismatch.
    return DISP_E_TYPEMISMATCH;
  }
  out.vt = VT_DISPATCH;
  out.pdispVal = static_cast<IDispatch*>(dispatch);
  return S_OK;
}

// The value converted to the type wanted, into an empty result. The texts
// that a conversion goes through are the only allocations on the way;
// running out of memory for one is a failure of the call like any other.
HRESULT ConvertedValue(const VARIANT& value, VARTYPE wanted, VARIANT& result) {
  try {
    // result stays empty whatever the source holds.
    if (wanted == VT_EMPTY) {
      return S_OK;
    }
    if (wanted == VT_DISPATCH || wanted == VT_UNKNOWN) {
      return ToInterfaceVariant(value, wanted, result);
    }
    if (wanted != VT_BSTR) {
      return ToNumberVariant(ScalarOf(value), wanted, result);
    }
    std::string text;
    const HRESULT status = ToText(ScalarOf(value), text);
    if (Failed(status)) {
      return status;
    }
    // The text is turned into a BSTR as UTF-8.
    result.bstrVal = BstrFromUtf8(text);
    if (result.bstrVal == nullptr) {
      return E_OUTOFMEMORY;
    }
    result.vt = VT_BSTR;
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

} // namespace

HRESULT VariantClear(VARIANT* value) {
  if (value == nullptr) {
    return E_INVALIDARG;
  }
  // A byref variant owns nothing, so only its type is reset.
  if ((value->vt & VT_BYREF) == 0) {
    if ((value->vt & VT_ARRAY) != 0) {
      // A locked array fails the clear and leaves the variant untouched.
      const HRESULT status = value->parray != nullptr ? SafeArrayDestroy(value->parray) : S_OK;
      if (Failed(status)) {
        return status;
      }
    } else if (value->vt == VT_BSTR) {
      SysFreeString(value->bstrVal);
    } else if ((value->vt == VT_DISPATCH || value->vt == VT_UNKNOWN) && value->punkVal != nullptr) {
      value->punkVal->Release();
    }
  }
  VariantInit(value);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* destination, const VARIANT* source) {
  if (destination == nullptr || source == nullptr) {
    return E_INVALIDARG;
  }
  // Without this early return, clearing the destination would free what is being copied.
  if (destination == source) {
    return S_OK;
  }
  // Starts as a shallow copy whose owned parts are then replaced by copies of their own; the
  // destination is cleared only after they all succeeded, so a failure leaves it as it was.
  VARIANT copy = *source;
  if ((source->vt & VT_BYREF) == 0) {
    if ((source->vt & VT_ARRAY) != 0) {
      if (source->parray != nullptr) {
        const HRESULT status = SafeArrayCopy(source->parray, &copy.parray);
        if (Failed(status)) {
          return status;
        }
      }
    } else if (source->vt == VT_BSTR) {
      if (source->bstrVal != nullptr) {
        copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
        if (copy.bstrVal == nullptr) {
          return E_OUTOFMEMORY;
        }
      }
    } else if ((source->vt == VT_DISPATCH || source->vt == VT_UNKNOWN) && source->punkVal != nullptr) {
      source->punkVal->AddRef();
    }
  }
  VariantClear(destination);
  *destination = copy;
  return S_OK;
}

const VARIANT* VariantDeref(const VARIANT* value) {
  // Follows each byref variant to the one it points at, stopping at a null pointer or any other
  // type.
  while (value != nullptr && value->vt == (VT_BYREF | VT_VARIANT) && value->pvarVal != nullptr) {
    value = value->pvarVal;
  }
  return value;
}

HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, VARTYPE wanted) {
  if (destination == nullptr || source == nullptr) {
    return E_INVALIDARG;
  }
  const VARIANT* value = VariantDeref(source);
  // When the type already matches, the value is deep-copied into a temporary first, so that
  // clearing the destination cannot free what is being copied.
  if (value->vt == wanted) {
    if (destination == value) {
      return S_OK;
    }
    VARIANT copy;
    VariantInit(&copy);
    const HRESULT status = VariantCopy(&copy, value);
    if (Succeeded(status)) {
      VariantClear(destination);
      *destination = copy;
    }
    return status;
  }

  VARIANT result;
  VariantInit(&result);
  // The value is converted into a fresh variant and read completely before the destination is
  // cleared, so destination may also be the source.
  const HRESULT status = ConvertedValue(*value, wanted, result);
  if (Failed(status)) {
    return status;
  }
  VariantClear(destination);
  *destination = result;
  return S_OK;
}

// Uses the 15 significant digits that VT_R8 values get.
std::string RealToText(double value) { return RealText(value, 15); }

VARIANT MakeI4(std::int32_t value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

VARIANT MakeI2(std::int16_t value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I2;
  v.iVal = value;
  return v;
}

VARIANT MakeR8(double value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_R8;
  v.dblVal = value;
  return v;
}

VARIANT MakeBool(bool value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BOOL;
  v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

VARIANT MakeText(std::string_view utf8) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = BstrFromUtf8(utf8);
  return v;
}

VARIANT MakeError(HRESULT code) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ERROR;
  v.scode = code;
  return v;
}

bool VariantToText(const VARIANT& value, std::string& text) {
  const VARIANT& held = *VariantDeref(&value);
  // A LONG, what most members answer, needs none of the general reduction.
  if (held.vt == VT_I4) {
    AssignIntegerText(held.lVal, text);
    return true;
  }
  // Every other type goes through the general reduction; false for a type with no text form.
  return VariantToTextByGeneralRule(held, text);
}

bool VariantToTextByGeneralRule(const VARIANT& value, std::string& text) {
  // On failure ToText leaves text untouched, so it keeps what it held before.
  return Succeeded(ToText(ScalarOf(*VariantDeref(&value)), text));
}

} // namespace ole
