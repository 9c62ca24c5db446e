/*
 * Implements the program's application object: product texts, ids, folders, resources, message
 * dialogs and the services that other code borrows as raw pointers. The constructor builds the
 * event dispatcher first, because the updater service is made from it, and the destructor takes
 * the parts down in a deliberate order. The installation id and the analytics client are made on
 * first request and then kept, so later calls return the same ones. The message methods share one
 * path: CreateOkCancelDialog sets the caption, the caller adds icon, text and buttons, and Execute
 * gives the answer. Code without a reference to the object reaches it through theApp.
 */
#include "startup/app_impl.h"

#include <QDir>
#include <QFile>

#include "api/core_values.h"
#include "api/object_deleter.h"
#include "base/app_analytics.h"
#include "base/file_locations.h"
#include "base/fixed_names.h"
#include "base/program_resources.h"
#include "base/shared_types.h"
#include "base/ui_texts.h"
#include "interop/core_strings.h"
#include "interop/unique_names.h"
#include "logging/logger.h"
#include "startup/application_updater.h"
#include "startup/stream_holder.h"

// The build gives the version; a build without it reports none.
#ifndef KESTRIN_VERSION_TEXT
#define KESTRIN_VERSION_TEXT ""
#endif
#ifndef KESTRIN_BUILD_NUMBER
// A value below zero cannot be mistaken for a build's own number, which the tests expect to be 0
// or more.
#define KESTRIN_BUILD_NUMBER -1
#endif

namespace Kestrin {

// Null while there is no application object, so users test it first, as ShowErrorAside does.
App* theApp = nullptr;

namespace {

constexpr QStringView kFullProductName = u"Kestrin Professional";
constexpr QStringView kPortableEditionName = u"portable";
constexpr QStringView kInstalledEditionName = u"pro";
constexpr QStringView kReleaseChannel = u"stable";
// English in calendar order, as the compiler writes them in __DATE__ whatever the locale; a name's
// index plus one is its month number.
constexpr QStringView kMonthNames[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                       u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};

// Blanks and control characters at both ends.
QString TrimControls(const QString& text) {
  // The kept part is [begin, end). For " \r\nab\t" begin stops at 3 and end at 5, which leaves
  // "ab". In a text of blanks alone begin reaches end, the second loop does nothing and the result
  // is empty.
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin].unicode() <= u' ') ++begin;
  while (end > begin && text[end - 1].unicode() <= u' ') --end;
  return text.mid(begin, end - begin);
}

QString ReadTextFile(const QString& fileName) {
  QFile file(fileName);
  // A file that is missing or cannot be opened reads like an empty one; GetInstallationId then
  // makes a new id in either case.
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

}  // namespace

DateTime ParseCompilationDate(const QString& text) {
  // "Nov 20 2026" has 11 characters: the month at 0, the day at 4, the year at 7. From this length
  // on the fixed positions below exist; text after them is ignored.
  if (text.size() < 11) return DateTime::Empty();
  int month = 0;
  for (int i = 0; i < 12; ++i) {
    if (text.left(3).compare(kMonthNames[i], Qt::CaseInsensitive) == 0) month = i + 1;
  }
  bool dayOk = false;
  bool yearOk = false;
  // __DATE__ pads a day below 10 with a blank, so "Jan  5 2027" gives " 5" here and 5 after
  // trimming.
  const int day = text.mid(4, 2).trimmed().toInt(&dayOk);
  const int year = text.mid(7, 4).toInt(&yearOk);
  // An impossible day such as Feb 30 makes the date invalid rather than rolling over into March,
  // and the test below turns it into the empty value.
  const QDate date(year, month, day);
  if (month == 0 || !dayOk || !yearOk || !date.isValid()) return DateTime::Empty();
  return DateTime::FromQDateTime(QDateTime(date, QTime(0, 0)));
}

// The messages left beside the work go as the program begins to end.
class FormsAsideCloser : public ApplicationEventListener {
 public:
  void OnApplicationExiting(const EventArgs&) override { CloseFormsAside(); }
};

