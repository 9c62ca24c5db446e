/*
 * Stands in for the real logger in tests by collecting message texts in public lists that a test
 * reads directly; nothing is filtered or written elsewhere.
 */
#pragma once

#include <QString>
#include <QStringList>

#include "logging/logger.h"

namespace Kestrin {

// For tests: keeps the texts of warnings, information and debug lines; every level is on.
class RecordingLogger : public Logger {
 public:
  // Fixed at Trace whatever SetLevel is given, in agreement with IsEnabled.
  LogLevel GetLevel() const override { return LogLevel::Trace; }
  void SetLevel(LogLevel) override {}
  // Fatal and Error texts are discarded, so a test cannot see them here.
  void Fatal(const QString&, const char*, int) override {}
  void Fatal(const QString&, const LogProperties&, const char*, int) override {}
  void Error(const QString&, const char*, int) override {}
  void Error(const QString&, const LogProperties&, const char*, int) override {}
  void Warning(const QString& text, const char*, int) override { warnings << text; }
  // Keeps the text but not the properties. Information and Debug calls with properties are dropped
  // entirely.
  void Warning(const QString& text, const LogProperties&, const char*, int) override {
    warnings << text;
  }
  void Information(const QString& text, const char*, int) override { information << text; }
  void Information(const QString&, const LogProperties&, const char*, int) override {}
  void Debug(const QString& text, const char*, int) override { debug << text; }
  void Debug(const QString&, const LogProperties&, const char*, int) override {}
  void Trace(const QString&, const char*, int) override {}
  void Trace(const QString&, const LogProperties&, const char*, int) override {}
  void StartTimer(const QString&) override {}
  void LogElapsed(const QString&) override {}
  bool IsEnabled(LogLevel) const override { return true; }

  // Texts stay in call order with repeats, and the lists grow until the test clears them.
  QStringList warnings;
  QStringList information;
  QStringList debug;
};

}  // namespace Kestrin
