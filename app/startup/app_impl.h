// The application object of the program. It owns what it creates; the constructor also makes
// the configuration and local data folders and opens the resource package beside the program.
#pragma once

#include "base/app_analytics.h"
#include "startup/app.h"

namespace Kestrin {

class AppUpdaterServiceImpl;
class FormsAsideCloser;

class AppImpl : public App {
 public:
  // analytics: what makes the usage statistics on the first request; empty, a client that keeps
  // nothing.
  explicit AppImpl(AppAnalyticsFactory analytics = {});
  ~AppImpl() override;
  AppImpl(const AppImpl&) = delete;
  AppImpl& operator=(const AppImpl&) = delete;

  QString GetProductName() const override;
  QString GetFullProductName() const override;
  QString GetEditionName() const override;
  QString GetVersionText() const override;
  int GetBuildNumber() const override;
  bool IsPortable() const override;
  QString GetReleaseChannel() const override;
  QString GetInstallationId() override;
  QString GetSessionId() const override;
  DateTime GetCompilationDate() const override;
  QString GetAppFolder(int kind) const override;
  MemoryStreamPtr LoadResourceStream(const QString& path) override;
  QString LoadResourceText(const QString& path) override;
  void ShowInformation(const QString& message) override;
  void ShowError(const QString& message) override;
  DialogAnswer ConfirmOkCancel(const QString& question) override;
  DialogAnswer AskYesNo(const QString& question, DialogAnswer defaultAnswer) override;
  TaskDialog CreateOkCancelDialog() override;
  TaskDialog CreateYesNoDialog() override;
  ApplicationEventDispatcherImpl* GetEventDispatcher() override;
  ApplicationUpdater* GetApplicationUpdater() override;
  StreamHolder* GetStreamHolder() override;
  AppAnalyticsClient* GetAnalyticsClient() override;

 private:
  QString versionText_;
  int buildNumber_;
  QString installationId_;
  QString sessionId_;
  std::unique_ptr<ApplicationEventDispatcherImpl> events_;
  std::unique_ptr<FormsAsideCloser> asideCloser_;
  std::unique_ptr<ApplicationUpdater> updater_;
  std::unique_ptr<AppUpdaterServiceImpl> updaterService_;
  std::unique_ptr<StreamHolder> streamHolder_;
  AppAnalyticsFactory analyticsFactory_;
  std::unique_ptr<AppAnalyticsChannel> analyticsChannel_;
  std::unique_ptr<AppAnalyticsClient> analyticsClient_;
};

}  // namespace Kestrin
