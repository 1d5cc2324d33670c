#pragma once
// The toolkit's application object for the dialog tests: the offscreen platform, the dialog's look
// and the configuration mode's title; made once, kept for the whole test program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>
#include <functional>

#include "config/DialogLook.h"

inline QApplication& TestApp() {
  static QApplication* app = [] {
    static int argc = 1;
    static char name[] = "config_test";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto* made = new QApplication(argc, argv);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Screensaver Configuration"));
    config::UseDialogLook();
    return made;
  }();
  return *app;
}

// What a message box showed while `action` ran; the box is dismissed with OK.
struct SeenBox {
  int count = 0;
  QString title, text;
};

inline SeenBox WatchMessageBoxes(const std::function<void()>& action) {
  SeenBox seen;
  QTimer timer;
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      ++seen.count;
      seen.title = box->windowTitle();
      seen.text = box->text();
      box->accept();
    }
  });
  timer.start();
  action();
  timer.stop();
  return seen;
}

// Shows `top` on the offscreen screen and waits until it is exposed, so that input goes through
// the window system's path.
inline QWindow* ShowForInput(QWidget& top) {
  top.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&top));
  return top.windowHandle();
}

// A first base of a test fixture whose members are widgets: the application comes before them.
struct WithApp {
  WithApp() { TestApp(); }
};
