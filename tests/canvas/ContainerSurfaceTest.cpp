// The control driven through the control container with the very texts the
// program's wrapper sends.
#include "canvas/automation/DrawingControl.h"

#include "platform/container/ContainerWindow.h"
#include "platform/container/MessagePresenter.h"
#include "platform/container/OleContainer.h"
#include "platform/ole/ClassRegistry.h"
#include "platform/ole/SafeArray.h"
#include "tests/support/controls/ScopedControlFactory.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace canvas {
namespace {

using container::SetValue;

constexpr std::int16_t kSlot = 3;

// Each test gets its own DrawingControl, made directly and handed to the container through a
// factory under kDrawingControlProgId, so the slot's control and control_ are one object and
// Control() can look inside what the container texts change.
class ContainerSurfaceTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(CreateDrawingControl(ole::IID_IDispatch, control_.ReceiveVoid()), ole::S_OK);
    // The factory needs the control, which exists only once SetUp has created it, so the member is
    // an optional filled here.
    factory_.emplace(kDrawingControlProgId, ole::ComPtr<ole::IUnknown>(control_.get()));
    window_.AddSlot(kSlot);
    Set("31942", SetValue::Text(kDrawingControlProgId));
    Set("31954", SetValue::Text("1"));
    // A non-empty reply, the same text InvokeDirect later hands to ObjectFromReference, shows the
    // slot now holds a control.
    ASSERT_FALSE(Get("31989").empty());
  }

  std::string Get(std::string_view expression) { return container::GetMember(&window_, kSlot, expression); }
  void Set(std::string_view expression, const SetValue& value) {
    container::SetMember(&window_, kSlot, expression, value);
  }
  void Call(std::string_view expression) { container::CallMember(&window_, kSlot, expression); }

  // The cast relies on control_ holding the DrawingControl created in SetUp.
  DrawingControl& Control() { return *static_cast<DrawingControl*>(control_.get()); }

  // A direct call of the control's IDispatch, as the wrapper makes it:
  // through the Object reference, as a method, without result.
  ole::HRESULT InvokeDirect(ole::DISPID id, std::vector<ole::VARIANT> lastFirst) {
    ole::IDispatch* dispatch = container::ObjectFromReference(Get("31989"));
    // A text that names no object yields null here, and E_POINTER is returned without any call.
    if (dispatch == nullptr) {
      return ole::E_POINTER;
    }
    // DISPPARAMS lists arguments last first, so callers give the vector in reverse of the call's
    // order; no named arguments are passed.
    ole::DISPPARAMS params{lastFirst.data(), nullptr, static_cast<std::uint32_t>(lastFirst.size()), 0};
    return dispatch->Invoke(id, ole::IID_NULL, ole::LOCALE_US_ENGLISH, ole::DISPATCH_METHOD, &params, nullptr, nullptr,
                            nullptr);
  }

  // Adds three objects of types 1 to 3, each 70 wide, from left 100, 190 and 280 and from top 100
  // to bottom 400. The sets after each add act on the object just added, so the last tag read is
  // "a rounded rectangle".
  void AddSamples() {
    const char* names[] = {"a line", "a rectangle", "a rounded rectangle"};
    for (int i = 0; i < 3; ++i) {
      Call("AddObject(" + std::to_string(i + 1) + "," + std::to_string(100 + 90 * i) + ",100," +
           std::to_string(170 + 90 * i) + ",400)");
      Set("ObjHotSpot", SetValue::Long(15));
      Set("ObjTags(\"x\")", SetValue::Text(names[i]));
    }
  }

  container::RecordingMessagePresenter boxes_;
  container::ScopedMessagePresenter presenter_{boxes_};
  ole::ComPtr<ole::IDispatch> control_;
  std::optional<testsupport::ScopedControlFactory> factory_;
  container::ContainerWindow window_;
};

