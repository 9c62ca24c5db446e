/*
 * Drives the paragraph form without showing it: text is put into the line spacing edit and the
 * selected preset is read back. One test covers the presets the constructor builds, the other how
 * typed numbers and the list act on each other.
 */
#include "commands/paragraph_dialog.h"

#include <gtest/gtest.h>

#include "platform/test_application.h"

namespace Kestrin {
namespace {

class ParagraphDialogFormTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }

  static QStringList Items(const TParagraphDialog& dialog) {
    QStringList items;
    for (int i = 0; i < dialog.LineEdit->count(); ++i) items << dialog.LineEdit->itemText(i);
    return items;
  }
  // insert over a full selection replaces the text as an edit by the user would; setText would not
  // emit textEdited, and the edit would still count as empty.
  static void Type(TParagraphDialog& dialog, const QString& text) {
    dialog.LineSpacingAtEdit->Edit()->selectAll();
    dialog.LineSpacingAtEdit->Edit()->insert(text);
  }
};

TEST_F(ParagraphDialogFormTest, DefaultLineSpacingGetsItsOwnPresetOnlyWhenNoneMatches) {
  struct Case {
    std::optional<float> defaultLines;
    QStringList items;
  };
  const Case cases[] = {
      {std::nullopt, {"Single", "1.5 lines", "Double", "Multiple"}},
      {1.3f, {"Single", "1.3 lines", "1.5 lines", "Double", "Multiple"}},
      {1.5f, {"Single", "1.5 lines", "Double", "Multiple"}},
      {2.0f, {"Single", "1.5 lines", "Double", "Multiple"}},
      {0.8f, {"0.8 lines", "Single", "1.5 lines", "Double", "Multiple"}},
  };
  for (const Case& c : cases) {
    TParagraphDialog dialog(c.defaultLines);
    EXPECT_EQ(Items(dialog), c.items) << c.defaultLines.value_or(0);
  }
  // An inserted preset must also be found by typing, which depends on comparing the number as
  // float.
  TParagraphDialog dialog(1.3f);
  Type(dialog, "1.3");
  EXPECT_EQ(dialog.LineEdit->currentText(), "1.3 lines");
}

TEST_F(ParagraphDialogFormTest, TypedValuesChooseTheirPreset) {
  TParagraphDialog dialog;
  // 0.05 is raised to 0.1, which no preset has, so "Multiple" is selected.
  Type(dialog, "0.05");
  EXPECT_EQ(dialog.LineSpacingAtEdit->text(), "0.1");
  EXPECT_EQ(dialog.LineEdit->currentText(), "Multiple");

  Type(dialog, "2");
  EXPECT_EQ(dialog.LineEdit->currentText(), "Double");
  dialog.LineEdit->setCurrentIndex(TParagraphDialog::kMultiple);
  // setCurrentIndex does not emit activated, so the user's pick is imitated by hand.
  Q_EMIT dialog.LineEdit->activated(TParagraphDialog::kMultiple);
  EXPECT_EQ(dialog.LineSpacingAtEdit->text(), "2");

  // 0 selects nothing and stays until the edit is left; then the edit is empty.
  Type(dialog, "0");
  EXPECT_EQ(dialog.LineEdit->currentIndex(), -1);
  EXPECT_FALSE(dialog.LineSpacingAtEdit->IsEmpty());
  dialog.LineSpacingAtEditExit();
  EXPECT_TRUE(dialog.LineSpacingAtEdit->IsEmpty());
}

}  // namespace
}  // namespace Kestrin
