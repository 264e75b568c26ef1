/*
 * Implements the automation array calls over SAFEARRAY. Every element lives in one flat byte
 * buffer of count times element size, and an element's place is found from its indices with the
 * first dimension varying fastest. Strings, interfaces and variants own what they hold, so the
 * helpers release them when the array is destroyed or an element is overwritten, and copy them
 * deeply when an element or the whole array is copied. A lock count is raised by
 * SafeArrayAccessData and SafeArrayLock and lowered by their counterparts, and while it is above
 * zero SafeArrayDestroy refuses to free the data.
 */
#include "platform/ole/SafeArray.h"

#include "platform/ole/Dispatch.h"

#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace ole {

namespace {

// Bytes per element for each supported type; 0 marks a type SafeArrayCreate refuses, and this
// switch is where its list of types is kept.
std::uint32_t ElementSizeOf(VARTYPE vt) {
  switch (vt) {
  case VT_UI1:
    return 1;
  case VT_I2:
  case VT_UI2:
  case VT_BOOL:
    return 2;
  case VT_I4:
  case VT_UI4:
  case VT_R4:
  case VT_ERROR:
    return 4;
  case VT_R8:
    return 8;
  case VT_BSTR:
    return sizeof(BSTR);
  case VT_DISPATCH:
  case VT_UNKNOWN:
    return sizeof(IUnknown*);
  case VT_VARIANT:
    return sizeof(VARIANT);
  default:
    return 0;
  }
}

// Product of the element counts of all dimensions; one dimension of zero elements makes the whole
// count zero, so the release and copy loops run no times.
std::size_t ElementCount(const SAFEARRAY& array) {
  std::size_t count = 1;
  for (const auto& bound : array.bounds) {
    count *= bound.cElements;
  }
  return count;
}

// offset counts elements, not bytes, and is scaled by cbElements here.
std::byte* ElementAt(SAFEARRAY& array, std::size_t offset) { return array.data.get() + offset * array.cbElements; }

// Only these types need more than a byte copy when copied, or any work when released.
bool OwnsContents(VARTYPE vt) { return vt == VT_BSTR || vt == VT_DISPATCH || vt == VT_UNKNOWN || vt == VT_VARIANT; }

// Gives back what one element owns: a string, an interface reference, a variant.
void ReleaseElement(VARTYPE vt, std::byte* element) {
  switch (vt) {
  case VT_BSTR:
    SysFreeString(*reinterpret_cast<BSTR*>(element));
    break;
  case VT_DISPATCH:
  case VT_UNKNOWN:
    if (auto* object = *reinterpret_cast<IUnknown**>(element)) {
      object->Release();
    }
    break;
  case VT_VARIANT:
    VariantClear(reinterpret_cast<VARIANT*>(element));
    break;
  default:
    break;
  }
}

// Plain numeric arrays return at once; their buffer is freed with the array itself.
void ReleaseElements(SAFEARRAY& array) {
  if (!OwnsContents(array.vt)) {
    return;
  }
  const std::size_t count = ElementCount(array);
  for (std::size_t i = 0; i < count; ++i) {
    ReleaseElement(array.vt, ElementAt(array, i));
  }
}

// Copies one element from source to destination so that the copy owns its
// contents. destination holds no value yet.
HRESULT CopyElement(VARTYPE vt, const void* source, void* destination, std::uint32_t size) {
  // A null string stays null and is not an error; only a failed copy of a non-null string reports
  // E_OUTOFMEMORY.
  switch (vt) {
  case VT_BSTR: {
    const BSTR text = *static_cast<const BSTR*>(source);
    BSTR copy = text == nullptr ? nullptr : SysAllocStringLen(text, SysStringLen(text));
    if (text != nullptr && copy == nullptr) {
      return E_OUTOFMEMORY;
    }
    *static_cast<BSTR*>(destination) = copy;
    return S_OK;
  }
  case VT_DISPATCH:
  case VT_UNKNOWN: {
    IUnknown* object = *static_cast<IUnknown* const*>(source);
    if (object != nullptr) {
      object->AddRef();
    }
    *static_cast<IUnknown**>(destination) = object;
    return S_OK;
  }
  case VT_VARIANT:
    // VariantCopy clears its destination first, so the raw bytes there must become a valid empty
    // variant before the call.
    VariantInit(static_cast<VARIANT*>(destination));
    return VariantCopy(static_cast<VARIANT*>(destination), static_cast<const VARIANT*>(source));
  default:
    // Numeric types are copied as size raw bytes.
    std::memcpy(destination, source, size);
    return S_OK;
  }
}

// The element offset of indices, or DISP_E_BADINDEX.
HRESULT OffsetOf(const SAFEARRAY& array, const std::int32_t* indices, std::size_t& offset) {
  // Example: bounds of 3 elements from 1 and 4 elements from 0, indices {2, 3}: positions 1 and 3
  // give offset 1 + 3 × 3 = 10.
  offset = 0;
  std::size_t stride = 1;
  for (std::size_t d = 0; d < array.bounds.size(); ++d) {
    const auto& bound = array.bounds[d];
    // Taken in 64 bits so that index minus lower bound cannot overflow for extreme values.
    const std::int64_t position = std::int64_t{indices[d]} - bound.lLbound;
    if (position < 0 || position >= std::int64_t{bound.cElements}) {
      return DISP_E_BADINDEX;
    }
    offset += static_cast<std::size_t>(position) * stride;
    stride *= bound.cElements;
  }
  return S_OK;
}

} // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, std::uint32_t dimensionCount, const SAFEARRAYBOUND* bounds) {
  const std::uint32_t elementSize = ElementSizeOf(vt);
  if (elementSize == 0 || dimensionCount == 0 || bounds == nullptr) {
    return nullptr;
  }
  // The count is checked against the limit divided by the next dimension before multiplying, so
  // the product never wraps; a zero dimension skips the check and leaves the count 0. With VT_R8,
  // a count of 2^30 exceeds 2^32 / 8 and gives null.
  constexpr std::size_t kLargestArray = std::size_t{1} << 32;
  std::size_t count = 1;
  for (std::uint32_t d = 0; d < dimensionCount; ++d) {
    if (bounds[d].cElements != 0 && count > kLargestArray / bounds[d].cElements) {
      return nullptr;
    }
    count *= bounds[d].cElements;
  }
  if (count > kLargestArray / elementSize) {
    return nullptr;
  }
  // Whatever cannot be allocated ends in null: no exception leaves a call
  // of the run time, and nothing allocated before stays behind.
  try {
    auto array = std::make_unique<SAFEARRAY>();
    array->vt = vt;
    array->cbElements = elementSize;
    array->bounds.assign(bounds, bounds + dimensionCount);
    // make_unique for an array value-initializes it, which gives the zeroed elements: null
    // strings, null interfaces and empty variants.
    array->data = std::make_unique<std::byte[]>(count * elementSize);
    // Ownership passes to the caller, who frees it with SafeArrayDestroy.
    return array.release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
  if (array == nullptr) {
    return S_OK;
  }
  // A locked array is left as it is, since its data may still be handed out.
  if (array->cLocks > 0) {
    return DISP_E_ARRAYISLOCKED;
  }
  ReleaseElements(*array);
  delete array;
  return S_OK;
}

