// Update checks. On this system the program is installed and updated by the system's package
// manager, so the updater downloads nothing: it keeps the feed address and the version it would
// report, and a check tells the user where updates come from. The service ties the updater to
// the application's events: configured once the program has started, initialised at the first
// idle moment after that, cleaned up when the program exits.
#pragma once

#include <QString>
#include <memory>

#include "base/shared_types.h"
#include "startup/application_events.h"

namespace Kestrin {

class App;

class ApplicationUpdater {
 public:
  // Runs Cleanup first.
  virtual ~ApplicationUpdater() = default;
  virtual void Configure() = 0;
  // At most once until Cleanup.
  virtual void Init() = 0;
  virtual void SetAppcastUrl() = 0;
  virtual void Cleanup() = 0;
  virtual bool GetAutomaticCheck() = 0;
  virtual void SetAutomaticCheck(bool enabled) = 0;
  // Initialises first, so a check works before the service has.
  virtual void CheckWithUi() = 0;
};

// The feed address with the edition, build number and channel of the application, in this order.
QString MakeAppcastUrl(const App& app);

class PackageManagerApplicationUpdater : public ApplicationUpdater {
 public:
  explicit PackageManagerApplicationUpdater(App& app);
  ~PackageManagerApplicationUpdater() override;
  void Configure() override;
  void Init() override;
  void SetAppcastUrl() override;
  void Cleanup() override;
  // Never automatic: the package manager decides when to update.
  bool GetAutomaticCheck() override;
  void SetAutomaticCheck(bool enabled) override;
  // Tells the user that updates come from the system's package manager.
  void CheckWithUi() override;

  bool IsInitialized() const { return initialized_; }
  const QString& GetConfiguredAppcastUrl() const { return appcastUrl_; }
  // "<version text> [<build number>]".
  const QString& GetConfiguredVersionText() const { return versionText_; }

 private:
  App& app_;
  bool initialized_ = false;
  QString appcastUrl_;
  QString versionText_;
};

std::unique_ptr<ApplicationUpdater> CreateApplicationUpdater(App& app);

// Whether the running instance can exit now for an update (its answer within 2000 ms).
bool CanShutdownForUpdate();
// Asks the running instance to exit as soon as it can.
void RequestShutdownForUpdate();

class AppUpdaterServiceImpl : public Service, public ApplicationEventListener {
 public:
  // Borrows both and listens to the dispatcher until destroyed.
  AppUpdaterServiceImpl(ApplicationUpdater& updater,
                        EventDispatcher<ApplicationEventListener>& events);
  ~AppUpdaterServiceImpl() override;

  bool IsEnabled() const override { return enabled_; }
  void Enable() override { enabled_ = true; }
  // Does not stop an updater already initialised.
  void Disable() override { enabled_ = false; }

  void OnApplicationStarted(const EventArgs& args) override;
  void OnApplicationIdle(const ApplicationIdleEventArgs& args) override;
  void OnApplicationExiting(const EventArgs& args) override;

 private:
  ApplicationUpdater& updater_;
  EventDispatcher<ApplicationEventListener>& events_;
  bool enabled_ = true;
  bool startPending_ = false;
};

}  // namespace Kestrin
