// Test support: a private home for a run of the real program in the test process.
#pragma once

#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace Kestrin {

// Points the working folder, home, runtime, configuration and data folders at `folder` (made
// private to the user, as the single-instance channel asks) and writes the settings the start
// reads first: by default not a first start, so the welcome wizard does not wait for an answer
// and no web page is opened. Options that leave "FirstRun8" out are no first run either.
// False when the settings could not be written.
inline bool PrepareProgramHome(const QString& folder,
                               const QByteArray& options = "{\"ShowWelcome\": false}") {
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QDir::setCurrent(folder);
  qputenv("XDG_RUNTIME_DIR", folder.toUtf8());
  qputenv("HOME", folder.toUtf8());
  qputenv("XDG_CONFIG_HOME", (folder + "/.config").toUtf8());
  qputenv("XDG_DATA_HOME", (folder + "/.local/share").toUtf8());
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  if (!QDir().mkpath(folder + "/.config/Kestrin 8")) return false;
  QFile settings(folder + "/.config/Kestrin 8/settings.json");
  if (!settings.open(QIODevice::WriteOnly)) return false;
  QJsonObject values = QJsonDocument::fromJson(options).object();
  if (!values.contains(QStringLiteral("FirstRun8")))
    values.insert(QStringLiteral("FirstRun8"), false);
  const QByteArray text = QJsonDocument(QJsonObject{{QStringLiteral("Options"), values}})
                              .toJson(QJsonDocument::Compact);
  return settings.write(text) == text.size();
}

}  // namespace Kestrin
