#include "base/fixed_names.h"

#include <gtest/gtest.h>

#include <QString>
#include <type_traits>

namespace Kestrin {
namespace {

TEST(FixedNamesTest, ComposedNamesAndExactValues) {
  EXPECT_EQ(AppUrlBase, AppUrlScheme.toString() + QStringLiteral("://") + AppUrlHost.toString() +
                            QStringLiteral("/"));
  EXPECT_EQ(AppUrlBase, u"http://app/");
  EXPECT_EQ(UpdatesRegistryKey, Version7RegistryKey.toString() + QStringLiteral("Updates"));
  EXPECT_EQ(UpdatesRegistryKey, u"Software\\Ostrane\\Kestrin\\7\\Updates");
  EXPECT_EQ(CustomStyleName, GeneratedStylePrefix.toString() + QStringLiteral("Custom"));
  EXPECT_TRUE(AppcastUrlFormat.startsWith(WebSiteUrl));
  EXPECT_TRUE(AnalyticsEndpointUrl.endsWith(u"/2/track"));

  ASSERT_EQ(RelayFieldSeparator.size(), 1);
  EXPECT_EQ(RelayFieldSeparator[0].unicode(), 1);
  EXPECT_TRUE(NoStyleName.isEmpty());
  EXPECT_TRUE(NoFontName.isEmpty());
  EXPECT_EQ(RtfSignature.size(), 6u);
  EXPECT_EQ(EditorModeMark, "\xE2\xA4\xA2");

  static_assert(std::is_same_v<decltype(FontNameMenuItemFontSize), const double>);
  EXPECT_EQ(FontNameMenuItemFontSize, 13.0);
  EXPECT_EQ(DefaultLeftPaneSize.Value(), 330);
}

}  // namespace
}  // namespace Kestrin
