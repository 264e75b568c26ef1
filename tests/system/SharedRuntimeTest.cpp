// The program and a component it loads share one automation runtime and
// one system layer: what one of them registers, initialises or hands out,
// the other sees.
#include "RuntimeProbe.h"

#include "platform/ole/ClassRegistry.h"
#include "platform/ole/ComObject.h"
#include "platform/ole/ComPtr.h"
#include "platform/ole/ComRuntime.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace systest {
namespace {

// An object with only IUnknown. Its pointer is the identity that the component's result is
// compared against.
class Answer final : public ole::ComObject<Answer, ole::IUnknown> {};

TEST(SharedRuntimeTest, TheComponentCreatesThroughTheProgramsClassRegistry) {
  const RuntimeProbe* probe = RuntimeProbe::Loaded();
  ASSERT_NE(probe, nullptr);
  const auto answer = ole::ComPtr<Answer>::Adopt(new Answer);
  // The factory hands out the single object made here, so the component's result can be compared
  // by pointer. The lambda captures answer by reference, so the factory is unregistered before
  // answer goes out of scope.
  ole::ClassRegistry::Instance().RegisterFactory(
      "Test.SharedAnswer.1", [&](const ole::IID& iid, void** object) { return answer->QueryInterface(iid, object); });

  const auto created = ole::ComPtr<ole::IUnknown>::Adopt(probe->create("Test.SharedAnswer.1"));
  EXPECT_EQ(created.get(), static_cast<ole::IUnknown*>(answer.get()));

  ole::ClassRegistry::Instance().UnregisterFactory("Test.SharedAnswer.1");
  // After unregistering, the component's lookup of the same name finds nothing and returns null.
  EXPECT_EQ(probe->create("Test.SharedAnswer.1"), nullptr) << "unregistered here, gone there";
}

TEST(SharedRuntimeTest, TheComponentSeesTheProgramsInitialisationOfTheObjectRuntime) {
  const RuntimeProbe* probe = RuntimeProbe::Loaded();
  ASSERT_NE(probe, nullptr);
  const int before = ole::CoInitializeCount();
  // One CoInitialize here raises the count that the component reads by exactly one, and the
  // matching CoUninitialize brings it back.
  ole::CoInitialize(nullptr);
  EXPECT_EQ(probe->initializeCount(), before + 1);
  ole::CoUninitialize();
  EXPECT_EQ(probe->initializeCount(), before);
}

TEST(SharedRuntimeTest, TheComponentFindsTheWindowsOfTheProgramsHandles) {
  const RuntimeProbe* probe = RuntimeProbe::Loaded();
  ASSERT_NE(probe, nullptr);
  QWidget widget;
  // The handle is registered only in the program, yet the component resolves it to the same
  // widget.
  const sys::WindowHandle handle = sys::RegisterWindowHandle(&widget);
  EXPECT_EQ(probe->widgetFromHandle(handle), &widget);
  sys::UnregisterWindowHandle(handle);
  // Unregistering here also removes the handle for the component, which then gets null.
  EXPECT_EQ(probe->widgetFromHandle(handle), nullptr);
}

} // namespace
} // namespace systest
