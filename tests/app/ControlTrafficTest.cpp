// The program's exact traffic on its drawing control, with a recording
// control in the drawing slot of the real main window: the drawing set-up,
// the check box and a click on a sample.
#include "MainWindowTestSupport.h"

#include "automation/EventMessageQueue.h"
#include "platform/window/Random.h"
#include "tests/support/Eventually.h"
#include "tests/support/controls/ArrayCapturingControl.h"
#include "tests/support/controls/RecordingControl.h"
#include "tests/support/controls/ScopedControlFactory.h"

#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace apptest {
namespace {

using Lines = std::vector<std::string>;

// Any identifier but the mouse move's: the program tells events apart by
// name.
constexpr ole::DISPID kHitObjectEvent = 2;

// Each test gets a fresh recording control, a capturing wrapper around it and a main window
// session. Members are destroyed in reverse order, so the session ends before the factory is
// removed and before either control is released.
class ControlTrafficTest : public testing::Test {
protected:
  ControlTrafficTest() {
    // PointList gets the fixed identifier 108; the other members take whatever AddMember assigns
    // when given no identifier.
    control->AddMember("PointList", 108);
    for (const char* name :
         {"EventMask", "AddObject",  "FontSize",    "FontName",   "FontBold",  "Text",      "ObjVisible", "TextColor",
          "TextStyle", "TextHAlign", "SetBounds",   "ObjHotSpot", "FillColor", "ObjTags",   "HotSpots",   "EditFlags",
          "EditMode",  "Current",    "ObjSelected", "ObjMove",    "ObjNumber", "LineColor", "LineWidth"}) {
      control->AddMember(name);
    }
    // What a new drawing control allows: moving, resizing, deleting and
    // editing text in place.
    control->FindMember("EditFlags")->Returns(ole::MakeI4(15));
  }

  // Puts the control in the slot that the main window creates its drawing
  // control in.
  void Offer(ole::IUnknown* offered) {
    // Emplacing replaces any earlier factory. Each test calls this once, before session.Run, so
    // the window's drawing slot receives the offered object.
    factory.emplace(DrawingControlClass::kProgId, ole::ComPtr<ole::IUnknown>(offered));
  }

  // The control's invocations, without the name look-ups. An array
  // argument, which the recorder cannot show, is written with its bounds
  // and values as the control received them.
  Lines Traffic() const {
    Lines lines;
    std::size_t nextArray = 0;
    // Each call is copied, so rewriting an array argument leaves the recorder's log unchanged.
    // This is what lets Traffic be called repeatedly, as EXPECT_EVENTUALLY_EQ does.
    for (testsupport::RecordedCall call : control->Calls()) {
      // Name look-ups and other non-Invoke calls are skipped, so the lines do not depend on when
      // the program asks for identifiers.
      if (call.kind != testsupport::RecordedCall::Kind::Invoke) {
        continue;
      }
      for (testsupport::RecordedArgument& argument : call.arguments) {
        // The n-th array argument in the log takes the n-th array the wrapper kept. When the
        // recorder was offered without the wrapper, nothing is captured and the recorder's own
        // text stays.
        if ((argument.type & ole::VT_ARRAY) != 0 && nextArray < capture->arrays.size()) {
          argument.value = ArrayText(capture->arrays[nextArray++]);
        }
      }
      lines.push_back(call.Text());
    }
    return lines;
  }

  // "array[1..4] {730 100 730 400}"
  static std::string ArrayText(const testsupport::ReceivedArray& array) {
    // With no values the text ends in an empty "{}".
    std::string text = "array[" + std::to_string(array.lowerBound) + ".." + std::to_string(array.upperBound) + "] {";
    for (std::size_t i = 0; i < array.values.size(); ++i) {
      text += (i == 0 ? "" : " ") + std::to_string(array.values[i]);
    }
    return text + "}";
  }