TEST_F(ContainerSurfaceTest, BuildsTheCaptionAndTheSamples) {
  // The caption is added first, so it is object 1 and the samples become objects 2 to 4, as
  // ObjNumber 4 confirms.
  Call("AddObject(10,5,5,300,55)");
  Set("FontSize", SetValue::Long(12));
  Set("FontName", SetValue::Text("Arial"));
  Set("FontBold", SetValue::Long(1));
  Set("Text", SetValue::String("  Click to paint  ", 18));
  Set("TextStyle", SetValue::Long(2));
  Set("TextHAlign", SetValue::Long(1));
  // SetBounds answers 1 on success; object 1's ObjTop later reads 800 from it.
  EXPECT_EQ(Get("SetBounds(100,800,900,980,0)"), "1");
  AddSamples();
  Set("FillColor", SetValue::Long(65280));

  EXPECT_EQ(Get("ObjTags(\"x\")"), "a rounded rectangle");
  EXPECT_EQ(Get("ObjNumber"), "4");
  EXPECT_EQ(Get("FillColor"), "65280");
  EXPECT_EQ(Get("Text"), "  Click to paint") << "leading blanks kept, trailing ones dropped on the way";
  EXPECT_EQ(Get("ObjectsHitTest(500,900,0)"), "1") << "the caption now lies below the samples";
  Set("ObjNumber", SetValue::Long(1));
  EXPECT_EQ(Get("ObjTop"), "800");
  // The flags are read, lowered by 8 and written back; expecting 7 means they started at 15.
  Set("EditFlags", SetValue::Long(std::stoi(Get("EditFlags")) - 8));
  EXPECT_EQ(Get("EditFlags"), "7");
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(ContainerSurfaceTest, GetBoundsAndMoveObjectsWriteIntoBoundVariables) {
  Call("AddObject(1,100,100,170,400)");
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  // Binding lets the &name arguments in the member text reach these locals, into which GetBounds
  // writes.
  container::BindVariable("left", left);
  container::BindVariable("top", top);
  container::BindVariable("right", right);
  container::BindVariable("bottom", bottom);
  EXPECT_EQ(Get("GetBounds(&left,&top,&right,&bottom,0)"), "1");
  for (const char* name : {"left", "top", "right", "bottom"}) {
    container::UnbindVariable(name);
  }
  EXPECT_EQ((std::vector<int>{left, top, right, bottom}), (std::vector<int>{100, 100, 170, 400}));

  std::int32_t dx = 5, dy = -5;
  container::BindVariable("loc:ofsX", dx);
  container::BindVariable("loc:ofsY", dy);
  // The offsets 5 and -5 move object 1 from left 100 and top 100 to 105 and 95.
  EXPECT_EQ(Get("MoveObjects(&loc:ofsX,&loc:ofsY,0)"), "1");
  container::UnbindVariable("loc:ofsX");
  container::UnbindVariable("loc:ofsY");
  EXPECT_EQ(Get("ObjLeft"), "105");
  EXPECT_EQ(Get("ObjTop"), "95");
}

TEST_F(ContainerSurfaceTest, TakesThePointListAndTheRealsByDispatchIdentifier) {
  Call("AddObject(9,820,100,890,400)");
  const std::int32_t star[] = {855, 100, 890, 400, 820, 200, 890, 200, 820, 400, 855, 100};
  // Twelve elements counted from 1: six x,y pairs of a star that ends where it began.
  ole::SAFEARRAYBOUND bound{12, 1};
  ole::SAFEARRAY* array = ole::SafeArrayCreate(ole::VT_I4, 1, &bound);
  for (std::int32_t i = 1; i <= 12; ++i) {
    ole::SafeArrayPutElement(array, &i, &star[i - 1]);
  }
  ole::VARIANT arrayArgument;
  ole::VariantInit(&arrayArgument);
  arrayArgument.vt = ole::VT_ARRAY | ole::VT_I4;
  arrayArgument.parray = array;
  // Given last first: the array travels in a VARIANT, and the count 6 is the number of points, not
  // of the 12 numbers.
  EXPECT_EQ(InvokeDirect(108, {ole::MakeI2(0), arrayArgument, ole::MakeI4(6), ole::MakeI4(0)}), ole::S_OK);
  ole::SafeArrayDestroy(array);
  // The points are read after the array is destroyed, so the control kept copies of them.
  ASSERT_EQ(Control().Document().GetDrawing().Object(1).points.size(), 6u);
  EXPECT_EQ(Control().Document().GetDrawing().Object(1).points[1], (Point{890, 400}));

  EXPECT_EQ(InvokeDirect(179, {ole::MakeR8(2.5)}), ole::S_OK);
  EXPECT_EQ(Get("ZoomFactor"), "2.5");
  EXPECT_EQ(InvokeDirect(9, {ole::MakeR8(640)}), ole::S_OK);
  EXPECT_EQ(Get("PicXSize"), "640");
  EXPECT_LT(InvokeDirect(179, {ole::MakeR8(-1)}), 0) << "a failing direct call returns its status";
  EXPECT_TRUE(boxes_.shown.empty()) << "direct calls report nothing";
}

TEST_F(ContainerSurfaceTest, TakesAnglesAndClipValuesAsIntegersOrText) {
  Call("AddObject(1,100,100,170,400)");
  Call("AddObject(2,190,100,260,400)");
  Call("RotateObjects(1,2,45.5,3)");
  // A further 90 turn takes object 2 from -45.5 to 44.5, so the angles add up.
  EXPECT_DOUBLE_EQ(Control().Document().GetDrawing().Object(2).rotation, -45.5);
  Call("RotateObjects(2,2,90,0)");
  EXPECT_DOUBLE_EQ(Control().Document().GetDrawing().Object(2).rotation, 44.5);
  // A text value is taken as a number: 1.5 and 2 read back as written, with no trailing zeros.
  Set("ClipLeft", SetValue::Text("1.5"));
  EXPECT_EQ(Get("ClipLeft"), "1.5");
  Set("ClipLeft", SetValue::Text("2"));
  EXPECT_EQ(Get("ClipLeft"), "2");
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(ContainerSurfaceTest, RefusedValuesAndWrongTypesShowTheContainersBoxes) {
  // 12 lies outside the values EditMode takes; one box is shown and the mode stays 0.
  Set("EditMode", SetValue::Long(12));
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].caption, "Ole Automation Error");
  EXPECT_NE(boxes_.shown[0].text.find("EditMode takes 0, 1"), std::string::npos) << boxes_.shown[0].text;
  EXPECT_EQ(Get("EditMode"), "0");
  // The non-numeric second parameter stops the call before any object is made, so ObjNumber stays
  // 0.
  EXPECT_EQ(Get("AddObject(1,abc,100,170,400)"), "");
  ASSERT_EQ(boxes_.shown.size(), 2u);
  EXPECT_EQ(boxes_.shown[1].text, "Parameter 2 type mismatch");
  EXPECT_EQ(Get("ObjNumber"), "0");
}

