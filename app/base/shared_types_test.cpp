#include "base/shared_types.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace Kestrin {
namespace {

TEST(SharedTypesTest, PlacementsAreNotClamped) {
  FormPlacement placement;
  placement.left = DIP(100);
  placement.right = DIP(60);
  placement.top = DIP(10);
  placement.bottom = DIP(30);
  EXPECT_EQ(placement.GetWidth().Value(), -40);
  EXPECT_EQ(placement.GetHeight().Value(), 20);
  EXPECT_TRUE(placement.maximized.IsNull());
}

TEST(SharedTypesTest, UuidTextsAndFolders) {
  const QString first = GenerateUuidString();
  const QString second = GenerateUuidString();
  EXPECT_NE(first, second);
  const QRegularExpression form(
      QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
  EXPECT_TRUE(form.match(first).hasMatch()) << first.toStdString();
  for (const QString& folder : {GetMyDocumentsFolder(), GetStartupFolder(), GetTempFolder()}) {
    EXPECT_TRUE(folder.endsWith(u'/')) << folder.toStdString();
  }
}

}  // namespace
}  // namespace Kestrin
