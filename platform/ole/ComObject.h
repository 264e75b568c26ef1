#pragma once

#include "platform/ole/Dispatch.h"

#include <atomic>
#include <cstdint>

namespace ole {

// Reference counting and QueryInterface shared by our objects: derive from
// it with the interfaces the object offers. QueryInterface answers each of
// them by its kIid, and IUnknown with the first. A new object starts with
// one reference, which belongs to whoever created it (ComPtr::Adopt takes
// it over).
template <typename Derived, typename First, typename... Others>
class ComObject : public First, public Others... {
public:
  HRESULT QueryInterface(const IID& iid, void** object) override {
    if (object == nullptr) {
      return E_POINTER;
    }
    *object = iid == IID_IUnknown ? static_cast<First*>(this) : Offered<First, Others...>(iid);
    if (*object == nullptr) {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }

  std::uint32_t AddRef() override { return references_.fetch_add(1, std::memory_order_relaxed) + 1; }

  std::uint32_t Release() override {
    const std::uint32_t left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
      delete static_cast<Derived*>(this);
    }
    return left;
  }

  std::uint32_t ReferenceCount() const { return references_.load(std::memory_order_relaxed); }

protected:
  ComObject() = default;
  virtual ~ComObject() = default;

private:
  template <typename Interface, typename... Rest>
  void* Offered(const IID& iid) {
    if (iid == Interface::kIid) {
      return static_cast<Interface*>(this);
    }
    if constexpr (sizeof...(Rest) > 0) {
      return Offered<Rest...>(iid);
    } else {
      return nullptr;
    }
  }

  std::atomic<std::uint32_t> references_{1};
};

} // namespace ole
