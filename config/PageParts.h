#pragma once
// What the "Weather" and "RSS News" pages build their controls from: labels that take the size of
// their text, fixed-size drop-down lists of plain entries, and a watcher that runs a page's show
// handler each time the page becomes visible.
#include <QComboBox>
#include <QLabel>
#include <functional>

namespace config {

// Runs `onShow` each time the watched page becomes visible.
class ShowWatcher : public QObject {
 public:
  ShowWatcher(QObject* page, std::function<void()> onShow);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> FOnShow;
};

void SetTextColour(QWidget* w, const QColor& colour);

// A label showing `caption` translated (mark it with QT_TRANSLATE_NOOP("TForm2", ...)).
QLabel* MakePageLabel(QWidget* parent, const char* caption, int x, int y, const QFont& font,
                      const QColor& colour);

// A drop-down list that cannot be typed into, its entries plain text `itemHeight` pixels high in
// the open list. Its size is fixed, so it never measures its entries (a list may have thousands).
QComboBox* MakePageList(QWidget* parent, int x, int y, int width, int height, int itemHeight);

}  // namespace config
