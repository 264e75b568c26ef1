/*
 * Tests how a control's events reach the callback a window registers for a slot, and how each
 * event parameter is turned into text. The fixture's control fires events, and a recording
 * callback reads the event's name and parameters back through the container while the event is
 * being delivered. Other tests change the container from inside a callback: they fire nested
 * events, deactivate the firing control or destroy the whole window. The last two tests build
 * argument blocks by hand to check the text form of each parameter type and of out-of-range
 * indices.
 */
#include "ContainerFixture.h"

#include "platform/ole/ClassRegistry.h"

#include <gmock/gmock.h>

#include <memory>

namespace containertest {
namespace {

using container::EventParameterText;
using testing::ElementsAre;
using testsupport::RecordingControl;

// One event as the callback saw it: the control number and id passed in, the name read during the
// delivery, and the parameters as text.
struct Delivery {
  std::int16_t controlNumber;
  ole::DISPID event;
  std::string name;
  std::vector<std::string> parameters;
};

class EventTest : public ContainerTest {
protected:
  // Registers a callback that records each delivery, reading the event's
  // name and parameters through the container as the program does.
  void RecordDeliveries() {
    container::RegisterEventCallback(
        &window, kSlot, [this](ole::DISPPARAMS* params, std::int16_t number, ole::DISPID id) {
          // Reads the name through the control number, with no window given.
          Delivery delivery{number, id, container::GetMember(nullptr, number, "31965"), {}};
          // Parameters are numbered from 1 up to the argument count, so a three-argument event
          // reads indices 1, 2 and 3.
          for (int n = 1; n <= static_cast<int>(params->cArgs); ++n) {
            delivery.parameters.push_back(EventParameterText(params, n));
          }
          deliveries.push_back(delivery);
          return 1;
        });
  }

  void SetUp() override {
    ContainerTest::SetUp();
    window.Activate();
  }

