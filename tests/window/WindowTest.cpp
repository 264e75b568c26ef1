/*
 * Checks a window built from the test description. It covers control placement in dialog units
 * converted with the client area's real font, the controls' texts, states and icons, and the title
 * bar icon. It also covers menu order and separators, the client area's system handle, closing
 * without a manager, and the Resizer's spread strategy with its minimums and limits. The fixture
 * builds one window per test. Open shows it with the check box's ID and waits for exposure, and
 * Expected converts dialog units to pixels the way the window must.
 */
#include "platform/system/WindowHandles.h"
#include "platform/window/DialogUnits.h"
#include "platform/window/ProgramFolders.h"
#include "platform/window/Resizer.h"
#include "tests/support/WindowTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace window {
namespace {

using namespace window::testing;

class WindowTest : public ::testing::Test {
protected:
  void Open() {
    window_.Show(kCheckBox);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.Widget()));
  }

  // The pixel rectangle that dialog units give with the font the client
  // area really uses.
  QRect Expected(int x, int y, int width = 0, int height = 0) const {
    // Using the font the client area really has keeps the expectation right whichever font the
    // system put in place of the declared family.
    return DialogUnitsInPixels(window_.ClientArea()->font(), x, y, width, height);
  }
  // Compared with the client area's own size, these 240 by 200 dialog units give the size declared
  // for the test window.
  QSize DeclaredClientSize() const { return Expected(0, 0, 240, 200).size(); }

  QMenu* ToolsMenu() const { return window_.MenuAction(kToolsMenu)->menu(); }

  // Shows the menu on its own, as its menu bar title would.
  void PopUp(QMenu* menu) {
    // Pops the menu at the window's top-left corner in global coordinates, then waits for exposure
    // so that grabs and key presses reach it.
    menu->popup(window_.Widget()->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  }

  std::int32_t ticked_ = 0;
  Window window_{TestWindowDescription(ticked_)};
};

TEST_F(WindowTest, OpensWithTheControlsWhereTheFontsDialogUnitsPutThem) {
  Open();
  EXPECT_EQ(window_.Widget()->windowTitle(), "Window Under Test");
  EXPECT_EQ(window_.ClientArea()->size(), DeclaredClientSize());
  // The slot at 4,6 sized 230 by 150 and Done at 180,168 sized 50 by 16 are converted with the
  // same font as the window uses, so any rounding matches.
  EXPECT_EQ(window_.ControlWidget(kSlot)->geometry(), Expected(4, 6, 230, 150));
  EXPECT_EQ(window_.ControlWidget(kDoneButton)->geometry(), Expected(180, 168, 50, 16));

  QWidget* box = window_.ControlWidget(kCheckBox);
  EXPECT_EQ(box->pos(), Expected(4, 172).topLeft());
  // The check box declares only a position.
  EXPECT_EQ(box->size(), box->sizeHint()) << "a control without a size takes its natural one";

  // The font is whatever the system offers for the declared family, at the
  // declared size.
  EXPECT_EQ(window_.ClientArea()->font().pointSize(), 9);
  // The units' scale rests on the same average character width that Qt's metrics give for the
  // client font.
  EXPECT_EQ(window_.Units().AverageCharWidth(), QFontMetrics(window_.ClientArea()->font()).averageCharWidth());
}

TEST_F(WindowTest, ControlsShowTheirTextsStateAndIcon) {
  auto* box = qobject_cast<QCheckBox*>(window_.ControlWidget(kCheckBox));
  auto* button = qobject_cast<QPushButton*>(window_.ControlWidget(kDoneButton));
  ASSERT_NE(box, nullptr);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(box->text(), "Tick me");
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(button->text(), "&Done");
  // The button's icon file is looked up in DataFolder.
  EXPECT_FALSE(button->icon().isNull()) << "an icon is found in the program's data folder";
  EXPECT_EQ(window_.ControlWidget(kToolsMenu), nullptr) << "a menu is no widget of the client area";
  // No control in the description has ID 42.
  EXPECT_EQ(window_.ControlWidget(42), nullptr);

  std::int32_t preset = 1;
  WindowDescription description;
  // ID 7 is a check box whose value variable already holds 1, so it starts ticked.
  description.controls = {CheckBox(7, "Ticked", {0, 0}, preset)};
  Window ticked(description);
  EXPECT_TRUE(qobject_cast<QCheckBox*>(ticked.ControlWidget(7))->isChecked()) << "the value variable sets the tick";
}