TEST_F(ContainerSurfaceTest, SavesAndLoadsByTheWrappersTexts) {
  QTemporaryDir folder;
  const QString previous = QDir::currentPath();
  // File names in the member texts are relative, so the test works in a temporary folder as the
  // current one.
  ASSERT_TRUE(QDir::setCurrent(folder.path()));
  AddSamples();
  // The digits saved here are loaded again below by an unquoted integer.
  Call("SavePicture(\"12345\",0,0)");
  Call("SavePicture(\"samples.png\",0,14)");
  Call("Clear");
  EXPECT_EQ(Get("LoadPicture(12345,0,0)"), "1") << "a name of digits arrives as an integer";
  EXPECT_EQ(Get("LoadPicture(missing.mdd,0,0)"), "");
  ASSERT_TRUE(QDir(folder.path()).mkdir("a-folder"));
  // Saving onto an existing folder fails with a box and leaves the folder in place.
  Call("SavePicture(\"a-folder\",0,14)");
  // Restored before the ASSERT below, which would end the test early and leave the process in the
  // temporary folder.
  QDir::setCurrent(previous);
  EXPECT_EQ(Control().Document().GetDrawing().Count(), 3);
  EXPECT_TRUE(QFile::exists(folder.filePath("samples.png")));
  ASSERT_EQ(boxes_.shown.size(), 2u) << "the missing file and the save that failed";
  EXPECT_NE(boxes_.shown[0].text.find("missing.mdd"), std::string::npos);
  EXPECT_NE(boxes_.shown[1].text.find("Cannot write a-folder: "), std::string::npos) << boxes_.shown[1].text;
  EXPECT_TRUE(QFileInfo(folder.filePath("a-folder")).isDir());
}

TEST_F(ContainerSurfaceTest, TheEventCallbackReadsTheTagOfTheObjectConcerned) {
  AddSamples();
  Set("EventMask", SetValue::Long(35));
  Set("HotSpots", SetValue::Long(1));
  std::vector<std::string> seen;
  // Mouse moves are answered before any member is read; every other event gets one record.
  container::RegisterEventCallback(&window_, kSlot, [&](ole::DISPPARAMS* params, std::int16_t, ole::DISPID id) {
    if (id == ole::DISPID_MOUSEMOVE) {
      return 1;
    }
    std::string record = Get("31965");
    for (int n = 1; n <= 3; ++n) {
      record += " " + container::EventParameterText(params, n);
    }
    // The tag is read inside the callback, so it belongs to the object concerned; a hit on object
    // 2 makes it the current one, and it still is when MouseUp arrives and at the end.
    seen.push_back(record + " " + Get("ObjTags(\"x\")"));
    return 1;
  });
  // The events fire during these calls, since seen is checked right after without running any
  // loop.
  Control().ReportHotSpot(3, HotSpotTransition::Entered);
  Control().ReportHit(2, {200, 200});
  Control().ReportMouseButton(MouseTransition::Up, 2, 0, {300, 300});
  EXPECT_EQ(seen, (std::vector<std::string>{"OnHotSpot 3 15 0 a rounded rectangle", "HitObject 2 200 200 a rectangle",
                                            "MouseUp 2 0 300 a rectangle"}));
  EXPECT_EQ(Get("ObjNumber"), "2");
}

TEST(ComponentLibraryTest, TheControlIsFoundThroughItsRegistryFile) {
  // METADRAW_COMPONENT_REGISTRY comes from the build; loading it registers the library that the
  // container then finds by the ProgId set below.
  ASSERT_EQ(ole::ClassRegistry::Instance().LoadRegistryFile(METADRAW_COMPONENT_REGISTRY), ole::S_OK);
  container::ContainerWindow window;
  window.AddSlot(kSlot);
  container::SetMember(&window, kSlot, "31942", SetValue::Text("MDRAW.MDrawCtrl.3"));
  EXPECT_FALSE(container::GetMember(&window, kSlot, "31989").empty());
  container::CallMember(&window, kSlot, "AddObject(1,100,100,170,400)");
  EXPECT_EQ(container::GetMember(&window, kSlot, "ObjNumber"), "1");
  EXPECT_EQ(container::GetMember(&window, kSlot, "ObjRight"), "170");
  // Unregistered before the test ends so later tests in the same process start without it.
  ole::ClassRegistry::Instance().UnregisterLibrary(kDrawingControlProgId);
}

} // namespace
} // namespace canvas
