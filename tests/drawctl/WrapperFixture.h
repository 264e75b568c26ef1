/*
 * Shared fixture for the drawing wrapper tests. It registers every member the wrapper names on a
 * recording control, wraps that control in an array-capturing one, and serves it through a scoped
 * factory. It then connects the wrapper to slot 3 of a container window. Tests prime replies with
 * Answer, run the wrapper, and compare Invocations, which keeps only Invoke records, against lines
 * built with Read, Written, PictureStateReads and Joined. Message boxes go to a recording
 * presenter, so a test can check that none was shown.
 */
#pragma once

#include "drawctl/DrawingControlClass.h"
#include "platform/container/ContainerWindow.h"
#include "platform/container/MessagePresenter.h"
#include "platform/container/OleContainer.h"
#include "platform/ole/ComPtr.h"
#include "tests/support/controls/ArrayCapturingControl.h"
#include "tests/support/controls/RecordingControl.h"
#include "tests/support/controls/ScopedControlFactory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace drawctltest {

using Lines = std::vector<std::string>;

// The slot SetUp adds and connects; any test calling through the container must name this same
// slot.
inline constexpr std::int16_t kSlot = 3;

using testsupport::ArrayCapturingControl;
using testsupport::ReceivedArray;

// A wrapper connected to a recording control in slot 3 of a container
// window, knowing every member the wrapper names, with every message box
// recorded. The control's log starts empty after Connect.
class WrapperTest : public testing::Test {
protected:
  void SetUp() override {
    // The members the wrapper calls by identifier first: the others are
    // numbered after them.
    const std::pair<const char*, ole::DISPID> byIdentifier[] = {
        {"PicXOfs", 7},    {"PicYOfs", 8},     {"PicXSize", 9},    {"PicYSize", 10},
        {"OrigWidth", 15}, {"OrigHeight", 16}, {"PointList", 108}, {"ZoomFactor", 179},
    };
    // These members get fixed identifiers so that calls the wrapper makes by number reach the
    // right member.
    for (const auto& [name, id] : byIdentifier) {
      control->AddMember(name, id);
    }
    // Any name a test passes to FindMember must appear in one of these two lists, because the
    // tests dereference its result without a check.
    for (const char* name : {"BackColor",
                             "FillColor",
                             "FillStyle",
                             "FontBold",
                             "FontSize",
                             "FontOrient",
                             "LineColor",
                             "LineWidth",
                             "TextColor",
                             "PicLeft",
                             "PicTop",
                             "PicWidth",
                             "PicHeight",
                             "ScaleUnits",
                             "LinkLabel",
                             "ExportOptions",
                             "Current",
                             "EditFlags",
                             "EditMode",
                             "EventMask",
                             "ObjSelected",
                             "ObjStatus",
                             "ObjHotSpot",
                             "ObjMove",
                             "ObjNumber",
                             "ObjVisible",
                             "ObjLeft",
                             "ObjTop",
                             "ObjRight",
                             "ObjBottom",
                             "ScrollBars",
                             "BorderStyle",
                             "HotSpots",
                             "TextHAlign",
                             "TextVAlign",
                             "TextStyle",
                             "Redraw",
                             "PicBackColor",
                             "PicBorderColor",
                             "TransparentBackground",
                             "BackStyle",
                             "FontName",
                             "Text",
                             "ObjTag",
                             "ObjTags",
                             "ObjTagCount",
                             "ObjType",
                             "AutoScale",
                             "Action",
                             "ClientWidth",
                             "ClientHeight",
                             "ClientToLogicX",
                             "ClientToLogicY",
                             "LogicToClientX",
                             "LogicToClientY",
                             "AddObject",
                             "LineStyle",
                             "LinkStyle",
                             "LinkLength",
                             "LinkWidth",
                             "ObjectsHitTest",
                             "MoveObjects",
                             "RotateObjects",
                             "GetBounds",
                             "SetBounds",
                             "GradientStyle",
                             "hDC",
                             "LoadPicture",
                             "SavePicture",
                             "PictureType",
                             "ClipLeft",
                             "ClipTop",
                             "ClipWidth",
                             "ClipHeight",
                             "Clear",
                             "Refresh"}) {
      control->AddMember(name);
    }
    // The factory must exist before Connect creates the control. It hands out capture, which is
    // built around control, and control holds the log the tests read.
    factory.emplace(DrawingControlClass::kProgId, ole::ComPtr<ole::IUnknown>(capture.get()));
    window.AddSlot(kSlot);
    wrapper.Connect(&window, kSlot);
    // Stops the test early if Connect left the slot without an automation object, since every
    // later expectation would then be meaningless.
    ASSERT_NE(window.Slot(kSlot)->Automation(), nullptr);
    // Drops Connect's own traffic so each test's expected lines begin with its own calls.
    control->ClearLog();
  }

  // Disconnect runs while the window, factory and control still exist, because members are
  // destroyed only after TearDown.
  void TearDown() override { wrapper.Disconnect(); }

  // Makes a member answer with a text from now on.
  void Answer(const char* member, std::string_view text) { control->FindMember(member)->Returns(ole::MakeText(text)); }

  // The invocations the control received, without the name look-ups.
  Lines Invocations() const {
    Lines lines;
    for (const auto& call : control->Calls()) {
      // Name look-ups are recorded too but are skipped, so expected lines list only invocations,
      // in the order received.
      if (call.kind == testsupport::RecordedCall::Kind::Invoke) {
        lines.push_back(call.Text());
      }
    }
    return lines;
  }

  // What the control received for one read of a property.
  static std::string Read(const std::string& property) { return "Invoke " + property + " method|get () [result]"; }
  // ... and for one write of a whole number.
  static std::string Written(const std::string& property, std::int32_t value) {
    // For example, Written("ClipTop", 3) gives the put line carrying I4 3 that a whole-number
    // write produces.
    return "Invoke " + property + " put (I4 " + std::to_string(value) + ") named(-3)";
  }

  // The fifteen reads of the picture state, in their order.
  static Lines PictureStateReads() {
    Lines lines;
    // The order is part of every expectation: Joined places these after an operation's own calls,
    // and the comparison is exact.
    for (const char* property :
         {"ScaleUnits", "PicLeft", "PicTop", "PicWidth", "PicHeight", "OrigWidth", "OrigHeight", "ClientWidth",
          "ClientHeight", "hDC", "AutoScale", "ScrollBars", "EditMode", "PicXSize", "PicYSize"}) {
      lines.push_back(Read(property));
    }
    return lines;
  }

  // The presenter is declared after boxes, so it is built after them and torn down first. The
  // wrapper, declared last, is destroyed before everything it uses.
  container::RecordingMessagePresenter boxes;
  container::ScopedMessagePresenter presenter{boxes};
  ole::ComPtr<testsupport::RecordingControl> control = testsupport::RecordingControl::Create();
  // capture is made from control, so control must be declared, and therefore constructed, before
  // it.
  ole::ComPtr<ArrayCapturingControl> capture = ArrayCapturingControl::Create(control);
  // Optional so that it is constructed in SetUp, after the members are added and just before
  // Connect needs it.
  std::optional<testsupport::ScopedControlFactory> factory;
  container::ContainerWindow window;
  DrawingControlClass wrapper;
};

// The lines one after the other.
inline Lines Joined(std::initializer_list<Lines> parts) {
  Lines joined;
  // Parts are appended in the order given, and an empty part adds nothing.
  for (const Lines& part : parts) {
    joined.insert(joined.end(), part.begin(), part.end());
  }
  return joined;
}

} // namespace drawctltest
