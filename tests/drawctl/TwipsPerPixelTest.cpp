// Connect's measure of the screen, on screens of several densities that
// Qt does not scale: the offscreen platform's screens of
// ScreensOfSixDensities.json, named after their dots per inch. The first
// by name is the primary screen, whose density the fonts take: 96.
#include "drawctl/DrawingControlClass.h"

#include "platform/container/MessagePresenter.h"
#include "platform/window/Window.h"
#include "platform/window/WindowDescription.h"
#include "tests/support/controls/RecordingControl.h"
#include "tests/support/controls/ScopedControlFactory.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr std::int16_t kSlot = 3;

window::WindowDescription WindowWithADrawingSlot() {
  window::WindowDescription description;
  description.caption = "Twips";
  description.width = 200;
  description.height = 150;
  description.font = {"MS Sans Serif", 8, 400};
  description.controls = {window::OleControl(kSlot, {2, 2, 196, 146})};
  return description;
}

QScreen* ScreenNamed(const char* name) {
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen->name() == QLatin1String(name)) {
      return screen;
    }
  }
  return nullptr;
}

TEST(TwipsPerPixel, Are1440DividedByTheDotsPerInchOfTheWindowsScreenCutTowardZero) {
  // 150 dots per inch give 9.6 twips, cut to 9.
  const struct {
    const char* screen;
    std::int32_t twips;
  } cases[] = {{"1: 96 dpi", 15},  {"2: 100 dpi", 14}, {"3: 120 dpi", 12},
               {"4: 144 dpi", 10}, {"5: 150 dpi", 9},  {"6: 0 dpi", 0}};
  container::RecordingMessagePresenter boxes;
  container::ScopedMessagePresenter presenter{boxes};
  const auto control = testsupport::RecordingControl::Create();
  const testsupport::ScopedControlFactory factory(DrawingControlClass::kProgId,
                                                  ole::ComPtr<ole::IUnknown>(control->Unknown()));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    QScreen* screen = ScreenNamed(c.screen);
    ASSERT_NE(screen, nullptr) << "run with QT_QPA_PLATFORM=offscreen:configfile=ScreensOfSixDensities.json";
    window::Window window(WindowWithADrawingSlot());
    window.Widget()->setScreen(screen);
    window.Widget()->move(screen->geometry().topLeft() + QPoint(20, 20));
    window.Show(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.Widget()));
    ASSERT_EQ(window.Widget()->screen(), screen);
    DrawingControlClass wrapper;

    wrapper.Connect(&window, kSlot);

    EXPECT_EQ(wrapper.TWIPSPERPIXELX, c.twips);
    EXPECT_EQ(wrapper.TWIPSPERPIXELY, c.twips);
    wrapper.Disconnect();
  }
  EXPECT_TRUE(boxes.shown.empty());
}

} // namespace
