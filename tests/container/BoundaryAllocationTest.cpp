// The boundary's short paths, a property set and a get with or without an
// argument, must not touch the heap: every property write of the program
// crosses them. This executable counts every allocation made through the
// global allocation functions.
#include "platform/container/ContainerWindow.h"
#include "platform/container/OleContainer.h"
#include "platform/ole/NumberText.h"
#include "tests/support/controls/ScopedControlFactory.h"
#include "tests/support/controls/StoredValueControl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Counting is on only inside an AllocationCount scope, so the allocations made while setting up go
// uncounted; both values are atomic, so allocations from any thread can update them.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) {
    allocations.fetch_add(1, std::memory_order_relaxed);
  }
  // malloc of zero bytes may return null, so a size of 0 asks for 1, and new still returns a
  // distinct non-null pointer.
  if (void* memory = std::malloc(size == 0 ? 1 : size)) {
    return memory;
  }
  throw std::bad_alloc();
}
} // namespace

// Replacing the global operators sends every plain and array new in this executable through
// Allocate, and the matching deletes free what malloc gave.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

using container::SetValue;

// Resets the count and starts counting on construction, and stops on destruction; a nested scope
// would stop the counting when it ended.
class AllocationCount {
public:
  AllocationCount() {
    allocations = 0;
    counting = true;
  }
  ~AllocationCount() { counting = false; }
  long Made() const { return allocations.load(); }
};

// The slot is created and its second setting made before counting starts, so only one set, one
// plain get and one get with an argument are counted. The stored fill colour comes back unchanged,
// and the argument 120 reads back as 240.
TEST(BoundaryAllocation, ShortSetsAndGetsMakeNoHeapAllocation) {
  const auto control = testsupport::StoredValueControl::Create();
  testsupport::ScopedControlFactory factory("Test.StoredValue", ole::ComPtr<ole::IUnknown>(control.get()));
  container::ContainerWindow window;
  window.AddSlot(3);
  container::SetMember(&window, 3, "31942", SetValue::Text("Test.StoredValue"));
  container::SetMember(&window, 3, "31954", SetValue::Text("1"));

  std::int32_t fillColor = 0;
  std::int32_t logicX = 0;
  long made = 0;
  {
    const AllocationCount count;
    container::SetMember(&window, 3, "FillColor", SetValue::Long(0x00FF8000));
    fillColor = ole::NumberText::ReadLong(container::GetMember(&window, 3, "FillColor"));
    logicX = ole::NumberText::ReadLong(container::GetMember(&window, 3, "ClientToLogicX(120)"));
    made = count.Made();
  }
  EXPECT_EQ(made, 0);
  EXPECT_EQ(fillColor, 0x00FF8000);
  EXPECT_EQ(logicX, 240);
}

// Shows that the counter works: a std::string built from the long name and the 64-character copy
// both need the heap, so at least one allocation must be counted.
TEST(BoundaryAllocation, TheCounterSeesAllocations) {
  long made = 0;
  {
    const AllocationCount count;
    const auto longText = container::GetMember(nullptr, 3, "a name long enough to leave the small-string buffer");
    std::string copy(64, 'x');
    made = count.Made();
  }
  EXPECT_GE(made, 1);
}

} // namespace
