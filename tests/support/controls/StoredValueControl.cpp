/*
 * A fixed two-member dispatch target. GetIDsOfNames matches a single name against two literal
 * names, and Invoke switches on the resulting identifier to store or read fillColor_ or to double
 * an I4 argument. Nothing is kept per call.
 */
#include "tests/support/controls/StoredValueControl.h"

#include "platform/ole/Variant.h"

#include <string_view>

namespace testsupport {

namespace {

// Accepts only a 32-bit integer, passed by value or by reference. There is no conversion, so an I2
// or R8 argument is refused.
bool LongArgument(const ole::VARIANT& argument, std::int32_t& value) {
  const ole::VARIANT& deref = *ole::VariantDeref(&argument);
  if (deref.vt == ole::VT_I4) {
    value = deref.lVal;
    return true;
  }
  if (deref.vt == (ole::VT_BYREF | ole::VT_I4) && deref.plVal != nullptr) {
    value = *deref.plVal;
    return true;
  }
  return false;
}

// Whether a terminated name is the known one. It is read in one pass and
// no further than its first difference, without counting it first.
bool IsName(const ole::OLECHAR* name, std::u16string_view known) {
  for (const char16_t c : known) {
    if (*name != c) {
      return false;
    }
    ++name;
  }
  // After every known character matches, the name must end too, so FillColorX fails here on the X.
  return *name == u'\0';
}

} // namespace

ole::ComPtr<StoredValueControl> StoredValueControl::Create() {
  return ole::ComPtr<StoredValueControl>::Adopt(new StoredValueControl);
}

ole::HRESULT StoredValueControl::GetIDsOfNames(const ole::IID&, const ole::OLECHAR* const* names,
                                               std::uint32_t nameCount, ole::LCID, ole::DISPID* ids) {
  // Only a lookup of one single name is answered, so the names of named arguments are never
  // resolved.
  if (nameCount != 1) {
    return ole::DISP_E_UNKNOWNNAME;
  }
  // Known lengths, counted when the control is built.
  constexpr std::u16string_view kFillColorName = u"FillColor";
  constexpr std::u16string_view kClientToLogicXName = u"ClientToLogicX";
  const ole::OLECHAR* name = names[0];
  ids[0] = IsName(name, kFillColorName)        ? kFillColor
           : IsName(name, kClientToLogicXName) ? kClientToLogicX
                                               : ole::DISPID_UNKNOWN;
  return ids[0] == ole::DISPID_UNKNOWN ? ole::DISP_E_UNKNOWNNAME : ole::S_OK;
}

ole::HRESULT StoredValueControl::Invoke(ole::DISPID member, const ole::IID&, ole::LCID, std::uint16_t flags,
                                        ole::DISPPARAMS* params, ole::VARIANT* result, ole::EXCEPINFO*,
                                        std::uint32_t* argumentError) {
  std::int32_t argument = 0;
  switch (member) {
  case kFillColor:
    // A put takes exactly one I4 argument, and named arguments are not checked. Any other kind
    // reads the stored value.
    if ((flags & ole::DISPATCH_PROPERTYPUT) != 0) {
      if (params->cArgs != 1 || !LongArgument(params->rgvarg[0], argument)) {
        return ole::DISP_E_TYPEMISMATCH;
      }
      fillColor_ = argument;
      return ole::S_OK;
    }
    if (result != nullptr) {
      result->vt = ole::VT_I4;
      result->lVal = fillColor_;
    }
    return ole::S_OK;
  case kClientToLogicX:
    if (params->cArgs != 1 || !LongArgument(params->rgvarg[0], argument)) {
      // Index 0 names the only argument.
      if (argumentError != nullptr) {
        *argumentError = 0;
      }
      return ole::DISP_E_TYPEMISMATCH;
    }
    if (result != nullptr) {
      result->vt = ole::VT_I4;
      // The doubling is done in unsigned arithmetic so a large argument wraps instead of
      // overflowing a signed int; 120 gives 240.
      result->lVal = static_cast<std::int32_t>(static_cast<std::uint32_t>(argument) * 2u);
    }
    return ole::S_OK;
  default:
    return ole::DISP_E_MEMBERNOTFOUND;
  }
}

} // namespace testsupport
