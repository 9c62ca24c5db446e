/*
 * Checks the form of the identifier texts and the make-up of a folder path built with one.
 */
#include "interop/unique_names.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace Kestrin {
namespace {

TEST(UniqueNamesTest, UuidTextsAndTheFoldersNamedWithThem) {
  const QString first = GenerateUuidString();
  const QString second = GenerateUuidString();
  EXPECT_NE(first, second);
  const QRegularExpression form(
      QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
  EXPECT_TRUE(form.match(first).hasMatch()) << first.toStdString();
  const QString unique =
      MakeUniqueFolderForFile(QStringLiteral("/t"), QStringLiteral("/x/Some long name.hjt"));
  // The first ten characters of "Some long name" end with the space, hence the space before the
  // dash.
  EXPECT_TRUE(unique.startsWith(QStringLiteral("/t/Some long -"))) << unique.toStdString();
  // 36 characters of identifier and the closing slash.
  EXPECT_EQ(unique.size(), QStringLiteral("/t/Some long -").size() + 36 + 1);
}

}  // namespace
}  // namespace Kestrin
