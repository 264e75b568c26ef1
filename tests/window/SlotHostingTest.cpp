/*
 * Hosts a COM-style control in a window's slot and checks how its view is shown, sized and closed.
 * The fixture registers a factory for a label-showing control under a prog ID, and tests create
 * the control by setting the slot's Create property to that ID. The view then appears as a child
 * of the slot's widget. Deactivating the slot or destroying the window makes the control close its
 * view, which a static counter records. A registry line naming a missing library, and an
 * unregistered ID, both leave the slot with no control and no view.
 */
#include "platform/container/ControlSlot.h"
#include "platform/container/OleContainer.h"
#include "platform/ole/ClassRegistry.h"
#include "platform/ole/ComObject.h"
#include "platform/ole/ComPtr.h"
#include "platform/ole/ControlView.h"
#include "platform/window/ProgramFolders.h"
#include "tests/support/WindowTestSupport.h"

#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace window {
namespace {

using testing::kSlot;
using testing::TestWindowDescription;

// A control that shows itself as a label, standing in for the drawing
// control.
class ViewControl final : public ole::ComObject<ViewControl, ole::IDispatch, ole::IControlView> {
public:
  // Counts CloseView calls across all instances; it is static, so SetUp resets it before each
  // test.
  static inline int closed = 0;

  // Fills only the first id with DISPID_UNKNOWN and reports the name as unknown, so no member can
  // be reached by name.
  ole::HRESULT GetIDsOfNames(const ole::IID&, const ole::OLECHAR* const*, std::uint32_t, ole::LCID,
                             ole::DISPID* ids) override {
    ids[0] = ole::DISPID_UNKNOWN;
    return ole::DISP_E_UNKNOWNNAME;
  }

  ole::HRESULT Invoke(ole::DISPID, const ole::IID&, ole::LCID, std::uint16_t, ole::DISPPARAMS*, ole::VARIANT*,
                      ole::EXCEPINFO*, std::uint32_t*) override {
    return ole::DISP_E_MEMBERNOTFOUND;
  }

  // The label is made on the first call; later calls move that same label under the new parent and
  // show it again.
  QWidget* ShowView(QWidget* parent) override {
    if (view_ == nullptr) {
      view_ = new QLabel("drawing", parent);
    } else {
      view_->setParent(parent);
    }
    view_->show();
    return view_;
  }

  void CloseView() override {
    ++closed;
    // QPointer becomes null when the label has already been deleted, for example with its parent,
    // and deleting a null pointer does nothing.
    delete view_.data();
  }

private:
  QPointer<QLabel> view_;
};

class SlotHostingTest : public ::testing::Test {
protected:
  void SetUp() override {
    // QueryInterface gives the caller its own reference to the new control, after which the
    // factory releases the one it held from construction.
    ole::ClassRegistry::Instance().RegisterFactory("Test.View.1", [](const ole::IID& iid, void** object) {
      auto* control = new ViewControl;
      const ole::HRESULT status = control->QueryInterface(iid, object);
      control->Release();
      return status;
    });
    ViewControl::closed = 0;
  }
  void TearDown() override {
    ole::ClassRegistry::Instance().UnregisterFactory("Test.View.1");
    // Drops the library entry that the missing-library test loads from its registry file, so no
    // later test finds it.
    ole::ClassRegistry::Instance().UnregisterLibrary("Test.Missing.1");
  }

  static void Create(Window& window, std::string_view progId) {
    container::SetMember(&window, kSlot, std::to_string(container::PROP_Create), container::SetValue::Text(progId));
  }

  std::int32_t ticked_ = 0;
};

TEST_F(SlotHostingTest, ACreatedControlShowsItsViewFillingTheSlot) {
  Window window(TestWindowDescription(ticked_));
  window.Show(0);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.Widget()));
  QWidget* place = window.ControlWidget(kSlot);

  Create(window, "Test.View.1");
  ASSERT_NE(window.Slot(kSlot)->Control(), nullptr);
  EXPECT_FALSE(container::GetMember(&window, kSlot, std::to_string(container::PROP_Object)).empty());
  auto* view = place->findChild<QLabel*>();
  ASSERT_NE(view, nullptr);
  // The layout may settle only after an event turn, so the test waits until the view fills the
  // slot's whole rectangle.
  EXPECT_TRUE(QTest::qWaitFor([&] { return view->geometry() == place->rect(); }));
  EXPECT_TRUE(view->isVisible());

  const QSize grown = place->size() + QSize(30, 20);
  place->resize(grown);
  EXPECT_TRUE(QTest::qWaitFor([&] { return view->size() == grown; })) << "the view follows the slot's size";

  container::CallMember(&window, kSlot, std::to_string(container::PROP_Deactivate));
  EXPECT_EQ(ViewControl::closed, 1);
  // CloseView deleted the label, so after one close the slot has no label child left.
  EXPECT_EQ(place->findChild<QLabel*>(), nullptr);
}

TEST_F(SlotHostingTest, AControlStillInItsSlotIsLetGoWithTheWindow) {
  auto window = std::make_unique<Window>(TestWindowDescription(ticked_));
  Create(*window, "Test.View.1");
  ASSERT_NE(window->Slot(kSlot)->Control(), nullptr);
  // Destroying the window while the control is still created must close its view exactly once.
  window.reset();
  EXPECT_EQ(ViewControl::closed, 1);
}

TEST_F(SlotHostingTest, AMissingControlLibraryLeavesTheSlotEmpty) {
  QTemporaryDir folder;
  const std::string registry = folder.filePath("components.reg").toStdString();
  // A registry line has the form ProgID=library. Loading the file succeeds even though the library
  // does not exist, and only creation fails.
  std::ofstream(registry) << "Test.Missing.1=libmetadraw-nowhere.so\n";
  ASSERT_EQ(ole::ClassRegistry::Instance().LoadRegistryFile(registry), ole::S_OK);

  Window window(TestWindowDescription(ticked_));
  // An ID registered to a library that cannot load and an ID never registered must end the same
  // way.
  for (const char* progId : {"Test.Missing.1", "Test.Unregistered.1"}) {
    SCOPED_TRACE(progId);
    Create(window, progId);
    EXPECT_EQ(window.Slot(kSlot)->Control(), nullptr);
    EXPECT_TRUE(container::GetMember(&window, kSlot, std::to_string(container::PROP_Object)).empty());
    EXPECT_TRUE(window.ControlWidget(kSlot)->findChildren<QWidget*>().isEmpty());
  }
}

TEST(ProgramFoldersTest, TheComponentRegistryLiesInTheLibraryFolderBesideBin) {
  // The registry path is derived from the executable's path: bin is replaced by the sibling
  // lib/metadraw folder.
  EXPECT_EQ(ComponentRegistryPathFor("/opt/metadraw/bin/metadraw-demo"),
            std::filesystem::path("/opt/metadraw/lib/metadraw/components.reg"));
  EXPECT_EQ(DataFolder(), (ExecutableFolder() / ".." / "share" / "metadraw").lexically_normal());
  EXPECT_TRUE(std::filesystem::exists(DataFolder() / "WACancel.ico"));
}

} // namespace
} // namespace window
