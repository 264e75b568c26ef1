/*
 * Tests the ComObject base through Tracked, which implements IDispatch and a test interface: one
 * reference count shared by all interfaces, deletion on the last release, and QueryInterface
 * answers for each listed interface, with IUnknown answered through the first. ComPtr's copy,
 * move, Adopt, As and Detach are checked against that count. Tracked counts its live instances in
 * an int the test owns, so the test sees exactly when deletion happens.
 */
#include "platform/ole/ComObject.h"
#include "platform/ole/ComPtr.h"
#include "platform/ole/EventSink.h"

#include <gtest/gtest.h>

namespace ole {
namespace {

inline constexpr IID IID_ISecond{0x1, 0x2, 0x3, {4, 5, 6, 7, 8, 9, 10, 11}};

class ISecond : public IUnknown {
public:
  static constexpr const IID& kIid = IID_ISecond;

  virtual int Value() = 0;

protected:
  // Protected and non-virtual: an ISecond pointer cannot be used to delete the object, which
  // leaves Release as the only way to end it.
  ~ISecond() = default;
};

class Tracked final : public ComObject<Tracked, IDispatch, ISecond> {
public:
  // The count rises in the constructor and falls in the destructor, so a value of 0 means every
  // Tracked made has been deleted.
  explicit Tracked(int& liveCount) : liveCount_(liveCount) { ++liveCount_; }
  ~Tracked() override { --liveCount_; }

  HRESULT GetIDsOfNames(const IID&, const OLECHAR* const*, std::uint32_t, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, const IID&, LCID, std::uint16_t, DISPPARAMS*, VARIANT*, EXCEPINFO*, std::uint32_t*) override {
    return E_NOTIMPL;
  }
  int Value() override { return 7; }

private:
  int& liveCount_;
};

TEST(ComObject, LivesAsLongAsItHasReferences) {
  int live = 0;
  {
    // Adopt takes over the reference that construction gives without adding one: 1 from new, plus
    // 1 for the copy and 1 for As, makes the 3 checked below.
    auto object = ComPtr<IDispatch>::Adopt(new Tracked(live));
    EXPECT_EQ(live, 1);
    ComPtr<IDispatch> copy = object;
    ComPtr<ISecond> second;
    ASSERT_EQ(object.As(IID_ISecond, second), S_OK);
    EXPECT_EQ(second->Value(), 7);
    EXPECT_EQ(static_cast<Tracked*>(object.get())->ReferenceCount(), 3u)
        << "every interface of the object shares one count";

    ComPtr<IDispatch> moved = std::move(copy);
    EXPECT_FALSE(copy);
    EXPECT_EQ(static_cast<Tracked*>(object.get())->ReferenceCount(), 3u) << "a move takes no reference";

    ComPtr<IUnknown> missing;
    EXPECT_EQ(object.As(IID_NULL, missing), E_NOINTERFACE);
    EXPECT_FALSE(missing);
  }
  EXPECT_EQ(live, 0) << "the last release deletes the object";

  IDispatch* raw = new Tracked(live);
  // Unlike Adopt, this constructor adds a reference, so the count is 2; Detach hands back the
  // pointer without releasing, the Release brings it to 1, and the raw Release below deletes the
  // object.
  ComPtr<IDispatch> taken(raw);
  EXPECT_EQ(taken.Detach()->Release(), 1u) << "the constructor took a reference of its own";
  raw->Release();
  EXPECT_EQ(live, 0);
}

// IID_IUnknown must answer the IDispatch pointer, the first interface listed, so that identity
// checks compare one address.
TEST(ComObject, AnswersEveryInterfaceItOffersAndIUnknownWithTheFirst) {
  int live = 0;
  auto object = ComPtr<IDispatch>::Adopt(new Tracked(live));
  Tracked& tracked = *static_cast<Tracked*>(object.get());
  const struct {
    const IID& iid;
    void* expected;
    HRESULT status;
  } cases[] = {
      {IID_IUnknown, static_cast<IDispatch*>(&tracked), S_OK},
      {IID_IDispatch, static_cast<IDispatch*>(&tracked), S_OK},
      {IID_ISecond, static_cast<ISecond*>(&tracked), S_OK},
      {IID_IEventSink, nullptr, E_NOINTERFACE},
      {IID_NULL, nullptr, E_NOINTERFACE},
  };
  for (const auto& each : cases) {
    // Each answer starts at a non-null address so that a failing query is seen to write null into
    // it.
    void* answer = &live;
    EXPECT_EQ(object->QueryInterface(each.iid, &answer), each.status);
    EXPECT_EQ(answer, each.expected);
    if (answer != nullptr) {
      static_cast<IUnknown*>(answer)->Release();
    }
  }
  // Each successful answer was released in the loop, so only the reference held by object is left.
  EXPECT_EQ(tracked.ReferenceCount(), 1u) << "only an answer takes a reference";
  EXPECT_EQ(object->QueryInterface(IID_IDispatch, nullptr), E_POINTER);
}

} // namespace
} // namespace ole
