// The pages' shared control makers (config/PageParts.h).
#include "config/PageParts.h"

#include <QEvent>
#include <QListView>
#include <QStyledItemDelegate>
#include <limits>

#include "config/Configuration.h"
#include "config/DialogLook.h"

namespace config {

namespace {

// Entries of an open list are a fixed height.
class PlainItems : public QStyledItemDelegate {
 public:
  PlainItems(QObject* parent, int height) : QStyledItemDelegate(parent), FHeight(height) {}
  // Keeps the base delegate's width but replaces its height with FHeight, so every entry of the
  // open list is the same height whatever its font.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), FHeight};
  }

 private:
  int FHeight;
};

}  // namespace

ShowWatcher::ShowWatcher(QObject* page, std::function<void()> onShow)
    : QObject(page), FOnShow(std::move(onShow)) {
  // The watcher is parented to the page, so it is deleted with it, and it filters the page's own
  // events.
  page->installEventFilter(this);
}

bool ShowWatcher::eventFilter(QObject* watched, QEvent* event) {
  // Runs on every Show event, not only the first; the event is passed on, not consumed.
  if (event->type() == QEvent::Show && FOnShow) FOnShow();
  return QObject::eventFilter(watched, event);
}

// All three roles are set so the one call colours labels, line edits and drop-down lists alike.
void SetTextColour(QWidget* w, const QColor& colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, colour);
  p.setColor(QPalette::Text, colour);
  p.setColor(QPalette::ButtonText, colour);
  w->setPalette(p);
}

QLabel* MakePageLabel(QWidget* parent, const char* caption, int x, int y, const QFont& font,
                      const QColor& colour) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setFont(font);
  SetTextColour(label, colour);
  label->setContentsMargins(0, 0, 0, 0);
  // The label takes the size of its text before it is placed.
  label->adjustSize();
  label->move(x, y);
  return label;
}

QComboBox* MakePageList(QWidget* parent, int x, int y, int width, int height, int itemHeight) {
  auto* list = new QComboBox(parent);
  list->setEditable(false);
  list->setFont(MSSansSerif(11));
  SetTextColour(list, Qt::black);
  list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  list->setGeometry(x, y, width, height);
  list->setItemDelegate(new PlainItems(list, itemHeight));
  // With uniform sizes the view takes one entry's height for all, so long lists are not measured
  // entry by entry.
  if (auto* view = qobject_cast<QListView*>(list->view())) view->setUniformItemSizes(true);
  return list;
}

QLineEdit* MakeSettingEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  // Lifts QLineEdit's default limit of 32767 characters.
  edit->setMaxLength(std::numeric_limits<int>::max());
  return edit;
}

}  // namespace config
