/*
 * Turns what the program wants opened into a URL or path for the desktop launcher. The openers for
 * addresses, mail, help and the web pages complete their text and then go through OpenWithShell to
 * ShellExecuteFile, the one place that tells web targets from files and asks before opening a
 * program. OpenWithDialog shares only the preparation of the target. Blank input ends quietly at
 * that preparation, so the helpers before it need not report it.
 */
#include "widgets/launcher.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "base/file_names.h"
#include "base/fixed_names.h"
#include "base/program_registry.h"
#include "base/string_utils.h"
#include "base/ui_texts.h"
#include "base/url_utils.h"
#include "platform/desktop_launcher.h"

namespace Kestrin {
namespace {

// Steps shared by opening and open-with: file URLs become paths, ".." is expanded.
QString PrepareTarget(const QString& pathOrAddress) {
  // The URL is decoded first, so that the blank and ".." checks see the path it stands for. An
  // empty result tells the callers to do nothing.
  QString target = IsFileUrl(pathOrAddress) ? FileUrlToPath(pathOrAddress) : pathOrAddress;
  if (IsBlank(target)) return QString();
  if (target.contains(QStringLiteral(".."))) {
    // The path is made absolute before it is cleaned, because leading ".." parts can only be
    // resolved against a full path: "../a.txt" in /home/x becomes /home/a.txt.
    target = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
  }
  return target;
}

bool IsWebTarget(const QString& target) {
  return target.startsWith(u"www.", Qt::CaseInsensitive) || LooksLikeWebAddress(target);
}

// A file that runs something when opened needs the user's yes first.
bool MayOpenFile(const QString& path, DesktopLauncher& launcher) {
  // The file's name decides, not its content or permissions; other files open without a question.
  if (!IsExecutableFileName(path)) return true;
  return launcher.Confirm(LoadResString(Reconst::OpenDangerousFileQuestion));
}

}  // namespace

DesktopLauncher& DesktopLauncherOf(const ProgramRegistry& registry) {
  // Walks backwards so that a later registration overrides an earlier one, and skips items without
  // a launcher. The reference returned is to the launcher an item points at, not into this local
  // list, so whoever registered it must keep it alive while it is in use.
  const std::vector<DesktopLauncherItem> items = registry.Items<DesktopLauncherItem>();
  for (auto item = items.rbegin(); item != items.rend(); ++item)
    if (item->launcher != nullptr) return *item->launcher;
  return SystemDesktopLauncher();
}

void ShellExecuteFile(const QString& pathOrAddress, const QString& verb,
                      DesktopLauncher& launcher) {
  Q_UNUSED(verb);
  const QString target = PrepareTarget(pathOrAddress);
  if (target.isEmpty()) return;
  if (IsWebTarget(target)) {
    launcher.OpenUrl(QUrl::fromUserInput(target));
    return;
  }
  // The question is asked about the same absolute path that is then opened. QUrl::fromLocalFile
  // also escapes characters such as "#" that would otherwise cut the path short.
  const QString path = QFileInfo(target).absoluteFilePath();
  if (!MayOpenFile(path, launcher)) return;
  launcher.OpenUrl(QUrl::fromLocalFile(path));
}

void OpenWithShell(const QString& pathOrAddress, DesktopLauncher& launcher) {
  ShellExecuteFile(pathOrAddress, QStringLiteral("open"), launcher);
}

void EditWithShell(const QString& path, DesktopLauncher& launcher) {
  ShellExecuteFile(path, QStringLiteral("edit"), launcher);
}

void OpenWithDialog(const QString& path, DesktopLauncher& launcher) {
  const QString target = PrepareTarget(path);
  if (target.isEmpty()) return;
  launcher.OpenWith(QFileInfo(target).absoluteFilePath());
}

void OpenUrlAddingScheme(const QString& text, DesktopLauncher& launcher) {
  QString address = text.trimmed();
  if (!address.isEmpty() && !HasUrlScheme(address)) address = QStringLiteral("http://") + address;
  OpenWithShell(address, launcher);
}

void OpenMailAddress(const QString& text, DesktopLauncher& launcher) {
  QString address = text.trimmed();
  if (!address.isEmpty() && !address.startsWith(u"mailto:", Qt::CaseInsensitive))
    address = QStringLiteral("mailto:") + address;
  OpenWithShell(address, launcher);
}

QString MakeTrackedWebUrl(const QString& address, const QString& contentTag) {
  // The query continues with "&" if the address already has one: "/p" becomes "/p?utm_source=..."
  // and "/p?x=1" becomes "/p?x=1&utm_source=...".
  return address + (address.contains(u'?') ? u'&' : u'?') + QStringLiteral("utm_source=") +
         TrackingSourceId.toString() + QStringLiteral("&utm_medium=kestrin&utm_content=") +
         contentTag + QStringLiteral("&utm_campaign=") + ProductCode.toString();
}

void OpenHelpTopic(const QString& topic, DesktopLauncher& launcher) {
  QString address = MakeTrackedWebUrl(OnlineManualUrl.toString(), QStringLiteral("help"));
  // The topic is a fragment and must come after the tracking query; anything behind the "#" would
  // belong to the fragment and never reach the server.
  if (!topic.isEmpty()) address += u'#' + topic;
  OpenWithShell(address, launcher);
}

void OpenCompanyWebSite(DesktopLauncher& launcher) {
  OpenWithShell(MakeTrackedWebUrl(WebSiteUrl.toString(), QStringLiteral("company-website")),
                launcher);
}

void OpenPluginsWebPage(DesktopLauncher& launcher) {
  OpenWithShell(MakeTrackedWebUrl(WebSiteUrl.toString() + PluginsPagePath.toString(),
                                  QStringLiteral("plugins")),
                launcher);
}

}  // namespace Kestrin
