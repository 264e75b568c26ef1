/*
 * Checks how the main window looks: its title, font and size, its icon, each control's kind, text
 * and place, the layout at its smallest size, the Close button's icon, the File menu, and the
 * check box's first state. Places are written in dialog units, as the window declares them. They
 * are converted to pixels with the client area's actual font, so the expectations follow whatever
 * font the machine supplies. kControls is the table of expected controls. IsOfKind and Pixels turn
 * each row into checks against the widget that the window reports for that control number.
 */
#include "MainWindowTestSupport.h"

#include "platform/window/ProgramFolders.h"
#include "tests/support/WindowTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QFont>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <optional>

namespace apptest {
namespace {

// Where dialog units put a rectangle in the program's window, with the
// font that its client area really uses.
QRect Pixels(const window::Window& w, int x, int y, int width = 0, int height = 0) {
  // Converting with the client area's font, not a default one, keeps the expectation in step with
  // the pixels that the window itself computed.
  return window::testing::DialogUnitsInPixels(w.ClientArea()->font(), x, y, width, height);
}

// The three sorts of control that the client area holds.
enum class Kind { OleSlot, CheckBox, PushButton };

// One expected control: its number, its kind, the text a button shows, and its place in dialog
// units.
struct ControlRow {
  std::int16_t number;
  Kind kind;
  const char* text;
  int x;
  int y;
  // Empty: the control's natural size.
  std::optional<int> width;
  std::optional<int> height;
};

// The controls of the client area as a person sees them.
const ControlRow kControls[] = {
    {OLE, Kind::OleSlot, "", 2, 4, 311, 236},
    {SELECTRESIZEMODEON, Kind::CheckBox, "Select/Resize Mode On", 5, 256, std::nullopt, std::nullopt},
    {CANCELBUTTON, Kind::PushButton, "&Close", 265, 250, 47, 14},
};

// Maps a Kind to a type test on the control's widget. A kind outside the switch falls through to
// false.
bool IsOfKind(window::Window& w, std::int16_t number, Kind kind) {
  QWidget* widget = w.ControlWidget(number);
  switch (kind) {
  case Kind::OleSlot:
    // An OLE slot must have a slot object and must not be a button.
    return w.Slot(number) != nullptr && qobject_cast<QAbstractButton*>(widget) == nullptr;
  case Kind::CheckBox:
    return qobject_cast<QCheckBox*>(widget) != nullptr;
  case Kind::PushButton:
    return qobject_cast<QPushButton*>(widget) != nullptr;
  }
  return false;
}

TEST(MainWindowLayout, TheWindowHasItsCaptionFontAndSize) {
  MainWindowSession session;
  session.Run([](MainWindowSession& s) {
    const window::Window& w = s.Window();
    EXPECT_EQ(w.Widget()->windowTitle(), "MetaDraw Control Demo");
    const QFont font = w.ClientArea()->font();
    EXPECT_EQ(font.family(), "MS Sans Serif") << "the family asked for, whichever the system shows";
    EXPECT_EQ(font.pointSize(), 8);
    EXPECT_EQ(font.weight(), QFont::Normal);
    // 319 by 272 dialog units is the client area's declared size.
    EXPECT_EQ(w.ClientArea()->size(), Pixels(w, 0, 0, 319, 272).size());
  });
}

TEST(MainWindowLayout, TheTitleBarShowsTheApplicationIconFromTheIconTheme) {
  MainWindowSession session;
  session.Run([](MainWindowSession& s) {
    // The file must exist first; otherwise both icons would be empty and their pixels would still
    // match.
    ASSERT_TRUE(std::filesystem::exists(ApplicationIconFile())) << ApplicationIconFile();
    // The icon must lie in the icon theme's scalable apps folder.
    EXPECT_EQ(ApplicationIconFile().parent_path(), window::IconThemeFolder() / "scalable" / "apps");
    const QIcon theme(QString::fromStdString(ApplicationIconFile().string()));
    const QIcon shown = s.Window().Widget()->windowIcon();
    // The shown icon and the theme file are compared as images at each of three sizes, so the
    // check holds at each size at which the icon may be drawn.
    for (const int size : {16, 32, 48}) {
      SCOPED_TRACE(size);
      EXPECT_EQ(shown.pixmap(size).toImage(), theme.pixmap(size).toImage());
    }
  });
}

TEST(MainWindowLayout, EveryControlHasItsKindTextAndPlace) {
  MainWindowSession session;
  session.Run([](MainWindowSession& s) {
    window::Window& w = s.Window();
    for (const ControlRow& row : kControls) {
      SCOPED_TRACE(row.number);
      QWidget* widget = w.ControlWidget(row.number);
      ASSERT_NE(widget, nullptr);
      EXPECT_TRUE(IsOfKind(w, row.number, row.kind));
      const auto* button = qobject_cast<QAbstractButton*>(widget);
      // A widget that is not a button has no text, so it is held to an empty string; the OLE
      // slot's row gives exactly that.
      EXPECT_EQ(button != nullptr ? button->text() : QString(), row.text);

      // A missing size passes 0, so the conversion supplies only the top-left corner and sizeHint
      // gives the size. For example, the check box at 5,256 keeps its natural size.
      const QRect declared = Pixels(w, row.x, row.y, row.width.value_or(0), row.height.value_or(0));
      const QSize size(row.width ? declared.width() : widget->sizeHint().width(),
                       row.height ? declared.height() : widget->sizeHint().height());
      EXPECT_EQ(widget->geometry(), QRect(declared.topLeft(), size));
    }
    // Counts only direct children, so widgets inside the slot or inside the buttons do not count.
    // The client area must hold exactly the rows of the table.
    EXPECT_EQ(w.ClientArea()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(),
              static_cast<qsizetype>(std::size(kControls)))
        << "no other control";
  });
}

// The fonts differ between machines, and so do the pixels that the dialog
// units give: the window's smallest size is worked out from them.
TEST(MainWindowLayout, AtItsSmallestNoControlMeetsAnotherAndEveryTextShows) {
  MainWindowSession session;
  session.Run([](MainWindowSession& s) {
    window::Window& w = s.Window();
    const QSize smallest = w.ClientArea()->minimumSize();
    // The minimum must lie below the declared 319 by 272, so the layout really shrinks.
    EXPECT_LT(smallest.width(), Pixels(w, 0, 0, 319).width()) << "the window can be made narrower";
    EXPECT_LT(smallest.height(), Pixels(w, 0, 0, 0, 272).height()) << "and lower";

    // The widget's own minimum, then two sizes far under it. None of the three may push the client
    // area below its minimum.
    for (const QSize asked : {w.Widget()->minimumSize(), QSize(150, 120), QSize(40, 30)}) {
      SCOPED_TRACE(::testing::Message() << asked.width() << " x " << asked.height());
      w.Widget()->resize(asked);
      // A resize may take effect only after events have been processed, so the size is waited for
      // instead of being read at once.
      ASSERT_TRUE(QTest::qWaitFor([&] { return w.ClientArea()->size() == smallest; }))
          << w.ClientArea()->width() << " x " << w.ClientArea()->height();
      EXPECT_TRUE(window::testing::ControlsStandApartAndShowTheirTexts(w));
      EXPECT_FALSE(s.View()->size().isEmpty()) << "the drawing still shows";
    }
  });
}

TEST(MainWindowLayout, TheCloseButtonShowsTheCancelIcon) {
  MainWindowSession session;
  session.Run([](MainWindowSession& s) {
    const auto* button = qobject_cast<QPushButton*>(s.Window().ControlWidget(CANCELBUTTON));
    ASSERT_NE(button, nullptr);
    ASSERT_FALSE(button->icon().isNull());
    // Compared at the button's own icon size, the size at which the icon is drawn.
    const QIcon shipped(QString::fromStdString((window::DataFolder() / "WACancel.ico").string()));
    const QSize size = button->iconSize();
    EXPECT_EQ(button->icon().pixmap(size).toImage(), shipped.pixmap(size).toImage());
  });
}

TEST(MainWindowLayout, TheFileMenuShowsALineAboveExit) {
  MainWindowSession session;
  session.Run([](MainWindowSession& s) {
    window::Window& w = s.Window();
    // The menu bar must hold only File, and File must hold only a separator and Exit.
    const QList<QAction*> bar = w.Widget()->findChild<QMenuBar*>()->actions();
    ASSERT_EQ(bar.size(), 1);
    EXPECT_EQ(bar[0], w.MenuAction(FILE_MENU));
    EXPECT_EQ(bar[0]->text(), "&File");
    QMenu* file = bar[0]->menu();
    ASSERT_NE(file, nullptr);
    const QList<QAction*> entries = file->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0]->isSeparator());
    QAction* exit = entries[1];
    EXPECT_EQ(exit, w.MenuAction(FILEEXIT));
    EXPECT_EQ(exit->text(), "&Exit");

    // The menu must be shown and exposed before it can be grabbed. The line is looked for between
    // the menu's top and Exit's top row. Closing the menu afterwards leaves no popup open when the
    // session closes the window.
    file->popup(w.Widget()->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    EXPECT_TRUE(window::testing::ShowsLineBetween(file->grab().toImage(), 0, file->actionGeometry(exit).top()));
    file->close();
  });
}

TEST(MainWindowLayout, TheCheckBoxOpensUntickedWithTheFocusAndHandsItsTickToItsValue) {
  MainWindowSession session;
  session.Run([](MainWindowSession& s) {
    auto* box = qobject_cast<QCheckBox*>(s.Window().ControlWidget(SELECTRESIZEMODEON));
    ASSERT_NE(box, nullptr);
    // The focus is only reported once the window is active, so the test waits for that first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.Window().Widget()));
    EXPECT_TRUE(box->hasFocus());
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(s.Locals().checkBoxValue, 0);

    // Ticked with its signals held back, so that it is no choice and no
    // hook copies the states.
    {
      const QSignalBlocker unchosen(box);
      box->setChecked(true);
    }
    EXPECT_EQ(s.Locals().checkBoxValue, 0) << "the value follows the tick only when states are copied";
    // Copies the tick into checkBoxValue, the int that the window was built around through
    // MainWindowDescription.
    s.Window().CopyStatesToValues();
    EXPECT_EQ(s.Locals().checkBoxValue, 1);
  });
}

} // namespace
} // namespace apptest
