/*
 * Wraps a RecordingControl so a test can see array arguments. Each Invoke first copies every
 * argument whose type has the VT_ARRAY bit into arrays, then hands the call unchanged to the
 * recorder, which logs and answers it. GetIDsOfNames goes straight to the recorder. The copies are
 * taken during the call because the caller owns the array and frees it once Invoke returns.
 */
#pragma once

#include "platform/ole/ComObject.h"
#include "platform/ole/ComPtr.h"
#include "platform/ole/SafeArray.h"
#include "platform/ole/Variant.h"
#include "tests/support/controls/RecordingControl.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace testsupport {

// An array argument as the control received it, copied during the call
// (its owner destroys it right after).
struct ReceivedArray {
  ole::VARTYPE type = ole::VT_EMPTY;
  bool null = true;
  std::uint32_t dimensions = 0;
  std::int32_t lowerBound = 0;
  std::int32_t upperBound = 0;
  std::vector<std::int32_t> values;
};

// Passes every call on to a recording control and keeps a copy of each
// array argument, which the recorder itself cannot show.
class ArrayCapturingControl final : public ole::ComObject<ArrayCapturingControl, ole::IDispatch> {
public:
  static ole::ComPtr<ArrayCapturingControl> Create(ole::ComPtr<RecordingControl> recorder) {
    return ole::ComPtr<ArrayCapturingControl>::Adopt(new ArrayCapturingControl(std::move(recorder)));
  }

  // One entry per array argument, appended in the order the argument block holds them, which is
  // last argument first; nothing in this class clears it.
  std::vector<ReceivedArray> arrays;

  ole::HRESULT GetIDsOfNames(const ole::IID& iid, const ole::OLECHAR* const* names, std::uint32_t nameCount,
                             ole::LCID locale, ole::DISPID* ids) override {
    return recorder_->GetIDsOfNames(iid, names, nameCount, locale, ids);
  }
  ole::HRESULT Invoke(ole::DISPID member, const ole::IID& iid, ole::LCID locale, std::uint16_t flags,
                      ole::DISPPARAMS* params, ole::VARIANT* result, ole::EXCEPINFO* exception,
                      std::uint32_t* argumentError) override {
    for (std::uint32_t i = 0; i < params->cArgs; ++i) {
      if ((params->rgvarg[i].vt & ole::VT_ARRAY) != 0) {
        arrays.push_back(Copy(params->rgvarg[i]));
      }
    }
    return recorder_->Invoke(member, iid, locale, flags, params, result, exception, argumentError);
  }

private:
  friend class ole::ComObject<ArrayCapturingControl, ole::IDispatch>;
  explicit ArrayCapturingControl(ole::ComPtr<RecordingControl> recorder) : recorder_(std::move(recorder)) {}
  ~ArrayCapturingControl() override = default;

  // Reads only dimension 1: its bounds, then every element from lower to upper, each fetched as a
  // 32-bit integer. Bounds 0 and 2 give three values, and an upper bound below the lower one
  // leaves values empty. A null SAFEARRAY keeps null set and all counts at zero.
  static ReceivedArray Copy(const ole::VARIANT& argument) {
    ReceivedArray copy;
    copy.type = argument.vt;
    ole::SAFEARRAY* array = argument.parray;
    if (array == nullptr) {
      return copy;
    }
    copy.null = false;
    copy.dimensions = ole::SafeArrayGetDim(array);
    ole::SafeArrayGetLBound(array, 1, &copy.lowerBound);
    ole::SafeArrayGetUBound(array, 1, &copy.upperBound);
    for (std::int32_t index = copy.lowerBound; index <= copy.upperBound; ++index) {
      std::int32_t value = 0;
      ole::SafeArrayGetElement(array, &index, &value);
      copy.values.push_back(value);
    }
    return copy;
  }

  ole::ComPtr<RecordingControl> recorder_;
};

} // namespace testsupport
