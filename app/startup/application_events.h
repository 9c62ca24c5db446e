// The events of the application as a whole. Every operation has an empty body, so a listener
// overrides only what it needs; each is raised by one place of the program.
#pragma once

#include <QString>

#include "base/event_dispatcher.h"

namespace Kestrin {

class ApplicationIdleEventArgs : public EventArgs {
 public:
  explicit ApplicationIdleEventArgs(bool idle) : idle(idle) {}
  bool idle;
};

class ApplicationActiveBackupsChangedEventArgs : public EventArgs {
 public:
  explicit ApplicationActiveBackupsChangedEventArgs(int count) : count(count) {}
  int count;
};

class ApplicationNewLogMessagesEventArgs : public EventArgs {
 public:
  explicit ApplicationNewLogMessagesEventArgs(int count) : count(count) {}
  int count;
};

class ApplicationThemeChangedEventArgs : public EventArgs {
 public:
  explicit ApplicationThemeChangedEventArgs(QString theme) : theme(std::move(theme)) {}
  QString theme;
};

class ApplicationEventListener {
 public:
  virtual ~ApplicationEventListener() = default;
  // Once the first main window is shown.
  virtual void OnApplicationStarted(const EventArgs&) {}
  // At the start of shut-down, after the exiting marker is set and before the windows close.
  virtual void OnApplicationExiting(const EventArgs&) {}
  virtual void OnApplicationIdle(const ApplicationIdleEventArgs&) {}
  virtual void OnApplicationAwake(const EventArgs&) {}
  virtual void OnMainWindowHidden(const EventArgs&) {}
  virtual void OnOptionsChanged(const EventArgs&) {}
  virtual void OnActiveBackupsChanged(const ApplicationActiveBackupsChangedEventArgs&) {}
  virtual void OnNewLogMessages(const ApplicationNewLogMessagesEventArgs&) {}
  // Only when the theme in use really changed.
  virtual void OnThemeChanged(const ApplicationThemeChangedEventArgs&) {}
  virtual void OnClipboardChanged(const EventArgs&) {}
};

using ApplicationEventDispatcherImpl = EventDispatcherImpl<ApplicationEventListener>;

}  // namespace Kestrin
