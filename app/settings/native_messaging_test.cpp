#include "settings/native_messaging.h"

#include <QRegularExpression>

#include "settings/settings_json.h"
#include "settings/settings_test_fixture.h"

namespace Kestrin {
namespace {

using NativeMessagingTest = SettingsTest;

// The fields that Chrome and Firefox require of a native-messaging host manifest.
void ExpectValidManifest(const QString& fileName, bool firefox) {
  SCOPED_TRACE(fileName.toStdString());
  const QByteArray text = SettingsTest::ReadFile(fileName);
  ASSERT_FALSE(text.isEmpty());
  const auto manifest = ParseJsonText(QString::fromUtf8(text));
  const QString name = CoreJsonGetString(*manifest, "name", "");
  EXPECT_TRUE(QRegularExpression("^[a-z0-9_]+(\\.[a-z0-9_]+)*$").match(name).hasMatch());
  EXPECT_FALSE(CoreJsonGetString(*manifest, "description", "").isEmpty());
  EXPECT_TRUE(QDir::isAbsolutePath(CoreJsonGetString(*manifest, "path", "")));
  EXPECT_EQ(CoreJsonGetString(*manifest, "type", ""), "stdio");
  const QString allowed = firefox ? "allowed_extensions" : "allowed_origins";
  const QStringList entries = CoreJsonGetStringList(*manifest, allowed);
  EXPECT_FALSE(entries.isEmpty());
  for (const QString& entry : entries) {
    if (!firefox) {
      EXPECT_TRUE(QRegularExpression("^chrome-extension://[a-p]{32}/$").match(entry).hasMatch())
          << entry.toStdString();
    }
  }
}

TEST_F(NativeMessagingTest, APortableCopyRegistersKeepsForeignManifestsAndRemovesOnlyItsOwn) {
  WriteFile(programFolder_ + "ClipperRelayChromeManifest.json",
            "{\"name\": \"com.ostrane.kestrin\", \"description\": \"Clipper\", "
            "\"path\": \"ClipperRelay\", \"type\": \"stdio\", "
            "\"allowed_origins\": [\"chrome-extension://abcdefghijklmnopabcdefghijklmnop/\"]}");
  WriteFile(programFolder_ + "ClipperRelayFirefoxManifest.json",
            "{\"name\": \"com.ostrane.kestrin\", \"description\": \"Clipper\", "
            "\"path\": \"ClipperRelay\", \"type\": \"stdio\", "
            "\"allowed_extensions\": [\"clipper@kestrin\"]}");
  const auto registrations = GetNativeMessagingRegistrations();
  ASSERT_EQ(registrations.size(), 4u);
  const QString chrome = NativeMessagingManifestFile(registrations[0]);
  EXPECT_EQ(chrome, home_.path() +
                        "/.config/google-chrome/NativeMessagingHosts/"
                        "com.ostrane.kestrin.json");
  const QByteArray foreign =
      "{\"name\": \"com.ostrane.kestrin\", \"path\": \"/opt/other/ClipperRelay\"}";
  WriteFile(chrome, foreign);

  RegisterNativeMessagingHosts();
  for (const auto& registration : registrations)
    EXPECT_FALSE(QFileInfo::exists(NativeMessagingManifestFile(registration)) &&
                 registration.hostsFolder != registrations[0].hostsFolder)
        << "an installed copy writes nothing";

  MakePortable();
  RegisterNativeMessagingHosts();
  EXPECT_EQ(ReadFile(chrome), foreign);
  for (size_t i = 1; i < registrations.size(); ++i) {
    const QString file = NativeMessagingManifestFile(registrations[i]);
    ExpectValidManifest(file, registrations[i].firefox);
    EXPECT_EQ(CoreJsonGetString(*ParseJsonText(QString::fromUtf8(ReadFile(file))), "path", ""),
              programFolder_ + "ClipperRelay");
  }

  UnregisterNativeMessagingHosts();
  EXPECT_EQ(ReadFile(chrome), foreign);
  for (size_t i = 1; i < registrations.size(); ++i)
    EXPECT_FALSE(QFileInfo::exists(NativeMessagingManifestFile(registrations[i])));
}

TEST_F(NativeMessagingTest, TakesBackOnlyTheFoldersItMade) {
  // The configuration home and a Chromium folder were there before; the rest was not.
  const QString config = home_.path() + "/.config";
  WriteFile(config + "/chromium/Local State", "{}");
  MakePortable();
  RegisterNativeMessagingHosts();
  const auto registrations = GetNativeMessagingRegistrations();
  for (const auto& registration : registrations)
    ASSERT_TRUE(QFileInfo::exists(NativeMessagingManifestFile(registration)));
  // A browser installed meanwhile fills a folder the registration made.
  WriteFile(config + "/microsoft-edge/Preferences", "{}");
  UnregisterNativeMessagingHosts();

  struct Case {
    QString folder;
    bool kept;
  };
  const Case cases[] = {
      {config, true},
      {config + "/chromium", true},
      {config + "/chromium/NativeMessagingHosts", false},
      {config + "/google-chrome", false},
      {config + "/microsoft-edge", true},
      {config + "/microsoft-edge/NativeMessagingHosts", false},
      {home_.path() + "/.mozilla", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QFileInfo(c.folder).isDir(), c.kept) << c.folder.toStdString();
}

TEST_F(NativeMessagingTest, AMissingDeliveredManifestStillRegistersTheHost) {
  MakePortable();
  RegisterNativeMessagingHosts();
  const auto registrations = GetNativeMessagingRegistrations();
  const QString firefox = NativeMessagingManifestFile(registrations.back());
  const auto manifest = ParseJsonText(QString::fromUtf8(ReadFile(firefox)));
  EXPECT_EQ(CoreJsonGetString(*manifest, "name", ""), "com.ostrane.kestrin");
  EXPECT_EQ(CoreJsonGetString(*manifest, "path", ""), programFolder_ + "ClipperRelay");
  UnregisterNativeMessagingHosts();
  EXPECT_FALSE(QFileInfo::exists(firefox));
}

}  // namespace
}  // namespace Kestrin
