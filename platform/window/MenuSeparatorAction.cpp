#include "platform/window/MenuSeparatorAction.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace window {

namespace {

// The row that shows the line inside a menu. It is measured and painted by
// the menu's style with the menu's options, so it looks like the
// separators that the menu draws itself.
class SeparatorLine : public QWidget {
  Q_OBJECT

public:
  // The menu sees every mouse event over the line and ignores it there,
  // as over any separator.
  explicit SeparatorLine(QWidget* menu) : QWidget(menu) { setAttribute(Qt::WA_TransparentForMouseEvents); }

  // Some styles give a separator hardly more height than its line; half a
  // line of text keeps the line clear of the menu's frame.
  QSize sizeHint() const override {
    const QStyleOptionMenuItem option = Option();
    const QSize styled = Menu()->style()->sizeFromContents(QStyle::CT_MenuItem, &option, QSize(), Menu());
    return {styled.width(), std::max(styled.height(), fontMetrics().height() / 2)};
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QStyleOptionMenuItem option = Option();
    Menu()->style()->drawControl(QStyle::CE_MenuItem, &option, &painter, Menu());
  }

private:
  QWidget* Menu() const { return parentWidget(); }

  QStyleOptionMenuItem Option() const {
    QStyleOptionMenuItem option;
    option.initFrom(Menu());
    option.rect = rect();
    option.menuRect = Menu()->rect();
    option.menuItemType = QStyleOptionMenuItem::Separator;
    return option;
  }
};

} // namespace

MenuSeparatorAction::MenuSeparatorAction(QObject* parent) : QWidgetAction(parent) { setSeparator(true); }

QWidget* MenuSeparatorAction::createWidget(QWidget* menu) { return new SeparatorLine(menu); }

} // namespace window

#include "MenuSeparatorAction.moc"
