#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace canvas::driver {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
  Q_OBJECT

public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int count = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++count;
    }
    return false;
  }
};

} // namespace canvas::driver
