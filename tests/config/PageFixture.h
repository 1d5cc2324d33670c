#pragma once
// What the tests of the dialog's pages share: a private hive, the toolkit's application, the
// show's settings key, and the two things a user does on a page: turning to it with a click on its
// tab, and picking an entry of a drop-down list with the mouse.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <string>

#include "QtApp.h"
#include "config/Configuration.h"
#include "settings/Settings.h"
#include "support/TempHive.h"

class PageTest : public TempHive {
 protected:
  static inline const std::string kKey = settings::KeyPath(settings::kBrandName, settings::kSSName);

  void SetUp() override {
    TempHive::SetUp();
    TestApp();
  }

  // Shows the dialog and turns to page `index`, as a click on its tab does.
  static void ShowPage(config::TForm2& form, int index) {
    if (!form.isVisible()) ShowForInput(form);
    form.PageControl1->setCurrentIndex(index);
    ASSERT_TRUE(form.PageControl1->widget(index)->isVisible());
  }

  // Picks entry `text` of a drop-down list with the mouse: opens the list, clicks the entry. What
  // the list then shows is the page's to decide (a page may refuse a pick while it is busy).
  static void Pick(QComboBox* list, const QString& text) {
    const int at = list->findText(text, Qt::MatchExactly);
    ASSERT_GE(at, 0) << text.toStdString();
    list->showPopup();
    QAbstractItemView* view = list->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    const QModelIndex index = view->model()->index(at, list->modelColumn());
    view->scrollTo(index);
    const QPoint point = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
  }
};
