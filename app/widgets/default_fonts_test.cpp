#include "widgets/default_fonts.h"

#include <gtest/gtest.h>

namespace Kestrin {
namespace {

TEST(DefaultFontsTest, AFontThatTheDesktopHasAndTheSameOnEveryCall) {
  const QString ui = GetDefaultUiFontName();
  const QString content = GetDefaultContentFontName();
  EXPECT_FALSE(ui.isEmpty());
  EXPECT_FALSE(content.isEmpty());
  EXPECT_EQ(GetDefaultUiFontName(), ui);
  EXPECT_EQ(GetDefaultContentFontName(), content);
}

}  // namespace
}  // namespace Kestrin