AppImpl::AppImpl(AppAnalyticsFactory analytics)
    : versionText_(QStringLiteral(KESTRIN_VERSION_TEXT)),
      buildNumber_(KESTRIN_BUILD_NUMBER),
      sessionId_(GenerateUuidString()),
      events_(std::make_unique<ApplicationEventDispatcherImpl>()),
      analyticsFactory_(std::move(analytics)) {
  asideCloser_ = std::make_unique<FormsAsideCloser>();
  // The dispatcher is handed a plain pointer while asideCloser_ stays the owner, so the destructor
  // has to take the listener out again.
  events_->AddListener(asideCloser_.get());
  // The updater receives this object before it is complete: the dispatcher exists by now, but
  // updaterService_ and streamHolder_ are still null.
  updater_ = CreateApplicationUpdater(*this);
  updaterService_ = std::make_unique<AppUpdaterServiceImpl>(*updater_, *events_);
  streamHolder_ = std::make_unique<GuardedStreamHolder>();
  // Failures show later, in the operations that need the folders.
  QDir().mkpath(GetAppFolder(2));
  // In a portable copy kinds 1 and 2 are the same folder; mkpath also succeeds on a folder that
  // exists.
  QDir().mkpath(GetAppFolder(1));
  OpenProgramResources();
}

AppImpl::~AppImpl() {
  // asideCloser_ is destroyed with the members, after this body and so after events_; the listener
  // must leave while both still exist.
  events_->RemoveListener(asideCloser_.get());
  // The channel's last flush stores what the client tracked last: the client goes first.
  analyticsClient_.reset();
  analyticsChannel_.reset();
  // The service listens to the dispatcher and borrows the updater: it goes first.
  updaterService_.reset();
  updater_.reset();
  CloseProgramResources();
  streamHolder_.reset();
  // Last, since the listener and the updater service both depended on the dispatcher.
  events_.reset();
}

QString AppImpl::GetProductName() const { return ProductName.toString(); }
QString AppImpl::GetFullProductName() const { return kFullProductName.toString(); }

QString AppImpl::GetEditionName() const {
  return (IsPortable() ? kPortableEditionName : kInstalledEditionName).toString();
}

QString AppImpl::GetVersionText() const { return versionText_; }
int AppImpl::GetBuildNumber() const { return buildNumber_; }
// The qualified name reaches the namespace's function; a plain IsPortable() would find this method
// and call itself without end. GetAppFolder needs its qualifier for the same reason.
bool AppImpl::IsPortable() const { return Kestrin::IsPortable(); }
QString AppImpl::GetReleaseChannel() const { return kReleaseChannel.toString(); }

QString AppImpl::GetInstallationId() {
  if (!installationId_.isEmpty()) return installationId_;
  const QString file = GetInstallationIdFile();
  const CoreStringPtr text = ToCoreString(TrimControls(ReadTextFile(file)));
  const KestrinCore::DestroyingPtr<KestrinCore::Uuid> id(CreateUuidFromString(text.get()));
  // Text that is no id and the null id are treated alike: a new id replaces them.
  if (!id || id->IsNull()) {
    // Memory is set before the file, so a failed write still leaves one stable id for this run;
    // the next run, finding no valid text, makes another.
    installationId_ = GenerateUuidString();
    QFile out(file);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
      out.write(installationId_.toUtf8() + '\n');
  } else {
    // A valid file is left as it is and just the answer is normalised: an id stored in capitals
    // between blanks comes back trimmed and in lower case.
    const auto* stringable = dynamic_cast<const KestrinCore::Stringable*>(id.get());
    const KestrinCore::DestroyingPtr<KestrinCore::String> normal(stringable->ToString());
    installationId_ = ToUnicodeString(normal.get());
  }
  return installationId_;
}

QString AppImpl::GetSessionId() const { return sessionId_; }

DateTime AppImpl::GetCompilationDate() const {
  // The date is the day on which this source file was compiled, at midnight.
  return ParseCompilationDate(QString::fromLatin1(__DATE__));
}

