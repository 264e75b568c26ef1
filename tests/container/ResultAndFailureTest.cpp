/*
 * Tests how the container turns member results into text, and what it shows when a get, set or
 * call fails. Result conversion is checked for each value type, and object results become
 * reference texts that name the same live entry each time. A table of failures runs once with
 * reporting on and once with it off: each case sets up the single scripted member "M", makes one
 * access and compares the result and the message boxes recorded by the fixture. Further tests fix
 * the status-code format, the routing of ShowMessage to the active window, the invocations made
 * for an unknown name and the reads of slots that lack a control or an automation interface.
 */
#include "ContainerFixture.h"

#include "platform/container/FailureReporter.h"
#include "platform/ole/HResult.h"

#include <gmock/gmock.h>

#include <functional>

namespace containertest {
namespace {

using container::MessageIcon;
using container::SetValue;
using testing::ElementsAre;
using testsupport::RecordingControl;

struct ResultCase {
  const char* name;
  ole::VARIANT returned;
  const char* text;
};

// Here booleans convert to "-1" and "0". Event parameters instead give "1" and empty text for the
// same values.
TEST_F(ContainerTest, ResultsBecomeTextByTheAutomationConversion) {
  auto& member = control->AddMember("M");
  const ResultCase cases[] = {
      {"long", ole::MakeI4(-7), "-7"},
      {"short", ole::MakeI2(300), "300"},
      {"byte", testsupport::VariantOf(ole::VT_UI1, [](ole::VARIANT& v) { v.bVal = 200; }), "200"},
      {"ulong", testsupport::VariantOf(ole::VT_UI4, [](ole::VARIANT& v) { v.ulVal = 4000000000u; }), "4000000000"},
      {"true", ole::MakeBool(true), "-1"},
      {"false", ole::MakeBool(false), "0"},
      {"real", ole::MakeR8(12.5), "12.5"},
      {"a quarter", ole::MakeR8(0.25), "0.25"},
      {"whole real", ole::MakeR8(90), "90"},
      {"text", ole::MakeText("a rectangle"), "a rectangle"},
      {"nothing", testsupport::VariantOf(ole::VT_EMPTY, [](ole::VARIANT&) {}), ""},
      {"no object", testsupport::VariantOf(ole::VT_DISPATCH, [](ole::VARIANT& v) { v.pdispVal = nullptr; }), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case replaces the value of the same member before the read.
    member.Returns(c.returned);
    EXPECT_EQ(Get("M"), c.text);
  }
  // None of these conversions shows a box.
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ContainerTest, AnObjectResultIsAReferenceTextNamingALiveEntry) {
  control->AddMember("Self").Returns(testsupport::VariantOf(
      ole::VT_DISPATCH, [this](ole::VARIANT& v) { v.pdispVal = static_cast<ole::IDispatch*>(control.get()); }));
  control->Unknown()->AddRef(); // the reference the stored variant owns
  const std::string text = Get("Self");
  // A reference text starts with a backtick.
  ASSERT_EQ(text.front(), '`');
  // The container turns the reference text back into the same IDispatch.
  EXPECT_EQ(container::ObjectFromReference(text), static_cast<ole::IDispatch*>(control.get()));
  EXPECT_EQ(Get("Self"), text) << "the same interface keeps its entry";
  EXPECT_EQ(Get("31989"), text) << "Object names the same entry";
  control->FindMember("Self")->Returns(ole::VARIANT{}); // the control no longer holds itself
}

// Compared with the defaulted equality; PrintTo makes gtest show only the caption and text of a
// box that does not match.
struct Box {
  std::string caption;
  std::string text;
  MessageIcon icon;
  bool operator==(const Box&) const = default;
};

void PrintTo(const Box& box, std::ostream* out) { *out << box.caption << " | " << box.text; }

enum class Access { Get, Set, Call };

struct FailureCase {
  const char* name;
  Access access;
  const char* expression;
  // Scripts the member's failure for the case; null leaves the defaults from Run.
  std::function<void(RecordingControl::Member&)> script;
  // Only a get fills the result, so set and call cases expect empty text.
  const char* result;
  // The boxes expected while reporting is on; with reporting off, none are expected.
  std::vector<Box> shown;
};

// Builds the lead, the status code in brackets, a line break and the system message for the
// status.
std::string StatusLine(const char* lead, ole::HRESULT status) {
  return std::string(lead) + " (" + container::FailureReporter::StatusText(status) + ")\n" +
         ole::HResultMessage(status);
}

class FailureTableTest : public ContainerTest {
protected:
  void Run(const FailureCase& c, bool reporting) {
    SCOPED_TRACE(std::string(c.name) + (reporting ? " (reporting on)" : " (reporting off)"));
    // Turns reporting on or off before each case.
    Set("31954", SetValue::Long(reporting ? 1 : 0));
    // "M" is created on the first run and reused after that.
    auto* member = control->FindMember("M");
    if (member == nullptr) {
      member = &control->AddMember("M");
    }
    // Restores the defaults (value 5, success, no exception), so a failure scripted by an earlier
    // case cannot carry into this one.
    member->Returns(ole::MakeI4(5)).FailsWith(ole::S_OK).Raises("");
    if (c.script) {
      c.script(*member);
    }
    // Clears the boxes so that only this case's boxes are compared.
    boxes.shown.clear();
    std::string result;
    switch (c.access) {
    case Access::Get:
      result = Get(c.expression);
      break;
    case Access::Set:
      Set(c.expression, SetValue::Long(9));
      // A set of 9 that fails must leave the value at 5.
      EXPECT_EQ(member->Value().lVal, 5) << "a failed set leaves the value";
      break;
    case Access::Call:
      Call(c.expression);
      break;
    }
    EXPECT_EQ(result, c.result);
    std::vector<Box> shown;
    for (const auto& request : boxes.shown) {
      shown.push_back({request.caption, request.text, request.icon});
      // Every box is owned by the fixture's window.
      EXPECT_EQ(request.owner, &window);
    }
    EXPECT_EQ(shown, reporting ? c.shown : std::vector<Box>{});
  }
};

TEST_F(FailureTableTest, EveryFailureShowsItsBoxWhileReportingIsOnAndNoneWhileOff) {
  const Box getIdFailed{"GetId Failed", "Unknown", MessageIcon::Error};
  const auto typeMismatch = [](RecordingControl::Member& m) { m.FailsWith(ole::DISP_E_TYPEMISMATCH, 0); };
  const auto raises = [](RecordingControl::Member& m) { m.Raises("Value out of range"); };
  const auto fails = [](RecordingControl::Member& m) { m.FailsWith(ole::E_FAIL); };
  const auto overflows = [](RecordingControl::Member& m) { m.FailsWith(ole::DISP_E_OVERFLOW); };
  const auto errorValue = [](RecordingControl::Member& m) { m.Returns(ole::MakeError(ole::E_FAIL)); };
  const auto nullValue = [](RecordingControl::Member& m) {
    m.Returns(testsupport::VariantOf(ole::VT_NULL, [](ole::VARIANT&) {}));
  };
  const FailureCase cases[] = {
      {"get of an unknown member", Access::Get, "Unknown", nullptr, "", {getIdFailed, getIdFailed, getIdFailed}},
      {"call of an unknown member", Access::Call, "Unknown(1)", nullptr, "", {getIdFailed, getIdFailed, getIdFailed}},
      {"set of an unknown member",
       Access::Set,
       "Unknown",
       nullptr,
       "",
       {getIdFailed, {"OLE Error", StatusLine("Ole Automation Error", ole::DISP_E_MEMBERNOTFOUND), MessageIcon::None}}},
      {"get: argument of the wrong type",
       Access::Get,
       "M(1,2,3)",
       typeMismatch,
       "",
       {{"Ole Automation Error", "Parameter 3 type mismatch", MessageIcon::Error}}},
      {"call: argument of the wrong type",
       Access::Call,
       "M(1,2)",
       [](RecordingControl::Member& m) { m.FailsWith(ole::DISP_E_TYPEMISMATCH, 1); },
       "",
       {{"Ole Automation Error", "Parameter 1 type mismatch", MessageIcon::Error}}},
      {"get: the control raises an exception",
       Access::Get,
       "M",
       raises,
       "",
       {{"Ole Automation Error", "Value out of range", MessageIcon::Error}}},
      {"call: the control raises an exception",
       Access::Call,
       "M",
       raises,
       "",
       {{"Ole Automation Error", "Value out of range", MessageIcon::Error}}},
      {"get: any other failure", Access::Get, "M", fails, "", {}},
      {"call: any other failure", Access::Call, "M", fails, "", {}},
      {"set: the control raises an exception",
       Access::Set,
       "M",
       raises,
       "",
       {{"Ole Automation Error", "Value out of range", MessageIcon::Error}}},
      {"set: any other failure",
       Access::Set,
       "M",
       overflows,
       "",
       {{"OLE Error", StatusLine("Ole Automation Error", ole::DISP_E_OVERFLOW), MessageIcon::None}}},
      {"get: an error value",
       Access::Get,
       "M",
       errorValue,
       "GetPropertyFailed",
       {{"OLE Error", StatusLine("Get Named Property failed", ole::E_FAIL) + "\n\"M\"", MessageIcon::None}}},
      {"get: a value without a text form",
       Access::Get,
       "M",
       nullValue,
       "GetPropertyFailed",
       {{"OLE Error", StatusLine("Get Named Property failed", ole::DISP_E_TYPEMISMATCH) + "\n\"M\"",
         MessageIcon::None}}},
      {"get: the expression breaks off",
       Access::Get,
       "M(1,2   ",
       nullptr,
       "GetPropertyFailed",
       {{"OLE Error", StatusLine("Get Named Property failed", ole::E_INVALIDARG) + "\n\"M(1,2\"", MessageIcon::None}}},
  };
  // Runs every case with reporting on first and then with it off.
  for (const bool reporting : {true, false}) {
    for (const auto& c : cases) {
      Run(c, reporting);
    }
  }
}

TEST_F(FailureTableTest, TheStatusCodeIsAZeroTheCodeInUpperCaseHexAndAnH) {
  EXPECT_EQ(container::FailureReporter::StatusText(ole::DISP_E_EXCEPTION), "080020009H");
  EXPECT_EQ(container::FailureReporter::StatusText(ole::E_INVALIDARG), "080070057H");
  // The hex code is not padded to eight digits: 0x1A gives "01AH".
  EXPECT_EQ(container::FailureReporter::StatusText(0x1A), "01AH");
}

TEST(ShowMessageTest, GoesToThePresenterWithTheActiveWindowAsOwner) {
  container::ContainerWindow window;
  window.Activate();
  container::RecordingMessagePresenter recorder;
  container::ScopedMessagePresenter scope(recorder);

  container::ShowMessage("MetaDraw control not found! Check your MetaDraw installation", "Error");
  container::ShowMessage("Parameter 2 type mismatch", "Ole Automation Error", container::MessageIcon::Error);

  ASSERT_EQ(recorder.shown.size(), 2U);
  EXPECT_EQ(recorder.shown[0].caption, "Error");
  EXPECT_EQ(recorder.shown[0].text, "MetaDraw control not found! Check your MetaDraw installation");
  // A message shown without an icon has the icon None.
  EXPECT_EQ(recorder.shown[0].icon, container::MessageIcon::None);
  EXPECT_EQ(recorder.shown[0].owner, &window);
  EXPECT_EQ(recorder.shown[1].icon, container::MessageIcon::Error);
}

TEST_F(ContainerTest, AnUnknownMemberIsStillInvokedWithTheInvalidIdentifierForEachKind) {
  EXPECT_EQ(Get("Nothing"), "");
  // A name that fails lookup is still invoked with the id -1 three times, as method-or-get, as get
  // and as method, and the read gives empty text.
  EXPECT_THAT(Invocations(), ElementsAre("Invoke #-1 method|get () [result]", "Invoke #-1 get () [result]",
                                         "Invoke #-1 method () [result]"));
}

TEST_F(ContainerTest, ReadsOfMissingControlsGiveTheEmptyTextOrTheNoInterfaceText) {
  EXPECT_EQ(container::GetMember(&window, 7, "BackColor"), "") << "no such slot";
  window.AddSlot(7);
  // A missing slot reads as empty text, but an empty slot reads as the no-interface text.
  EXPECT_EQ(container::GetMember(&window, 7, "BackColor"), "No ole automation interface") << "an empty slot";

  const auto withoutAutomation = RecordingControl::Create(false);
  testsupport::ScopedControlFactory noAutomation("Test.NoAutomation",
                                                 ole::ComPtr<ole::IUnknown>(withoutAutomation->Unknown()));
  container::SetMember(&window, 7, "31942", SetValue::Text("Test.NoAutomation"));
  EXPECT_EQ(container::GetMember(&window, 7, "BackColor"), "No ole automation interface");
  container::SetMember(&window, 7, "BackColor", SetValue::Long(1));
  container::CallMember(&window, 7, "Refresh");
  // A set or call on a control without automation never reaches the control.
  EXPECT_TRUE(withoutAutomation->Calls().empty());
  EXPECT_EQ(container::GetMember(&window, 7, "31989"), "") << "no automation interface, no object";
}

} // namespace
} // namespace containertest
