/*
 * Checks the default fonts and the CSS font lists against the real fontconfig setup of the
 * machine. The expected kinds come from its alias rules, so the results depend on that
 * configuration and not on the fonts installed.
 */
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
  // The last row holds a leading space, a quote, a backslash and a line break. Trimming removes
  // the space and the break, and the other two are escaped.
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
  // A generic family given by the caller wins over the lookup, which would answer sans-serif for
  // this unknown face.
  EXPECT_EQ(CssFontFamilyList(QStringLiteral("No Such Face 7"), QStringLiteral("serif")),
            QStringLiteral("'No Such Face 7', serif"));
}

// A pasted list that names no generic family gets its first family's; one that names one, or
// is no plain list, stays as written.
TEST(DefaultFontsTest, AStylesFontListGetsAGenericFamilyWhereItHasNone) {
  // The first family decides the kind: Times New Roman before Arial gives serif. In 'No Such,
  // Face' the quoted comma does not split the name, so the unknown face gives sans-serif although
  // Georgia follows. A quoted 'serif' is a family name and still gets a generic one.
  const struct {
    const char* list;
    const char* complete;
  } cases[] = {
      {"'Liberation Sans'", "'Liberation Sans', sans-serif"},
      {"\"Times New Roman\", Arial", "\"Times New Roman\", Arial, serif"},
      {" Courier New ", "Courier New, monospace"},
      {"'No Such, Face', Georgia", "'No Such, Face', Georgia, sans-serif"},
      {"Arial, SANS-SERIF", "Arial, SANS-SERIF"},
      {"system-ui, -apple-system, \"Segoe UI\", Roboto",
       "system-ui, -apple-system, \"Segoe UI\", Roboto"},
      {"'serif'", "'serif', serif"},
      {"inherit", "inherit"},
      {"var(--font)", "var(--font)"},
      {"Arial !important", "Arial !important"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompleteCssFontFamilyList(QString::fromUtf8(c.list)), QString::fromUtf8(c.complete))
        << c.list;
}

}  // namespace
}  // namespace Kestrin
