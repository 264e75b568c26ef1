#pragma once

#include <QWidgetAction>

namespace window {

// A separator line that a menu always shows, in any position. Qt draws a
// plain separator that stands first in a menu under the menu's frame,
// where nobody sees it; this one is a row of its own, with room above and
// below the line, painted as the menu's style paints a separator. It is a
// separator to the menu, so it cannot be hovered, chosen or reached with
// the arrow keys.
class MenuSeparatorAction : public QWidgetAction {
  Q_OBJECT

public:
  explicit MenuSeparatorAction(QObject* parent);

protected:
  QWidget* createWidget(QWidget* menu) override;
};

} // namespace window
