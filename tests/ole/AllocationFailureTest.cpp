// The run time's C-style calls when memory runs out: each allocation that
// a call makes fails in turn, and the call must answer with its failure
// result, let no exception out and leave nothing allocated. This
// executable replaces the global allocation functions to fail them.
#include "platform/ole/ClassRegistry.h"
#include "platform/ole/ComObject.h"
#include "platform/ole/SafeArray.h"
#include "platform/ole/Variant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>

namespace {

// While armed: the number of allocations still to succeed before one
// fails, and the addresses of those that succeeded and are not freed yet.
struct AllocationWatch {
  bool armed = false;
  bool failureReached = false;
  int succeedingLeft = 0;
  std::array<void*, 256> outstanding{};
  std::size_t outstandingCount = 0;
};
AllocationWatch watch;

void* Allocate(std::size_t size) {
  if (watch.armed) {
    if (watch.succeedingLeft == 0) {
      watch.failureReached = true;
      throw std::bad_alloc();
    }
    --watch.succeedingLeft;
  }
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr) {
    throw std::bad_alloc();
  }
  if (watch.armed && watch.outstandingCount < watch.outstanding.size()) {
    watch.outstanding[watch.outstandingCount++] = memory;
  }
  return memory;
}

void Free(void* memory) {
  auto* const end = watch.outstanding.begin() + watch.outstandingCount;
  if (auto* const found = std::find(watch.outstanding.begin(), end, memory); found != end) {
    *found = *(end - 1);
    --watch.outstandingCount;
  }
  std::free(memory);
}

void* AllocateOrNull(std::size_t size) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* memory) noexcept { Free(memory); }
void operator delete[](void* memory) noexcept { Free(memory); }
void operator delete(void* memory, std::size_t) noexcept { Free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { Free(memory); }

namespace ole {
namespace {

// What one call did while allocation number `succeeding` failed.
struct Attempt {
  bool threw = false;
  bool failureReached = false;
  std::size_t leftAllocated = 0;
};

// Runs the call with the allocations after the first `succeeding` failing.
// The call cleans up after itself when it fails, so what it left allocated
// then is a leak; on success the caller frees the result.
Attempt RunFailingAfter(int succeeding, const std::function<void()>& call) {
  Attempt attempt;
  watch = AllocationWatch{};
  watch.succeedingLeft = succeeding;
  watch.armed = true;
  try {
    call();
  } catch (...) {
    attempt.threw = true;
  }
  watch.armed = false;
  attempt.failureReached = watch.failureReached;
  attempt.leftAllocated = watch.outstandingCount;
  return attempt;
}

// Fails each allocation of the call in turn, until the call needs no more
// than succeed. `failed` tells whether the call answered with its failure,
// `release` frees what a successful call made.
void ExpectEachFailureReported(const std::function<void()>& call, const std::function<bool()>& failed,
                               const std::function<void()>& release) {
  for (int succeeding = 0;; ++succeeding) {
    SCOPED_TRACE("allocations that succeed first: " + std::to_string(succeeding));
    const Attempt attempt = RunFailingAfter(succeeding, call);
    ASSERT_FALSE(attempt.threw) << "an exception left the call";
    if (!attempt.failureReached) {
      EXPECT_GT(succeeding, 0) << "the call allocates nothing, so nothing here fails";
      EXPECT_FALSE(failed()) << "every allocation succeeded";
      release();
      return;
    }
    EXPECT_TRUE(failed()) << "the call did not report the failure";
    EXPECT_EQ(attempt.leftAllocated, 0u) << "the failed call left memory allocated";
    release();
  }
}

TEST(AllocationFailureTest, SafeArrayCreateAndCopyFreeWhatTheyAllocatedAndAnswerNull) {
  const SAFEARRAYBOUND bounds[] = {{3, 1}, {2, 0}};
  SAFEARRAY* array = nullptr;
  ExpectEachFailureReported([&] { array = SafeArrayCreate(VT_BSTR, 2, bounds); }, [&] { return array == nullptr; },
                            [&] { SafeArrayDestroy(array); });

  SAFEARRAY* source = SafeArrayCreate(VT_I4, 2, bounds);
  ASSERT_NE(source, nullptr);
  SAFEARRAY* copy = nullptr;
  HRESULT status = S_OK;
  ExpectEachFailureReported([&] { status = SafeArrayCopy(source, &copy); },
                            [&] { return status == E_OUTOFMEMORY && copy == nullptr; },
                            [&] { SafeArrayDestroy(copy); });
  SafeArrayDestroy(source);
}

TEST(AllocationFailureTest, VariantChangeTypeAnswersOutOfMemoryAndKeepsTheDestination) {
  const struct {
    const char* what;
    VARIANT source;
    VARTYPE wanted;
  } conversions[] = {
      // Texts longer than a string keeps in place, so that they take memory.
      {"text to LONG", MakeText("                12345"), VT_I4},
      {"text to real", MakeText("-1.5e3                "), VT_R8},
      {"LONG to text", MakeI4(-2147483647), VT_BSTR},
      {"real to text", MakeR8(1.0 / 3), VT_BSTR},
  };
  for (const auto& [what, source, wanted] : conversions) {
    SCOPED_TRACE(what);
    VariantHolder held(source);
    VariantHolder destination(MakeI2(7));
    HRESULT status = S_OK;
    ExpectEachFailureReported(
        [&] { status = VariantChangeType(destination.get(), held.get(), wanted); },
        [&] { return status == E_OUTOFMEMORY && destination->vt == VT_I2 && destination->iVal == 7; },
        [&] {
          VariantClear(destination.get());
          *destination.get() = MakeI2(7);
        });
  }
}

class CountedObject : public ComObject<CountedObject, IUnknown> {};

TEST(AllocationFailureTest, CreateInstanceAnswersOutOfMemoryWhenTheComponentCannotBeMade) {
  ClassRegistry& registry = ClassRegistry::Instance();
  registry.RegisterFactory("Test.Counted", [](const IID&, void** object) {
    *object = static_cast<IUnknown*>(new CountedObject);
    return S_OK;
  });
  void* object = nullptr;
  HRESULT status = S_OK;
  ExpectEachFailureReported([&] { status = registry.CreateInstance("Test.Counted", IID_IUnknown, &object); },
                            [&] { return status == E_OUTOFMEMORY && object == nullptr; },
                            [&] {
                              if (object != nullptr) {
                                static_cast<IUnknown*>(object)->Release();
                              }
                            });
  registry.UnregisterFactory("Test.Counted");
}

} // namespace
} // namespace ole
