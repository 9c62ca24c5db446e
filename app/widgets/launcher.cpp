#include "widgets/launcher.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "base/file_names.h"
#include "base/fixed_names.h"
#include "base/string_utils.h"
#include "base/ui_texts.h"
#include "base/url_utils.h"
#include "platform/desktop_launcher.h"

namespace Kestrin {
namespace {

// Steps shared by opening and open-with: file URLs become paths, ".." is expanded.
QString PrepareTarget(const QString& pathOrAddress) {
  QString target = IsFileUrl(pathOrAddress) ? FileUrlToPath(pathOrAddress) : pathOrAddress;
  if (IsBlank(target)) return QString();
  if (target.contains(QStringLiteral(".."))) {
    target = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
  }
  return target;
}

bool IsWebTarget(const QString& target) {
  return target.startsWith(u"www.", Qt::CaseInsensitive) || LooksLikeWebAddress(target);
}

// A file that runs something when opened needs the user's yes first.
bool MayOpenFile(const QString& path) {
  if (!IsExecutableFileName(path)) return true;
  return GetDesktopLauncher().Confirm(LoadResString(Reconst::OpenDangerousFileQuestion));
}

}  // namespace

void ShellExecuteFile(const QString& pathOrAddress, const QString& verb) {
  Q_UNUSED(verb);
  const QString target = PrepareTarget(pathOrAddress);
  if (target.isEmpty()) return;
  if (IsWebTarget(target)) {
    GetDesktopLauncher().OpenUrl(QUrl::fromUserInput(target));
    return;
  }
  const QString path = QFileInfo(target).absoluteFilePath();
  if (!MayOpenFile(path)) return;
  GetDesktopLauncher().OpenUrl(QUrl::fromLocalFile(path));
}

void OpenWithShell(const QString& pathOrAddress) {
  ShellExecuteFile(pathOrAddress, QStringLiteral("open"));
}

void EditWithShell(const QString& path) { ShellExecuteFile(path, QStringLiteral("edit")); }

void OpenWithDialog(const QString& path) {
  const QString target = PrepareTarget(path);
  if (target.isEmpty()) return;
  GetDesktopLauncher().OpenWith(QFileInfo(target).absoluteFilePath());
}

void OpenUrlAddingScheme(const QString& text) {
  QString address = text.trimmed();
  if (!address.isEmpty() && !HasUrlScheme(address)) address = QStringLiteral("http://") + address;
  OpenWithShell(address);
}

void OpenMailAddress(const QString& text) {
  QString address = text.trimmed();
  if (!address.isEmpty() && !address.startsWith(u"mailto:", Qt::CaseInsensitive))
    address = QStringLiteral("mailto:") + address;
  OpenWithShell(address);
}

QString MakeTrackedWebUrl(const QString& address, const QString& contentTag) {
  return address + (address.contains(u'?') ? u'&' : u'?') + QStringLiteral("utm_source=") +
         TrackingSourceId.toString() + QStringLiteral("&utm_medium=kestrin&utm_content=") +
         contentTag + QStringLiteral("&utm_campaign=") + ProductCode.toString();
}

void OpenHelpTopic(const QString& topic) {
  QString address = MakeTrackedWebUrl(OnlineManualUrl.toString(), QStringLiteral("help"));
  if (!topic.isEmpty()) address += u'#' + topic;
  OpenWithShell(address);
}

void OpenCompanyWebSite() {
  OpenWithShell(MakeTrackedWebUrl(WebSiteUrl.toString(), QStringLiteral("company-website")));
}

void OpenPluginsWebPage() {
  OpenWithShell(MakeTrackedWebUrl(WebSiteUrl.toString() + PluginsPagePath.toString(),
                                  QStringLiteral("plugins")));
}

}  // namespace Kestrin
