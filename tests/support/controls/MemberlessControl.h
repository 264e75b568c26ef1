#pragma once

#include "platform/ole/ComObject.h"

namespace testsupport {

// A control with no members: it offers IUnknown and IDispatch and knows no
// name. Tests that watch only how a control is held, looked up and let go
// derive from it.
template <typename Derived>
class MemberlessControl : public ole::ComObject<Derived, ole::IDispatch> {
public:
  ole::HRESULT GetIDsOfNames(const ole::IID&, const ole::OLECHAR* const*, std::uint32_t, ole::LCID,
                             ole::DISPID*) override {
    return ole::DISP_E_UNKNOWNNAME;
  }
  ole::HRESULT Invoke(ole::DISPID, const ole::IID&, ole::LCID, std::uint16_t, ole::DISPPARAMS*, ole::VARIANT*,
                      ole::EXCEPINFO*, std::uint32_t*) override {
    return ole::DISP_E_MEMBERNOTFOUND;
  }
};

} // namespace testsupport
