// Small declarations that many modules share: system folders, the base of background services
// and the progress indicators.
#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace Kestrin {

// The base of the program's background services; a disabled service keeps its timers but they
// do nothing.
class Service {
 public:
  virtual ~Service() = default;
  virtual bool IsEnabled() const = 0;
  virtual void Enable() = 0;
  virtual void Disable() = 0;
};

// How long operations report progress; the indicator adds nothing to the captions it is given.
class ProgressIndicator {
 public:
  virtual ~ProgressIndicator() = default;
  // Position 0 to 100. A caption replaces the one shown (a count in it moves on); an empty one
  // keeps it.
  virtual void ShowProgress(const QString& caption, int position) = 0;
  virtual void ShowText(const QString& text) = 0;
  // For work that cannot tell how far it got: the text with a bar that only shows it is busy.
  virtual void ShowBusy(const QString& text) { ShowText(text); }
  virtual void Hide() = 0;
};

class CancelableProgressIndicator : public ProgressIndicator {
 public:
  // Once true, stays true.
  virtual bool IsCancelled() = 0;
};

// Makes a long operation's indicator (the status bar's in the program).
using ProgressFactory = std::function<std::unique_ptr<ProgressIndicator>()>;
using CancelableProgressFactory = std::function<std::unique_ptr<CancelableProgressIndicator>()>;

// The user's documents folder, with a trailing "/".
QString GetMyDocumentsFolder();
// The folder of programs started with the desktop session, with a trailing "/".
QString GetStartupFolder();
// The system's temporary folder, with a trailing "/".
QString GetTempFolder();

}  // namespace Kestrin
