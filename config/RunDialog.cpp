#include "config/RunDialog.h"

#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QWindow>
#include <cstdio>
#include <memory>

#include "config/Configuration.h"
#include "config/DialogLook.h"
#include "config/Translations.h"
#include "platform/process/StopSignals.h"
#include "platform/x11/ForeignWindow.h"

namespace config {

namespace {

QtMessageHandler gToolkitMessages = nullptr;

// The toolkit says "The X11 connection broke ..." when its display server has gone away, and then
// ends the process with 1 (its own exit, or Xlib's). Nothing is lost by ending here instead: the
// dialog writes only on OK, and every write replaces the settings file whole. So the run ends as
// the show's does, with one line and 0.
void OnToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("The X11 connection broke"))) {
    static const char line[] =
        "sorvanta: the display server has gone away; the settings dialog ends without saving.\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, line, sizeof line - 1);
    ::_exit(0);
  }
  if (gToolkitMessages) gToolkitMessages(type, context, message);
}

}  // namespace

void RunDialog(std::uint32_t owner) {
  // The toolkit ends the process when it cannot reach its display, so the display is tried
  // first (unless another of the toolkit's platforms was chosen explicitly).
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qgetenv("QT_QPA_PLATFORM") == "xcb") {
    const auto window = x11::ForeignWindow::Open(owner);
    if (!window) {
      std::fputs(
          "sorvanta: no display to show the configuration on (DISPLAY is not set, or its X server cannot "
          "be reached)\n",
          stderr);
      return;
    }
    if (owner != 0 && window->State() == x11::WindowState::Gone) owner = 0;
  } else {
    owner = 0;
  }

  gToolkitMessages = qInstallMessageHandler(OnToolkitMessage);
  static int argc = 1;
  static char name[] = "sorvanta";
  static char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  UseSessionLanguage();
  QGuiApplication::setApplicationDisplayName(
      QCoreApplication::translate("TForm2", "Screensaver Configuration"));
  UseDialogLook();

  // SIGTERM, SIGINT and SIGHUP end the run like the close box: nothing is written, the exit code is
  // 0. The descriptor stays readable once a signal came, so the notifier goes quiet after it fires.
  bool stopped = process::StopRequested();
  TForm2* shown = nullptr;
  std::unique_ptr<QSocketNotifier> stop;
  if (process::StopDescriptor() >= 0) {
    stop = std::make_unique<QSocketNotifier>(process::StopDescriptor(), QSocketNotifier::Read);
    QObject::connect(stop.get(), &QSocketNotifier::activated, [&] {
      stop->setEnabled(false);
      stopped = true;
      if (shown) shown->close();
      // Also leaves a message box that is open (every event loop ends).
      QCoreApplication::quit();
    });
  }
  if (stopped) return;

  TForm2 form;
  // A stop that came while the dialog opened (a message box about the settings was up) ends it.
  if (stopped || process::StopRequested()) return;
  shown = &form;
  form.winId();  // the native window, so it can name its owner
  std::unique_ptr<QWindow> ownerWindow;
  if (owner != 0) {
    ownerWindow.reset(QWindow::fromWinId(owner));
    if (ownerWindow && form.windowHandle()) form.windowHandle()->setTransientParent(ownerWindow.get());
  }
  // The run ends when the dialog closes (the owner's window, not ours, stays open).
  if (QWindow* handle = form.windowHandle())
    QObject::connect(handle, &QWindow::visibleChanged, [](bool visible) {
      if (!visible) QCoreApplication::quit();
    });
  form.show();
  QApplication::exec();
  shown = nullptr;
  if (form.windowHandle()) form.windowHandle()->setTransientParent(nullptr);
}

}  // namespace config
