// For tests with browser pages: waiting on the event loop, loading a page and running a page's
// script to its result.
#pragma once

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <memory>

namespace Kestrin {

// Runs the event loop until done answers true; false when that took longer.
inline bool WaitFor(const std::function<bool()>& done, int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > milliseconds) return false;
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

// Starts the load and waits for it to finish, at most thirty seconds; whether it succeeded.
inline bool LoadPage(QWebEnginePage& page, const std::function<void()>& start) {
  bool loaded = false;
  bool ok = false;
  const QMetaObject::Connection connection =
      QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool result) {
        loaded = true;
        ok = result;
      });
  start();
  WaitFor([&] { return loaded; }, 30000);
  QObject::disconnect(connection);
  return ok;
}

// The script's result; invalid when it gave none within waitMs. The engine still answers a
// script given up on, later: the answer goes to state that outlives this call.
inline QVariant RunScript(QWebEnginePage& page, const QString& script, int waitMs = 10000) {
  struct Answer {
    bool finished = false;
    QVariant value;
  };
  const auto answer = std::make_shared<Answer>();
  page.runJavaScript(script, [answer](const QVariant& value) {
    answer->value = value;
    answer->finished = true;
  });
  WaitFor([&] { return answer->finished; }, waitMs);
  return answer->finished ? answer->value : QVariant();
}

// Sends the text as key presses to the browser view's focused widget, as typing would.
inline void TypeText(QWidget& browser, const QString& text) {
  QWidget* target = browser.focusProxy() ? browser.focusProxy() : &browser;
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
  }
}

// Runs the scenario and writes its failures to standard error: a death test's child reports
// none of its own, and the death test shows what the child wrote there. 0 without failures.
inline int RunReporting(const std::function<void()>& scenario) {
  ::testing::TestPartResultArray results;
  {
    const ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
    scenario();
  }
  int failures = 0;
  for (int i = 0; i < results.size(); ++i) {
    const ::testing::TestPartResult& result = results.GetTestPartResult(i);
    if (!result.failed()) continue;
    ++failures;
    std::fprintf(stderr, "%s:%d: %s\n", result.file_name() ? result.file_name() : "?",
                 result.line_number(), result.message());
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace Kestrin
