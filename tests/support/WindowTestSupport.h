#pragma once

#include "platform/window/Window.h"
#include "platform/window/WindowDescription.h"
#include "platform/window/WindowManager.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRect>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <vector>

namespace window::testing {

// How long a test may keep one window's event loop running before the
// watchdog ends it. It stays well within the 300 s that CTest gives a test,
// so that a window that does not close fails with a message instead of
// being killed.
inline constexpr int kWindowTestLimitMs = 240000;
// The longest a step inside a window test may wait for a condition: shorter
// than the limit, so that a slow step fails as itself and its window still
// closes in time.
inline constexpr int kLongestStepWaitMs = kWindowTestLimitMs / 2;

// Control numbers of the test window.
inline constexpr std::int16_t kToolsMenu = 1;
inline constexpr std::int16_t kQuitItem = 2;
inline constexpr std::int16_t kSlot = 3;
inline constexpr std::int16_t kCheckBox = 4;
inline constexpr std::int16_t kDoneButton = 5;
inline constexpr std::int16_t kHelloItem = 6;

// A window with an icon of the data folder and a control of every kind the
// platform offers: a menu whose separators stand first, between its items
// and last, an OLE control slot, a check box bound to ticked, and a push
// button with an icon. "&Quit" and "&Done" close the window as its close
// box does; "&Hello" is accepted.
inline WindowDescription TestWindowDescription(std::int32_t& ticked) {
  WindowDescription description;
  description.caption = "Window Under Test";
  description.icon = "WACancel.ico";
  description.width = 240;
  description.height = 200;
  description.font = {"DejaVu Sans", 9, 400};
  description.controls = {
      Menu(kToolsMenu, "&Tools"),
      MenuSeparator(kToolsMenu),
      MenuItem(kHelloItem, "&Hello", kToolsMenu),
      MenuSeparator(kToolsMenu),
      MenuItem(kQuitItem, "&Quit", kToolsMenu, StandardAction::CloseWindow),
      MenuSeparator(kToolsMenu),
      OleControl(kSlot, {4, 6, 230, 150}),
      CheckBox(kCheckBox, "Tick me", {4, 172}, ticked),
      PushButton(kDoneButton, "&Done", {180, 168, 50, 16}, "WACancel.ico", StandardAction::CloseWindow),
  };
  return description;
}

// Where dialog units put a control with a font, worked out from the font's
// own metrics: a quarter of its average character width across, an eighth
// of its height down.
inline QRect DialogUnitsInPixels(const QFont& font, int x, int y, int width = 0, int height = 0) {
  const QFontMetrics metrics(font);
  const double across = metrics.averageCharWidth() / 4.0;
  const double down = metrics.height() / 8.0;
  return {qRound(x * across), qRound(y * down), qRound(width * across), qRound(height * down)};
}

// Whether a check box or push button shows the whole of its text: the room
// that its style leaves for its label holds the text in the button's own
// font, and a push button's icon beside it (Qt puts 4 pixels between them).
inline ::testing::AssertionResult ShowsItsWholeText(const QAbstractButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  option.icon = button.icon();
  option.iconSize = button.iconSize();
  const bool checkBox = qobject_cast<const QCheckBox*>(&button) != nullptr;
  const QRect room = button.style()->subElementRect(
      checkBox ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &option, &button);
  QSize needed = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
  if (!checkBox && !button.icon().isNull()) {
    needed =
        QSize(needed.width() + button.iconSize().width() + 4, std::max(needed.height(), button.iconSize().height()));
  }
  if (room.width() < needed.width() || room.height() < needed.height()) {
    return ::testing::AssertionFailure() << button.text().toStdString() << " needs " << needed.width() << " x "
                                         << needed.height() << " pixels and has " << room.width() << " x "
                                         << room.height();
  }
  return ::testing::AssertionSuccess();
}

// Whether every control of a window's client area lies inside it, meets no
// other control and shows its whole text.
inline ::testing::AssertionResult ControlsStandApartAndShowTheirTexts(const Window& window) {
  const QWidget* client = window.ClientArea();
  const QList<QWidget*> controls = client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (auto control = controls.begin(); control != controls.end(); ++control) {
    const QRect place = (*control)->geometry();
    if (!client->rect().contains(place)) {
      return ::testing::AssertionFailure()
             << (*control)->metaObject()->className() << " at " << place.x() << "," << place.y() << " " << place.width()
             << " x " << place.height() << " stands partly outside the client area of " << client->width() << " x "
             << client->height();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(*control)) {
      if (::testing::AssertionResult shows = ShowsItsWholeText(*button); !shows) {
        return shows;
      }
    }
    for (auto other = std::next(control); other != controls.end(); ++other) {
      if (place.intersects((*other)->geometry())) {
        return ::testing::AssertionFailure()
               << (*control)->metaObject()->className() << " overlaps " << (*other)->metaObject()->className();
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Whether a picture of a menu shows a drawn line between the rows top and
// bottom (bottom excluded): a row that differs clearly from the menu's
// background across most of its width, with rows of background above and
// below it inside that span, so that the menu's frame and the items do not
// count as one. The rows are the widget's; on a screen of more pixels than
// one a unit, each spans several of the picture's.
inline bool ShowsLineBetween(const QImage& picture, int top, int bottom) {
  const double ratio = picture.devicePixelRatio();
  std::map<QRgb, int> uses;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      ++uses[picture.pixel(x, y)];
    }
  }
  const QRgb background = std::max_element(uses.begin(), uses.end(), [](const auto& a, const auto& b) {
                            return a.second < b.second;
                          })->first;
  const auto differing = [&](int y) {
    int count = 0;
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb pixel = picture.pixel(x, y);
      const int distance = std::abs(qRed(pixel) - qRed(background)) + std::abs(qGreen(pixel) - qGreen(background)) +
                           std::abs(qBlue(pixel) - qBlue(background));
      count += distance > 48 ? 1 : 0;
    }
    return count;
  };
  const auto isBackground = [&](int y) { return differing(y) * 10 < picture.width(); };
  const auto isLine = [&](int y) { return differing(y) * 3 > picture.width() * 2; };

  int y = std::max(static_cast<int>(std::floor(top * ratio)), 0);
  bottom = std::min(static_cast<int>(std::ceil(bottom * ratio)), picture.height());
  while (y < bottom && !isBackground(y)) {
    ++y;
  }
  while (y < bottom && !isLine(y)) {
    ++y;
  }
  while (y < bottom && !isBackground(y)) {
    ++y;
  }
  return y < bottom;
}

// A controller that records what its hooks see and runs the test's steps
// once the window is open, from the event loop.
class RecordingController : public WindowManager {
public:
  using WindowManager::WindowManager;

  std::uint8_t Initialise() override {
    ++initialised;
    if (const std::uint8_t code = WindowManager::Initialise()) {
      return code;
    }
    SetFirstControl(kCheckBox);
    Open();
    if (whenOpen) {
      QTimer::singleShot(0, [this] { whenOpen(*this); });
    }
    return RESULT_Continue;
  }

  std::uint8_t Shutdown() override {
    ++shutdowns;
    return WindowManager::Shutdown();
  }

  std::uint8_t HandleAccepted() override {
    accepted.push_back(AcceptedControl());
    if (onAccepted) {
      onAccepted(*this);
    }
    return WindowManager::HandleAccepted();
  }

  std::uint8_t HandleWindowEvent() override {
    windowEvents.push_back(CurrentEvent());
    if (onWindowEvent) {
      onWindowEvent(*this);
    }
    return WindowManager::HandleWindowEvent();
  }

  std::function<void(RecordingController&)> whenOpen;
  std::function<void(RecordingController&)> onAccepted;
  std::function<void(RecordingController&)> onWindowEvent;
  int initialised = 0;
  int shutdowns = 0;
  std::vector<std::int16_t> accepted;
  std::vector<std::int32_t> windowEvents;
};

// Ends every event loop of the thread if a test has not closed its window
// in time, so that a broken close fails the test instead of hanging it.
class LoopWatchdog {
public:
  LoopWatchdog() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [] {
      ADD_FAILURE() << "the window did not close";
      QCoreApplication::exit(1);
    });
    timer_.start(kWindowTestLimitMs);
  }

private:
  QTimer timer_;
};

} // namespace window::testing