TEST_F(WindowTest, TheTitleBarShowsTheDeclaredIconOrTheApplications) {
  Open();
  const QIcon declared(QString::fromStdString((DataFolder() / "WACancel.ico").string()));
  ASSERT_FALSE(declared.isNull());
  // The window's icon and the one loaded here are separate QIcon objects, so they are compared by
  // their 32-pixel images.
  EXPECT_EQ(window_.Widget()->windowIcon().pixmap(32).toImage(), declared.pixmap(32).toImage());

  Window plain(WindowDescription{});
  // Without a declared icon, the window shows the application's own icon, with the same cache key.
  EXPECT_EQ(plain.Widget()->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}

TEST_F(WindowTest, MenuEntriesStandInTheirDeclaredOrder) {
  const QList<QAction*> bar = window_.Widget()->findChild<QMenuBar*>()->actions();
  ASSERT_EQ(bar.size(), 1);
  EXPECT_EQ(bar[0], window_.MenuAction(kToolsMenu));
  EXPECT_EQ(bar[0]->text(), "&Tools");
  const QList<QAction*> entries = ToolsMenu()->actions();
  // Declared order: separator, Hello, separator, Quit, separator.
  ASSERT_EQ(entries.size(), 5);
  EXPECT_TRUE(entries[0]->isSeparator());
  EXPECT_EQ(entries[1], window_.MenuAction(kHelloItem));
  EXPECT_TRUE(entries[2]->isSeparator());
  EXPECT_EQ(entries[3], window_.MenuAction(kQuitItem));
  EXPECT_TRUE(entries[4]->isSeparator());
  EXPECT_EQ(entries[3]->text(), "&Quit");
}

// A plain Qt separator that stands first or last in a menu is drawn under
// the menu's frame; a declared one shows wherever it stands, in every
// style.
TEST_F(WindowTest, DeclaredSeparatorsShowALineWhereverTheyStand) {
  Open();
  QMenu* menu = ToolsMenu();
  for (const QString& name : QStyleFactory::keys()) {
    SCOPED_TRACE(name.toStdString());
    // Each installed style is tried in turn. The style is created fresh and owned here for this
    // iteration only.
    const std::unique_ptr<QStyle> style(QStyleFactory::create(name));
    menu->setStyle(style.get());
    PopUp(menu);
    const QImage picture = menu->grab().toImage();
    const QRect hello = menu->actionGeometry(window_.MenuAction(kHelloItem));
    const QRect quit = menu->actionGeometry(window_.MenuAction(kQuitItem));
    // Each span takes in the rows of the items next to the line, whose
    // margins may be all the room a style leaves around it.
    EXPECT_TRUE(ShowsLineBetween(picture, 0, hello.bottom() + 1)) << "first";
    EXPECT_TRUE(ShowsLineBetween(picture, hello.top(), quit.bottom() + 1)) << "between items";
    EXPECT_TRUE(ShowsLineBetween(picture, quit.top(), picture.height())) << "last";
    menu->close();
    // The style is reset before the unique_ptr deletes it, so the menu never keeps a destroyed
    // style.
    menu->setStyle(nullptr);
  }
}

TEST_F(WindowTest, ASeparatorCannotBeReachedWithTheKeysHoveredOrChosen) {
  Open();
  QMenu* menu = ToolsMenu();
  QAction* hello = window_.MenuAction(kHelloItem);
  QAction* quit = window_.MenuAction(kQuitItem);
  PopUp(menu);
  // Down with nothing active goes to Hello, then to Quit, then wraps to Hello, skipping every
  // separator.
  for (QAction* next : {hello, quit, hello}) {
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_EQ(menu->activeAction(), next);
  }

  QSignalSpy chosen(menu, &QMenu::triggered);
  // Index 2 is the separator between Hello and Quit.
  QAction* between = menu->actions().at(2);
  QTest::mouseMove(menu, menu->actionGeometry(hello).center());
  EXPECT_EQ(menu->activeAction(), hello);
  QTest::mouseMove(menu, menu->actionGeometry(between).center());
  // Hovering the line clears the active action instead of highlighting the separator.
  EXPECT_EQ(menu->activeAction(), nullptr) << "the line is not highlighted";
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(between).center());
  // A click on the line triggers no action.
  EXPECT_TRUE(chosen.isEmpty());
  menu->close();
}

TEST_F(WindowTest, AltWithTheMarkedLetterOpensTheMenu) {
  Open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.Widget()));
  // Alt with the T that &Tools marks opens the Tools menu.
  QTest::keyClick(window_.Widget(), Qt::Key_T, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ToolsMenu()->isVisible(); }));
  ToolsMenu()->close();
}

TEST_F(WindowTest, TheClientAreaHasAHandleWithTheScreensMetrics) {
  const sys::WindowHandle handle = window_.ClientHandle();
  // A handle of 0 names no window.
  ASSERT_NE(handle, 0);
  EXPECT_EQ(sys::WidgetFromHandle(handle), window_.ClientArea());
  const sys::DeviceContext dc = sys::GetDC(handle);
  // The device context reports the client area screen's logical horizontal dots per inch, rounded.
  EXPECT_EQ(sys::GetDeviceCaps(dc, sys::LOGPIXELSX), qRound(window_.ClientArea()->screen()->logicalDotsPerInchX()));
  // Releasing the context gives 1.
  EXPECT_EQ(sys::ReleaseDC(handle, dc), 1);

  std::int32_t ticked = 0;
  auto other = std::make_unique<Window>(TestWindowDescription(ticked));
  const sys::WindowHandle gone = other->ClientHandle();
  EXPECT_NE(gone, handle);
  other.reset();
  // Once the window is destroyed, its handle resolves to nothing and GetDC gives 0.
  EXPECT_EQ(sys::GetDC(gone), 0) << "the handle of a destroyed window names nothing";
}