QString AppImpl::GetAppFolder(int kind) const { return Kestrin::GetAppFolder(kind); }

MemoryStreamPtr AppImpl::LoadResourceStream(const QString& path) { return GetResourceStream(path); }
QString AppImpl::LoadResourceText(const QString& path) { return GetResourceText(path); }

void AppImpl::ShowInformation(const QString& message) {
  CreateOkCancelDialog()
      .SetIcon(TaskDialog::Information)
      .SetMessage(message)
      .NoCancelButton()
      .Execute();
}

void ShowErrorAside(const QString& message) {
  // Errors can arise before the application object exists or after it is gone; the message is then
  // dropped.
  if (theApp == nullptr) return;
  theApp->CreateOkCancelDialog()
      .SetIcon(TaskDialog::Error)
      .SetBeep()
      .SetMessage(message)
      .NoCancelButton()
      .ShowAside();
}

void AppImpl::ShowError(const QString& message) {
  CreateOkCancelDialog()
      .SetIcon(TaskDialog::Error)
      .SetBeep()
      .SetMessage(message)
      .NoCancelButton()
      .Execute();
}

DialogAnswer AppImpl::ConfirmOkCancel(const QString& question) {
  TaskDialog dialog = CreateOkCancelDialog();
  // Execute is true for the OK button alone, so closing the dialog in another way counts as
  // Cancel.
  return dialog.SetIcon(TaskDialog::Information).SetMessage(question).Execute()
             ? DialogAnswer::Ok
             : DialogAnswer::Cancel;
}

DialogAnswer AppImpl::AskYesNo(const QString& question, DialogAnswer defaultAnswer) {
  TaskDialog dialog = CreateYesNoDialog();
  // The argument is 1 when the cancel button, here No, is to be the default. A default other than
  // Yes, even DialogAnswer::Cancel, therefore selects No, and the result is Yes or No, never
  // Cancel.
  dialog.SetMessage(question).SetCancelDefault(defaultAnswer == DialogAnswer::Yes ? 0 : 1);
  return dialog.Execute() ? DialogAnswer::Yes : DialogAnswer::No;
}

TaskDialog AppImpl::CreateOkCancelDialog() {
  TaskDialog dialog;
  dialog.SetCaption(ProductName.toString());
  return dialog;
}

TaskDialog AppImpl::CreateYesNoDialog() {
  TaskDialog dialog = CreateOkCancelDialog();
  // Just the captions change: Yes is still the OK button, so a true Execute means Yes.
  dialog.SetOkCaption(LoadResString(Reconst::YesButtonCaption))
      .SetCancelCaption(LoadResString(Reconst::NoButtonCaption));
  return dialog;
}

ApplicationEventDispatcherImpl* AppImpl::GetEventDispatcher() { return events_.get(); }
ApplicationUpdater* AppImpl::GetApplicationUpdater() { return updater_.get(); }
StreamHolder* AppImpl::GetStreamHolder() { return streamHolder_.get(); }

// Without the services' factory, or when it fails (a damaged usage store must not stop the
// program), events go for this run to a client that keeps nothing; the store stays as it is.
AppAnalyticsClient* AppImpl::GetAnalyticsClient() {
  if (analyticsClient_) return analyticsClient_.get();
  if (analyticsFactory_) {
    try {
      AppAnalyticsParts parts = analyticsFactory_();
      // Both parts are stored because the client depends on its channel, which must outlive it.
      analyticsChannel_ = std::move(parts.channel);
      analyticsClient_ = std::move(parts.client);
    } catch (...) {
      LogCurrentException("Opening the usage statistics", __FILE__, __LINE__);
      // The same order as in the destructor: client before channel.
      analyticsClient_.reset();
      analyticsChannel_.reset();
    }
  }
  // This also covers a factory that returned no client. The substitute is stored, so the factory
  // is not tried again in this run and callers never get null.
  if (!analyticsClient_) analyticsClient_ = std::make_unique<NullAnalyticsClient>();
  return analyticsClient_.get();
}

}  // namespace Kestrin
