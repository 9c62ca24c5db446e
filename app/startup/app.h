// The application object: the one process-wide object through which the program reaches the
// product texts and version, the application folders, the packed resources, the standard
// message boxes, the application events and the services that exist once per process. The
// life cycle makes the one AppImpl, stores it in theApp and deletes it at shut-down; theApp is
// null outside that span.
#pragma once

#include <QString>
#include <memory>

#include "base/resource_loader.h"
#include "platform/date_time.h"
#include "startup/application_events.h"
#include "widgets/task_dialog.h"

namespace Kestrin {

class AppAnalyticsClient;
class ApplicationUpdater;
class StreamHolder;

enum class DialogAnswer { Ok = 0, Cancel = 1, Yes = 2, No = 3 };

class App {
 public:
  virtual ~App() = default;
  virtual QString GetProductName() const = 0;
  virtual QString GetFullProductName() const = 0;
  // "portable" or "pro".
  virtual QString GetEditionName() const = 0;
  virtual QString GetVersionText() const = 0;
  // The fourth part of the program's version; -1 when the build gave none.
  virtual int GetBuildNumber() const = 0;
  virtual bool IsPortable() const = 0;
  virtual QString GetReleaseChannel() const = 0;
  // Read from "installation.id" once per process; a missing or malformed file gets a new one.
  virtual QString GetInstallationId() = 0;
  virtual QString GetSessionId() const = 0;
  // The build's date at midnight; the empty date when the build's text cannot be read.
  virtual DateTime GetCompilationDate() const = 0;
  // Kinds 0 program, 1 local data, 2 user configuration, 3 temporary; any other raises
  // NotImplementedException. Ends with "/".
  virtual QString GetAppFolder(int kind) const = 0;
  // A copy of the packed entry; empty when missing.
  virtual MemoryStreamPtr LoadResourceStream(const QString& path) = 0;
  virtual QString LoadResourceText(const QString& path) = 0;
  // Modal task dialogs with the product name as caption and OK alone; the error beeps.
  virtual void ShowInformation(const QString& message) = 0;
  virtual void ShowError(const QString& message) = 0;
  // With the information icon; Ok only when closed with OK.
  virtual DialogAnswer ConfirmOkCancel(const QString& question) = 0;
  // "&No" is the default button unless the default is Yes; Yes only when closed with "&Yes".
  virtual DialogAnswer AskYesNo(const QString& question, DialogAnswer defaultAnswer) = 0;
  // Dialogs with the product name as caption, OK and Cancel (or "&Yes" and "&No") for callers
  // that set the message and further texts before executing them.
  virtual TaskDialog CreateOkCancelDialog() = 0;
  virtual TaskDialog CreateYesNoDialog() = 0;
  // Listeners add themselves here; the raisers of application events raise through it.
  virtual ApplicationEventDispatcherImpl* GetEventDispatcher() = 0;
  virtual ApplicationUpdater* GetApplicationUpdater() = 0;
  virtual StreamHolder* GetStreamHolder() = 0;
  // The usage-statistics client, made on first use; the command routing tracks through it.
  virtual AppAnalyticsClient* GetAnalyticsClient() = 0;
};

extern App* theApp;

// The month, day and year of a build date text such as "Nov 20 2026" (a blank before a single
// digit day); the empty date when it cannot be read.
DateTime ParseCompilationDate(const QString& text);

// The error as ShowError shows it, but beside the person's work (TaskDialog::ShowAside): the
// keys stay where the person types, and the box stays until closed. Nothing without theApp.
void ShowErrorAside(const QString& message);

}  // namespace Kestrin
