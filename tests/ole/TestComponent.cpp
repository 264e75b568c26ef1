// A component library with one object, "Test.Answer.1", whose member
// "Answer" reads 42: what the class registry loads in its tests.
#include "platform/ole/ClassRegistry.h"
#include "platform/ole/ComObject.h"
#include "platform/ole/Variant.h"

#include <cstring>
#include <string_view>

namespace {

// Its one member, "Answer", has DISPID 1 and reads as the long 42, whatever flags or arguments
// come with the call.
class Answer final : public ole::ComObject<Answer, ole::IDispatch> {
public:
  ole::HRESULT GetIDsOfNames(const ole::IID&, const ole::OLECHAR* const* names, std::uint32_t count, ole::LCID,
                             ole::DISPID* ids) override {
    // Only a lookup of a single name that matches "Answer" exactly, letter case included,
    // succeeds; any other request marks the first id as unknown.
    if (count == 1 && std::u16string_view(names[0]) == u"Answer") {
      ids[0] = 1;
      return ole::S_OK;
    }
    ids[0] = ole::DISPID_UNKNOWN;
    return ole::DISP_E_UNKNOWNNAME;
  }

  ole::HRESULT Invoke(ole::DISPID member, const ole::IID&, ole::LCID, std::uint16_t, ole::DISPPARAMS*,
                      ole::VARIANT* result, ole::EXCEPINFO*, std::uint32_t*) override {
    if (member != 1) {
      return ole::DISP_E_MEMBERNOTFOUND;
    }
    if (result != nullptr) {
      *result = ole::MakeI4(42);
    }
    return ole::S_OK;
  }
};

} // namespace

// Exported by name with C linkage and default visibility, so it can be found in the loaded library
// at run time; any other ProgID gets a null object and REGDB_E_CLASSNOTREG.
extern "C" __attribute__((visibility("default"))) ole::HRESULT OleComponentCreate(const char* progId,
                                                                                  const ole::IID* iid, void** object) {
  if (std::strcmp(progId, "Test.Answer.1") != 0) {
    *object = nullptr;
    return ole::REGDB_E_CLASSNOTREG;
  }
  auto* answer = new Answer;
  // The new object starts with one reference; a successful QueryInterface adds the caller's, and
  // the Release then drops the creator's, so the caller holds the only one, while on failure that
  // Release deletes the object.
  const ole::HRESULT status = answer->QueryInterface(*iid, object);
  answer->Release();
  return status;
}