HRESULT SafeArrayCopy(const SAFEARRAY* source, SAFEARRAY** copy) {
  if (source == nullptr || copy == nullptr) {
    return E_INVALIDARG;
  }
  *copy = nullptr;
  SAFEARRAY* result =
      SafeArrayCreate(source->vt, static_cast<std::uint32_t>(source->bounds.size()), source->bounds.data());
  if (result == nullptr) {
    return E_OUTOFMEMORY;
  }
  const std::size_t count = ElementCount(*source);
  // const_cast only lets ElementAt serve both arrays; the source elements are only read.
  auto& from = const_cast<SAFEARRAY&>(*source);
  for (std::size_t i = 0; i < count; ++i) {
    const HRESULT status = CopyElement(source->vt, ElementAt(from, i), ElementAt(*result, i), source->cbElements);
    if (Failed(status)) {
      // Elements already copied are released together with the partial result.
      SafeArrayDestroy(result);
      return status;
    }
  }
  *copy = result;
  return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* array) {
  if (array == nullptr) {
    return E_INVALIDARG;
  }
  // The count stops at its maximum rather than wrapping to zero, which would let a locked array be
  // destroyed.
  if (array->cLocks == std::numeric_limits<std::uint32_t>::max()) {
    return E_UNEXPECTED;
  }
  ++array->cLocks;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* array) {
  if (array == nullptr) {
    return E_INVALIDARG;
  }
  if (array->cLocks == 0) {
    // Unlocking more often than locking is refused, so the count never wraps below zero.
    return E_UNEXPECTED;
  }
  --array->cLocks;
  return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
  if (data == nullptr) {
    return E_INVALIDARG;
  }
  const HRESULT status = SafeArrayLock(array);
  *data = Succeeded(status) ? array->data.get() : nullptr;
  return status;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) { return SafeArrayUnlock(array); }