TEST_F(WindowTest, ClosingAWindowThatNoManagerRunsHidesIt) {
  Open();
  // With no manager running, the request only hides the window.
  window_.RequestClose();
  EXPECT_FALSE(window_.Widget()->isVisible());
}

TEST_F(WindowTest, TheResizerStretchesTheSlotAndKeepsTheOthersAtTheirCorners) {
  Open();
  Resizer resizer;
  // 7 names no strategy, so Attach refuses it.
  EXPECT_FALSE(resizer.Attach(window_, 7)) << "an unknown strategy";
  ASSERT_TRUE(resizer.Attach(window_, Resizer::kStrategySpread));
  const QRect slot = window_.ControlWidget(kSlot)->geometry();
  const QRect box = window_.ControlWidget(kCheckBox)->geometry();
  const QRect button = window_.ControlWidget(kDoneButton)->geometry();

  const struct {
    int across;
    int down;
  } changes[] = {{120, 80}, {-40, -30}, {0, 0}};
  for (const auto& change : changes) {
    SCOPED_TRACE(::testing::Message() << change.across << "," << change.down);
    const QSize frame = window_.Widget()->size();
    // The frame grows by the same amount as the client area, and the wait confirms that before any
    // geometry is compared.
    window_.Widget()->resize(frame + QSize(change.across, change.down));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window_.ClientArea()->size() == DeclaredClientSize() + QSize(change.across, change.down); }));
    // The slot stretches at its fixed top-left, the check box keeps its distance to the bottom
    // edge, and Done keeps its distance to the bottom-right corner.
    EXPECT_EQ(window_.ControlWidget(kSlot)->geometry(), slot.adjusted(0, 0, change.across, change.down));
    EXPECT_EQ(window_.ControlWidget(kCheckBox)->geometry(), box.translated(0, change.down));
    EXPECT_EQ(window_.ControlWidget(kDoneButton)->geometry(), button.translated(change.across, change.down));
    window_.Widget()->resize(frame);
  }
}

TEST_F(WindowTest, TheResizerStopsTheWindowWhereItsControlsWouldMeet) {
  Open();
  const QRect slot = window_.ControlWidget(kSlot)->geometry();
  Resizer resizer;
  ASSERT_TRUE(resizer.Attach(window_, Resizer::kStrategySpread));
  // The strategy sets this client minimum, and it must be smaller than the declared size both
  // ways.
  const QSize smallest = window_.ClientArea()->minimumSize();
  ASSERT_LT(smallest.width(), DeclaredClientSize().width());
  ASSERT_LT(smallest.height(), DeclaredClientSize().height());

  // The window manager honours the window's minimum; asking for less
  // gives it.
  for (const QSize asked : {window_.Widget()->minimumSize(), QSize(40, 30)}) {
    // Asking for the window's own minimum and for 40 by 30, far below it, must both end at the
    // same smallest client area.
    SCOPED_TRACE(::testing::Message() << asked.width() << " x " << asked.height());
    window_.Widget()->resize(asked);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_.ClientArea()->size() == smallest; }))
        << window_.ClientArea()->width() << " x " << window_.ClientArea()->height();
    EXPECT_TRUE(ControlsStandApartAndShowTheirTexts(window_));
    // right() gives the last pixel inside the check box, so at the smallest width Done starts one
    // pixel past it.
    EXPECT_EQ(window_.ControlWidget(kDoneButton)->x(), window_.ControlWidget(kCheckBox)->geometry().right() + 1)
        << "the button comes up to the check box";
    // Integer division: a slot 150 pixels high would keep 37.
    EXPECT_EQ(window_.ControlWidget(kSlot)->height(), slot.height() / 4) << "the slot keeps a quarter of its height";
  }
}

TEST_F(WindowTest, TheResizerKeepsTheClientAreaWithinItsLimits) {
  Resizer resizer;
  // Limits are given in dialog units and converted with the window's units: 200 by 180 as the
  // minimum and 400 by 300 as the maximum.
  ASSERT_TRUE(resizer.Attach(window_, Resizer::kStrategySpread, QSize(200, 180), QSize(400, 300)));
  EXPECT_EQ(window_.ClientArea()->minimumSize(), window_.Units().ToPixels(200, 180));
  EXPECT_EQ(window_.ClientArea()->maximumSize(), window_.Units().ToPixels(400, 300));

  ASSERT_TRUE(resizer.Attach(window_, Resizer::kStrategySpread, QSize(10, 10)));
  // A minimum of 10 by 10 lies below the point where the controls meet, so the strategy's larger
  // minimum is kept in both directions.
  EXPECT_GT(window_.ClientArea()->minimumWidth(), window_.Units().ToPixelsX(10))
      << "a minimum at which the controls would meet gives way to the strategy's";
  EXPECT_GT(window_.ClientArea()->minimumHeight(), window_.Units().ToPixelsY(10));
}

} // namespace
} // namespace window