  ole::ComPtr<testsupport::RecordingControl> control = testsupport::RecordingControl::Create();
  // Passes everything on to the recorder, keeping the arrays; it has no
  // events to offer.
  ole::ComPtr<testsupport::ArrayCapturingControl> capture = testsupport::ArrayCapturingControl::Create(control);
  // Empty until Offer, because each test chooses whether the window sees the recorder itself or
  // the capturing wrapper.
  std::optional<testsupport::ScopedControlFactory> factory;
  MainWindowSession session;
};

TEST_F(ControlTrafficTest, TheDrawingSetUpWritesTheCaptionAndTheNineSamplesInItsOrder) {
  // Offered through the wrapper because the set-up passes arrays to PointList, and only the
  // wrapper keeps their values.
  Offer(capture.get());
  Lines traffic;
  // Read inside the run, while the window and its control still exist.
  session.Run([&](MainWindowSession&) { traffic = Traffic(); });

  // The first AddObject writes the caption, and the samples follow as kinds 1 to 9. Each point
  // list gives its point count and twice as many values: 5 points in array[1..10], and 6 in
  // array[1..12], whose last point repeats the first. EditFlags is read, answering the 15 set in
  // the constructor, before 7 is written.
  const Lines expected = {
      "Invoke EventMask put (I4 35) named(-3)",
      // The caption.
      "Invoke AddObject method (I4 10, I4 5, I4 5, I4 300, I4 55)",
      "Invoke FontSize put (I4 12) named(-3)",
      "Invoke FontName put (BSTR \"Arial\") named(-3)",
      "Invoke FontBold put (I4 1) named(-3)",
      "Invoke Text put (BSTR \"  Click to paint\") named(-3)",
      "Invoke ObjVisible put (I4 0) named(-3)",
      "Invoke TextColor put (I4 0) named(-3)",
      "Invoke TextStyle put (I4 2) named(-3)",
      "Invoke TextHAlign put (I4 1) named(-3)",
      "Invoke SetBounds method|get (I4 100, I4 800, I4 900, I4 980, I4 0) [result]",
      // The samples, kind 1 to 9.
      "Invoke AddObject method (I4 1, I4 100, I4 100, I4 170, I4 400)",
      "Invoke ObjHotSpot put (I4 15) named(-3)",
      "Invoke FillColor put (I4 0) named(-3)",
      "Invoke ObjTags put (BSTR \"x\", BSTR \"a line\") named(-3)",
      "Invoke AddObject method (I4 2, I4 190, I4 100, I4 260, I4 400)",
      "Invoke ObjHotSpot put (I4 15) named(-3)",
      "Invoke FillColor put (I4 255) named(-3)",
      "Invoke ObjTags put (BSTR \"x\", BSTR \"a rectangle\") named(-3)",
      "Invoke AddObject method (I4 3, I4 280, I4 100, I4 350, I4 400)",
      "Invoke ObjHotSpot put (I4 15) named(-3)",
      "Invoke FillColor put (I4 65280) named(-3)",
      "Invoke ObjTags put (BSTR \"x\", BSTR \"a rounded rectangle\") named(-3)",
      "Invoke AddObject method (I4 4, I4 370, I4 100, I4 440, I4 400)",
      "Invoke ObjHotSpot put (I4 15) named(-3)",
      "Invoke FillColor put (I4 65535) named(-3)",
      "Invoke ObjTags put (BSTR \"x\", BSTR \"an ellipse\") named(-3)",
      "Invoke AddObject method (I4 5, I4 460, I4 100, I4 530, I4 400)",
      "Invoke ObjHotSpot put (I4 15) named(-3)",
      "Invoke FillColor put (I4 16711680) named(-3)",
      "Invoke ObjTags put (BSTR \"x\", BSTR \"an arc\") named(-3)",
      "Invoke AddObject method (I4 6, I4 550, I4 100, I4 620, I4 400)",
      "Invoke ObjHotSpot put (I4 15) named(-3)",
      "Invoke FillColor put (I4 16711935) named(-3)",
      "Invoke ObjTags put (BSTR \"x\", BSTR \"a sector\") named(-3)",
      "Invoke AddObject method (I4 7, I4 640, I4 100, I4 710, I4 400)",
      "Invoke ObjHotSpot put (I4 15) named(-3)",
      "Invoke FillColor put (I4 16776960) named(-3)",
      "Invoke ObjTags put (BSTR \"x\", BSTR \"a chord\") named(-3)",
      "Invoke AddObject method (I4 8, I4 730, I4 100, I4 800, I4 400)",
      "Invoke ObjHotSpot put (I4 15) named(-3)",
      "Invoke FillColor put (I4 16777215) named(-3)",
      "Invoke ObjTags put (BSTR \"x\", BSTR \"a polyline\") named(-3)",
      "Invoke PointList method (I4 0, I4 5, I4 array[1..10] {730 100 730 400 765 200 800 400 800 100}, I2 0)",
      "Invoke AddObject method (I4 9, I4 820, I4 100, I4 890, I4 400)",
      "Invoke ObjHotSpot put (I4 15) named(-3)",
      "Invoke FillColor put (I4 16646144) named(-3)",
      "Invoke ObjTags put (BSTR \"x\", BSTR \"a polygon\") named(-3)",
      "Invoke PointList method (I4 0, I4 6, I4 array[1..12] {855 100 890 400 820 200 890 200 820 400 855 100}, I2 0)",
      "Invoke HotSpots put (I4 1) named(-3)",
      "Invoke EditFlags method|get () [result]",
      "Invoke EditFlags put (I4 7) named(-3)",
  };
  // The whole sequence is compared, so any added, missing or reordered call fails.
  EXPECT_EQ(traffic, expected);
  EXPECT_TRUE(session.Boxes().empty());
}

TEST_F(ControlTrafficTest, TickingTheCheckBoxWritesSelectMoveAndResizeModeAndUntickingWritesSelectModeAlone) {
  // Offered directly because no arrays are expected; Traffic then leaves every argument as
  // recorded.
  Offer(control->Unknown());
  session.Run([&](MainWindowSession& s) {
    // A null widget means no check box under that number, and the clicks below could not run.
    auto* box = qobject_cast<QCheckBox*>(s.Window().ControlWidget(SELECTRESIZEMODEON));
    ASSERT_NE(box, nullptr);
    const Lines ticked = {
        "Invoke EditMode put (I4 11) named(-3)",
        "Invoke Current put (I4 1) named(-3)",
        "Invoke ObjSelected put (I4 0) named(-3)",
        "Invoke ObjMove put (I4 14) named(-3)",
        "Invoke Text put (BSTR \"Use the mouse to select, move or resize objects\") named(-3)",
    };
    // Clearing first leaves only what this click causes; the set-up traffic is gone.
    control->ClearLog();
    QTest::mouseClick(box, Qt::LeftButton);
    // Checked eventually because the writes may arrive after the click returns.
    EXPECT_EVENTUALLY_EQ(Traffic(), ticked);

    control->ClearLog();
    QTest::mouseClick(box, Qt::LeftButton);
    // Unticking writes only the edit mode. The current tool, selection, move setting and prompt
    // keep what ticking wrote.
    EXPECT_EVENTUALLY_EQ(Traffic(), Lines{"Invoke EditMode put (I4 0) named(-3)"});
  });
  EXPECT_TRUE(session.Boxes().empty());
}

TEST_F(ControlTrafficTest, AClickOnASampleArmsItsToolWithTheRandomLineColourAndWidthAtTheEndsOfTheirRanges) {
  // Each case fixes the two draws and gives the colour and width expected from r1 * 16777215 /
  // 1000 and r2 * 8 / 1000 in integer arithmetic. For r1, 1 gives 16777, 500 gives 8388607 and
  // 1000 gives 16777215. For r2, 124 gives 992 / 1000 = 0, 125 gives 1 and 1000 gives 8.
  const struct {
    std::int32_t r1;
    std::int32_t r2;
    std::int32_t lineColour;
    std::int32_t lineWidth;
  } cases[] = {
      {1, 1, 16777, 0},
      {1000, 124, 16777215, 0},
      {500, 125, 8388607, 1},
      {2, 1000, 33554, 8},
  };
  Offer(control->Unknown());
  session.Run([&](MainWindowSession& s) {
    // The rectangle sample, as the control reports it while "HitObject"
    // fires.
    control->FindMember("FillColor")->Returns(ole::MakeI4(255));
    // The program reads the fill colour and the object number first, as the first two expected
    // lines show, and writes the fill colour back unchanged.
    control->FindMember("ObjNumber")->Returns(ole::MakeI4(3));
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "r1 " << c.r1 << ", r2 " << c.r2);
      control->ClearLog();
      // The next two random draws become r1 and r2, so the colour and width written are known in
      // advance.
      window::FixNextDraws({c.r1, c.r2});

      // The event carries no arguments, so the program learns which sample was hit only from the
      // two reads that follow.
      control->Fire(kHitObjectEvent, u"HitObject");
      // Events are settled before comparing, so a plain EXPECT_EQ is enough.
      s.SettleEvents();

      // EditMode 2 and Current 4 are the same for every case; only the line colour and width
      // change with the draws.
      EXPECT_EQ(Traffic(), (Lines{
                               "Invoke FillColor method|get () [result]",
                               "Invoke ObjNumber method|get () [result]",
                               "Invoke EditMode put (I4 2) named(-3)",
                               "Invoke Current put (I4 4) named(-3)",
                               "Invoke FillColor put (I4 255) named(-3)",
                               "Invoke LineColor put (I4 " + std::to_string(c.lineColour) + ") named(-3)",
                               "Invoke LineWidth put (I4 " + std::to_string(c.lineWidth) + ") named(-3)",
                               "Invoke ObjMove put (I4 14) named(-3)",
                               "Invoke Text put (BSTR \"Use the mouse to draw the object or click right mouse button "
                               "to change to Select mode\") named(-3)",
                           }));
    }
  });
  EXPECT_TRUE(session.Boxes().empty());
}

} // namespace
} // namespace apptest
