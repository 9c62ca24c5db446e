/*
 * Link resources made by the library are read and changed through the facade. Times are checked on
 * the resource itself, because the facade has setters for them but no getters.
 */
#include "interop/resource_facade.h"

#include <gtest/gtest.h>

#include "api/object_deleter.h"
#include "interop/core_strings.h"

namespace Kestrin {
namespace {

// The caller owns the resource returned. A facade only borrows it, so the tests hold it in a local
// for as long as a facade is in use.
KestrinCore::DestroyingPtr<KestrinCore::Resource> Link(const QString& sourceUrl) {
  return KestrinCore::DestroyingPtr<KestrinCore::Resource>(
      CreateLinkResource(*ToCoreString(QStringLiteral("report")),
                         *ToCoreString(QStringLiteral(".pdf")), *ToCoreString(sourceUrl), 10));
}

TEST(ResourceFacadeTest, LocationsNamesAndTimes) {
  const auto file = Link(QStringLiteral("file:///home/u/report%20final.pdf"));
  EXPECT_EQ(ResourceFacade(file.get()).GetResourceLocation(QStringLiteral("/n")),
            QStringLiteral("/home/u/report final.pdf"));
  const auto relative = Link(QStringLiteral("docs/report.pdf"));
  EXPECT_EQ(ResourceFacade(relative.get()).GetResourceLocation(QStringLiteral("/notebooks")),
            QStringLiteral("/notebooks/docs/report.pdf"));
  const auto web = Link(QStringLiteral("https://example.com/report.pdf"));
  EXPECT_EQ(ResourceFacade(web.get()).GetResourceLocation(QStringLiteral("/n")),
            QStringLiteral("https://example.com/report.pdf"));

  ResourceFacade facade(file.get());
  // The letters outside ASCII show that the name survives the way to UTF-8 and back.
  facade.SetName(QStringLiteral("Grüße.pdf"));
  EXPECT_EQ(facade.GetName(), QStringLiteral("Grüße.pdf"));
  // A QDateTime made without a zone is local time, so the expected seconds are right in whichever
  // zone the test runs.
  const QDateTime local(QDate(2024, 3, 1), QTime(14, 5, 9));
  facade.SetCreated(DateTime::FromQDateTime(local));
  EXPECT_EQ(file->GetCreated(), local.toSecsSinceEpoch());
  facade.SetUpdated(DateTime::FromQDateTime(local.addSecs(60)));
  EXPECT_EQ(file->GetUpdated(), local.toSecsSinceEpoch() + 60);
}

TEST(ResourceFacadeTest, StateIconsByExtension) {
  // Covers letter case, a missing dot, a longer extension that begins like a known one, and the
  // empty text.
  const std::pair<const char*, int> cases[] = {{".JPG", 34},  {"jpg", 0},      {".docm", 0},
                                               {".docx", 62}, {".accdb", 349}, {".html", 83},
                                               {"", 0}};
  for (auto [extension, state] : cases) {
    EXPECT_EQ(GetStateIconForExtension(QString::fromLatin1(extension)), state) << extension;
  }
}

}  // namespace
}  // namespace Kestrin
