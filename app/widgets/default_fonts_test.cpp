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

// The desktop's alias rules know the common faces whether or not they are installed.
TEST(DefaultFontsTest, AFontListEndsWithTheGenericFamilyOfItsKind) {
  const struct {
    const char* family;
    const char* list;
  } cases[] = {
      {"Arial", "'Arial', sans-serif"},
      {"Times New Roman", "'Times New Roman', serif"},
      {"Courier New", "'Courier New', monospace"},
      {"No Such Face 7", "'No Such Face 7', sans-serif"},
      {" It's\\\n", "'It\\'s\\\\', sans-serif"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CssFontFamilyList(QString::fromUtf8(c.family)), QString::fromUtf8(c.list))
        << c.family;
  EXPECT_EQ(CssFontFamilyList(QString()), QStringLiteral("sans-serif"));
}

}  // namespace
}  // namespace Kestrin