HRESULT SafeArrayPtrOfIndex(SAFEARRAY* array, const std::int32_t* indices, void** element) {
  if (array == nullptr || indices == nullptr || element == nullptr) {
    return E_INVALIDARG;
  }
  std::size_t offset = 0;
  const HRESULT status = OffsetOf(*array, indices, offset);
  *element = Succeeded(status) ? ElementAt(*array, offset) : nullptr;
  return status;
}

HRESULT SafeArrayGetElement(SAFEARRAY* array, const std::int32_t* indices, void* value) {
  void* element = nullptr;
  if (value == nullptr) {
    return E_INVALIDARG;
  }
  const HRESULT status = SafeArrayPtrOfIndex(array, indices, &element);
  if (Failed(status)) {
    return status;
  }
  // value must hold no value yet; it receives its own copy, never the array's contents.
  return CopyElement(array->vt, element, value, array->cbElements);
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, const std::int32_t* indices, const void* value) {
  void* element = nullptr;
  if (value == nullptr) {
    return E_INVALIDARG;
  }
  HRESULT status = SafeArrayPtrOfIndex(array, indices, &element);
  if (Failed(status)) {
    return status;
  }
  // The largest element type is a VARIANT, so this buffer holds a copy of any element type.
  alignas(VARIANT) std::byte copy[sizeof(VARIANT)];
  // Copying before releasing means a failed copy leaves the array's element unchanged.
  status = CopyElement(array->vt, value, copy, array->cbElements);
  if (Failed(status)) {
    return status;
  }
  ReleaseElement(array->vt, static_cast<std::byte*>(element));
  std::memcpy(element, copy, array->cbElements);
  return S_OK;
}

std::uint32_t SafeArrayGetDim(const SAFEARRAY* array) {
  return array == nullptr ? 0 : static_cast<std::uint32_t>(array->bounds.size());
}

std::uint32_t SafeArrayGetElemsize(const SAFEARRAY* array) { return array == nullptr ? 0 : array->cbElements; }

HRESULT SafeArrayGetVartype(const SAFEARRAY* array, VARTYPE* vt) {
  if (array == nullptr || vt == nullptr) {
    return E_INVALIDARG;
  }
  *vt = array->vt;
  return S_OK;
}

HRESULT SafeArrayGetLBound(const SAFEARRAY* array, std::uint32_t dimension, std::int32_t* lowerBound) {
  if (array == nullptr || lowerBound == nullptr) {
    return E_INVALIDARG;
  }
  if (dimension < 1 || dimension > array->bounds.size()) {
    return DISP_E_BADINDEX;
  }
  *lowerBound = array->bounds[dimension - 1].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(const SAFEARRAY* array, std::uint32_t dimension, std::int32_t* upperBound) {
  std::int32_t lowerBound = 0;
  const HRESULT status = SafeArrayGetLBound(array, dimension, &lowerBound);
  if (Failed(status)) {
    return status;
  }
  *upperBound = static_cast<std::int32_t>(std::int64_t{lowerBound} + array->bounds[dimension - 1].cElements - 1);
  return S_OK;
}

} // namespace ole
