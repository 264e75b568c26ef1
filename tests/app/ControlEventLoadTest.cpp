/*
 * Drives the real main window with a hundred thousand hot-spot events from a fake drawing control,
 * each followed by a mouse move, and checks that every hot spot is handled exactly once and in
 * firing order. The fake is installed through a scoped control factory under the drawing control's
 * ProgID, so the window's drawing slot receives it. The session runs the firing loop, waits for
 * the event message queue to drain, and then checks what the program wrote back into the fake.
 * Each handled hot spot should write one caption text and one hover flag, and a mouse move should
 * write neither.
 */
#include "MainWindowTestSupport.h"

#include "automation/EventMessageQueue.h"
#include "platform/ole/ComObject.h"
#include "platform/ole/EventSink.h"
#include "platform/ole/Variant.h"
#include "tests/support/WindowTestSupport.h"
#include "tests/support/controls/ScopedControlFactory.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace apptest {
namespace {

// Stands in for the drawing control under its ProgID: it accepts every
// member, remembers the texts and hover flags the main window writes, and
// answers the object tag the test gives it.
class PaletteStandIn final : public ole::ComObject<PaletteStandIn, ole::IDispatch, ole::IEventSource> {
public:
  ole::HRESULT GetIDsOfNames(const ole::IID&, const ole::OLECHAR* const* names, std::uint32_t, ole::LCID,
                             ole::DISPID* ids) override {
    // Identifiers are handed out in order of first request, starting at 1, and asking again for a
    // name returns its first identifier. Only names[0] is answered, so named arguments get no
    // identifiers.
    const auto [entry, added] = ids_.try_emplace(std::u16string(names[0]), static_cast<ole::DISPID>(ids_.size() + 1));
    ids[0] = entry->second;
    return ole::S_OK;
  }

  ole::HRESULT Invoke(ole::DISPID member, const ole::IID&, ole::LCID, std::uint16_t flags, ole::DISPPARAMS* params,
                      ole::VARIANT* result, ole::EXCEPINFO*, std::uint32_t*) override {
    // Only property writes that carry an argument are recorded, and the first argument is turned
    // into text whatever its type.
    if (flags == ole::DISPATCH_PROPERTYPUT && params->cArgs > 0) {
      std::string value;
      ole::VariantToText(params->rgvarg[0], value);
      if (member == Id(u"Text")) {
        texts.push_back(value);
      } else if (member == Id(u"ObjVisible")) {
        hoverFlags.push_back(value);
      }
    } else if (result != nullptr && member == Id(u"ObjTags")) {
      *result = ole::MakeText(tag);
    }
    return ole::S_OK;
  }

  ole::HRESULT Advise(ole::IEventSink* sink) override {
    sink_ = sink;
    return ole::S_OK;
  }

  void FireHotSpot(std::int32_t number, std::int32_t leftOrEntered) {
    // The arguments are listed last first, as DISPPARAMS holds them, so number is the event's
    // first argument and leftOrEntered its last.
    ole::VARIANT arguments[] = {ole::MakeI4(leftOrEntered), ole::MakeI4(15), ole::MakeI4(number)};
    Fire(1, u"OnHotSpot", arguments, 3);
  }
  void FireMouseMove() {
    ole::VARIANT arguments[] = {ole::MakeI4(5), ole::MakeI4(5), ole::MakeI2(0), ole::MakeI2(0)};
    Fire(ole::DISPID_MOUSEMOVE, u"MouseMove", arguments, 4);
  }

  std::string tag;
  std::vector<std::string> texts;
  std::vector<std::string> hoverFlags;

private:
  void Fire(ole::DISPID event, const char16_t* name, ole::VARIANT* arguments, std::uint32_t count) {
    ole::DISPPARAMS params{arguments, nullptr, count, 0};
    // Before Advise no sink is known, so the event is dropped.
    if (sink_ != nullptr) {
      sink_->FireEvent(event, name, &params);
    }
  }
  // A name the window never looked up yields DISPID_UNKNOWN, so Invoke matches nothing under it.
  ole::DISPID Id(const char16_t* name) const {
    const auto found = ids_.find(name);
    return found == ids_.end() ? ole::DISPID_UNKNOWN : found->second;
  }

  std::map<std::u16string, ole::DISPID> ids_;
  ole::IEventSink* sink_ = nullptr;
};

TEST(ControlEventLoad, EveryKeptEventIsHandledOnceInFiringOrder) {
  constexpr int kEvents = 100000;
  constexpr int kBurst = 1000;
  auto control = ole::ComPtr<PaletteStandIn>::Adopt(new PaletteStandIn);
  testsupport::ScopedControlFactory factory(DrawingControlClass::kProgId,
                                            ole::ComPtr<ole::IUnknown>(static_cast<ole::IDispatch*>(control.get())));
  MainWindowSession session;
  session.Run([&](MainWindowSession& s) {
    // Cleared inside the run, so writes made while the window was being set up are not counted.
    control->texts.clear();
    control->hoverFlags.clear();
    for (int i = 0; i < kEvents; ++i) {
      // The tag changes before each fire, and the loop turns only once every thousand events. The
      // expected texts therefore hold only if each event's tag is taken while that event fires.
      control->tag = "t" + std::to_string(i);
      // Even i fires with 0 and odd i with 1; the final check expects hover flags "1" and "0" for
      // them.
      control->FireHotSpot(i, i % 2);
      control->FireMouseMove();
      // The loop turns between bursts, so records are taken while others
      // are still being added.
      if (i % kBurst == kBurst - 1) {
        QCoreApplication::processEvents();
      }
    }
    // The test stops if the queue is not empty within the longest step wait. The loop is then
    // turned once more before the message boxes are checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return EventMessageQueue.empty(); }, window::testing::kLongestStepWaitMs));
    QCoreApplication::processEvents();
    EXPECT_TRUE(s.Boxes().empty());
  });

  // There must be exactly one text and one hover flag per hot spot. A lost or doubled event, or a
  // mouse move that wrote either, changes these counts.
  ASSERT_EQ(control->texts.size(), static_cast<std::size_t>(kEvents));
  ASSERT_EQ(control->hoverFlags.size(), static_cast<std::size_t>(kEvents));
  // Counting mismatches gives a broken run one failure instead of one per event.
  int outOfOrder = 0;
  for (int i = 0; i < kEvents; ++i) {
    const bool inOrder = control->texts[i] == "Click to paint t" + std::to_string(i) &&
                         control->hoverFlags[i] == (i % 2 == 1 ? "0" : "1");
    outOfOrder += inOrder ? 0 : 1;
  }
  EXPECT_EQ(outOfOrder, 0);
  EXPECT_TRUE(EventMessageQueue.empty());
}

} // namespace
} // namespace apptest