  // Filled by the recording callback, in the order the deliveries arrive.
  std::vector<Delivery> deliveries;
};

TEST_F(EventTest, TheCallbackRunsDuringTheFiringWithTheEventsNameAndParameters) {
  RecordDeliveries();
  ASSERT_TRUE(control->HasSink());
  control->Fire(7, u"OnHotSpot", {ole::MakeI4(4), ole::MakeI4(15), ole::MakeI4(0)});
  // The 8-byte reals show no trailing zeros: 10.5 gives "10.5" and 20 gives "20".
  control->Fire(ole::DISPID_MOUSEUP, u"MouseUp", {ole::MakeI2(2), ole::MakeI2(0), ole::MakeR8(10.5), ole::MakeR8(20)});
  ASSERT_EQ(deliveries.size(), 2u);
  EXPECT_EQ(deliveries[0].controlNumber, kSlot);
  EXPECT_EQ(deliveries[0].event, 7);
  EXPECT_EQ(deliveries[0].name, "OnHotSpot");
  EXPECT_EQ(deliveries[0].parameters, (std::vector<std::string>{"4", "15", "0"}));
  EXPECT_EQ(deliveries[1].name, "MouseUp");
  EXPECT_EQ(deliveries[1].parameters, (std::vector<std::string>{"2", "0", "10.5", "20"}));
  // The same read that gave the name during a delivery gives empty text once no event is in
  // progress.
  EXPECT_EQ(Get("31965"), "") << "no event is being delivered";
}

TEST_F(EventTest, TheCallbackCanReadTheSameControlWhileItFires) {
  control->AddMember("ObjTags").Returns(ole::MakeText("a rounded rectangle"));
  std::string tag;
  container::RegisterEventCallback(&window, kSlot, [&](ole::DISPPARAMS*, std::int16_t number, ole::DISPID) {
    tag = container::GetMember(nullptr, number, "ObjTags(\"x\")");
    return 1;
  });
  control->Fire(7, u"OnHotSpot");
  EXPECT_EQ(tag, "a rounded rectangle");
  // The quoted argument in the member expression reaches the control as a BSTR.
  EXPECT_EQ(LastArguments(), "BSTR \"x\"");
}

TEST_F(EventTest, NestedDeliveriesEachSeeTheirOwnName) {
  std::vector<std::string> names;
  bool nested = false;
  container::RegisterEventCallback(&window, kSlot, [&](ole::DISPPARAMS*, std::int16_t number, ole::DISPID) {
    names.push_back(container::GetMember(nullptr, number, "31965"));
    // Only the first delivery fires a nested event; the flag stops the inner delivery from nesting
    // again. After the inner one returns, the outer delivery reads its own name again.
    if (!std::exchange(nested, true)) {
      control->Fire(8, u"HitObject");
      names.push_back(container::GetMember(nullptr, number, "31965"));
    }
    return 1;
  });
  control->Fire(7, u"OnHotSpot");
  EXPECT_THAT(names, ElementsAre("OnHotSpot", "HitObject", "OnHotSpot"));
}

TEST_F(EventTest, AnEventDuringAMemberCallReachesTheCallback) {
  RecordDeliveries();
  // The event fires while the container is still inside the invocation of Refresh.
  control->AddMember("Refresh").OnInvoke([this] { control->Fire(1, u"Redrawn", {ole::MakeBool(true)}); });
  Call("Refresh");
  ASSERT_EQ(deliveries.size(), 1u);
  // A true boolean parameter reads as "1".
  EXPECT_EQ(deliveries[0].parameters, std::vector<std::string>{"1"});
}

TEST_F(ContainerTest, AControlDeactivatedFromInsideItsOwnEventGoesSafelyAfterTheEvent) {
  // The factory makes a new control that only the slot holds.
  bool destroyed = false;
  RecordingControl* fresh = nullptr;
  // The factory keeps only a raw pointer, so once the control is made its sole reference belongs
  // to the slot. The flag records when the control is destroyed.
  ole::ClassRegistry::Instance().RegisterFactory("Test.Fresh", [&](const ole::IID& iid, void** object) {
    auto made = RecordingControl::Create();
    made->OnDestroyed([&] { destroyed = true; });
    fresh = made.get();
    return made->QueryInterface(iid, object);
  });
  Set("31942", container::SetValue::Text("Test.Fresh"));
  // The factory is removed as soon as the slot holds its control, so no later creation can reach
  // it.
  ole::ClassRegistry::Instance().UnregisterFactory("Test.Fresh");
  ASSERT_NE(fresh, nullptr);

  bool replaced = false;
  container::RegisterEventCallback(&window, kSlot, [&](ole::DISPPARAMS*, std::int16_t number, ole::DISPID) {
    // Replaces itself, then lets the control go while it is firing.
    container::RegisterEventCallback(&window, number, [&](ole::DISPPARAMS*, std::int16_t, ole::DISPID) {
      replaced = true;
      return 1;
    });
    // Deactivates the slot while its control is firing. The control must outlive this call, and
    // the name read from the slot is already empty.
    container::CallMember(&window, number, "31951");
    EXPECT_FALSE(destroyed) << "the control lives until its event is over";
    EXPECT_EQ(container::GetMember(&window, number, "31965"), "");
    return 1;
  });
  fresh->Fire(7, u"OnHotSpot");
  EXPECT_TRUE(destroyed);
  // The replacement callback never runs, because no event fires after it is registered.
  EXPECT_FALSE(replaced);
}

TEST_F(ContainerTest, AWindowEndedFromInsideAnEventLeavesNothingBehind) {
  auto doomed = std::make_unique<container::ContainerWindow>();
  doomed->AddSlot(kSlot);
  container::SetMember(doomed.get(), kSlot, "31942", container::SetValue::Text(kProgId));
  container::RegisterEventCallback(doomed.get(), kSlot, [&](ole::DISPPARAMS*, std::int16_t, ole::DISPID) {
    // Destroys the window that is delivering the event, from inside its own callback.
    doomed.reset();
    return 1;
  });
  control->Fire(7, u"OnHotSpot");
  EXPECT_EQ(doomed, nullptr);
  // Once the window is gone, the control is left with no sink.
  EXPECT_FALSE(control->HasSink());
}

TEST_F(ContainerTest, EventParametersBecomeTextByTheirType) {
  std::int32_t referenced = 77;
  ole::VARIANT inner = ole::MakeI4(-12);
  ole::VARIANT middle =
      testsupport::VariantOf(ole::VT_BYREF | ole::VT_VARIANT, [&](ole::VARIANT& v) { v.pvarVal = &inner; });
  ole::VARIANT_BOOL referencedTrue = ole::VARIANT_TRUE;
  float referencedSingle = 0.1f;
  double referencedReal = 2.5;
  struct Parameter {
    const char* name;
    ole::VARIANT value;
    const char* text;
  };
  std::vector<Parameter> parameters = {
      {"short", ole::MakeI2(-5), "-5"},
      {"long", ole::MakeI4(70000), "70000"},
      {"single real", testsupport::VariantOf(ole::VT_R4, [](ole::VARIANT& v) { v.fltVal = 0.5f; }), "0.5"},
      // A 4-byte real shows every digit of its value widened to 8 bytes,
      // up to 15, not the 7 of its own text conversion ("0.1").
      {"single real with more than 7 digits",
       testsupport::VariantOf(ole::VT_R4, [](ole::VARIANT& v) { v.fltVal = 0.1f; }), "0.100000001490116"},
      {"large single real", testsupport::VariantOf(ole::VT_R4, [](ole::VARIANT& v) { v.fltVal = 123456789.0f; }),
       "123456792"},
      {"single real by reference",
       testsupport::VariantOf(ole::VT_BYREF | ole::VT_R4, [&](ole::VARIANT& v) { v.pfltVal = &referencedSingle; }),
       "0.100000001490116"},
      {"real", ole::MakeR8(12.5), "12.5"},
      {"real by reference",
       testsupport::VariantOf(ole::VT_BYREF | ole::VT_R8, [&](ole::VARIANT& v) { v.pdblVal = &referencedReal; }),
       "2.5"},
      {"small real", ole::MakeR8(0.25), "0.25"},
      {"text", ole::MakeText("héllo"), "héllo"},
      {"true", ole::MakeBool(true), "1"},
      {"false", ole::MakeBool(false), ""},
      {"true only in the high byte", testsupport::VariantOf(ole::VT_BOOL, [](ole::VARIANT& v) { v.boolVal = 0x0100; }),
       ""},
      {"boolean by reference",
       testsupport::VariantOf(ole::VT_BYREF | ole::VT_BOOL, [&](ole::VARIANT& v) { v.pboolVal = &referencedTrue; }),
       "1"},
      {"long by reference",
       testsupport::VariantOf(ole::VT_BYREF | ole::VT_I4, [&](ole::VARIANT& v) { v.plVal = &referenced; }), "77"},
      {"variant by reference, twice",
       testsupport::VariantOf(ole::VT_BYREF | ole::VT_VARIANT, [&](ole::VARIANT& v) { v.pvarVal = &middle; }), "-12"},
      {"byte", testsupport::VariantOf(ole::VT_UI1, [](ole::VARIANT& v) { v.bVal = 200; }), "200"},
      {"error", ole::MakeError(ole::E_FAIL), ""},
      {"empty", testsupport::VariantOf(ole::VT_EMPTY, [](ole::VARIANT&) {}), ""},
      {"no object", testsupport::VariantOf(ole::VT_DISPATCH, [](ole::VARIANT& v) { v.pdispVal = nullptr; }), ""},
  };
  // Laid out as an event delivers them: last first.
  std::vector<ole::VARIANT> block;
  // Argument blocks keep the last parameter first, so parameter n sits at index count - n. With 21
  // parameters, parameter 1 is block[20].
  for (auto it = parameters.rbegin(); it != parameters.rend(); ++it) {
    block.push_back(it->value);
  }
  // The fields are the arguments, no named-argument ids, the argument count and a named-argument
  // count of zero.
  ole::DISPPARAMS params{block.data(), nullptr, static_cast<std::uint32_t>(block.size()), 0};
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    SCOPED_TRACE(parameters[i].name);
    EXPECT_EQ(EventParameterText(&params, static_cast<int>(i + 1)), parameters[i].text);
  }
  // Index 0, a negative index, an index past the count and a null block all give empty text.
  EXPECT_EQ(EventParameterText(&params, 0), "");
  EXPECT_EQ(EventParameterText(&params, -1), "");
  EXPECT_EQ(EventParameterText(&params, static_cast<int>(parameters.size() + 1)), "");
  EXPECT_EQ(EventParameterText(nullptr, 1), "");
  // Frees what each variant in the block owns, such as the string of the text parameter.
  for (auto& value : block) {
    ole::VariantClear(&value);
  }
}

TEST_F(ContainerTest, AnObjectEventParameterIsItsReferenceText) {
  ole::VARIANT object = testsupport::VariantOf(
      ole::VT_DISPATCH, [this](ole::VARIANT& v) { v.pdispVal = static_cast<ole::IDispatch*>(control.get()); });
  ole::DISPPARAMS params{&object, nullptr, 1, 0};
  // An object parameter gives the same reference text that the container reports for this control
  // through the "31989" read.
  EXPECT_EQ(EventParameterText(&params, 1), Get("31989"));
}

} // namespace
} // namespace containertest
