/*
 * Drives the rule dialog without opening it: one test works the scope list, the other runs Format
 * through the font dialog with a scripted answer, and both read the preview text to tell set
 * formatting from none.
 */
#include "info/formatting/formatting_rule_dialog.h"

#include <gtest/gtest.h>

#include "api/core_values.h"
#include "api/formatting.h"
#include "commands/character_formatting_dialog.h"
#include "commands/dialog_test_support.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

class FormattingRuleDialogTest : public testing::Test {
 protected:
  // Qt widgets need an application object before the first one is built.
  static void SetUpTestSuite() { EnsureTestApplication(); }
};

TEST_F(FormattingRuleDialogTest, ScopesSelectTheLastMatchAndNothingGivesTheNullId) {
  const FormattingPtr empty(CreateCharacterFormatting());
  TFormattingRuleDialog dialog(nullptr, nullptr, *empty);
  EXPECT_EQ(dialog.Preview->text(), "No Format Set");
  EXPECT_EQ(dialog.TitleEdit->placeholderText(), "(optional)");
  const CoreUuidPtr section = ToCoreUuid("0f8fad5b-d9cb-469f-a165-70867728950e");
  dialog.AddScope("Notebook", *GetNullUuid());
  dialog.AddScope("First", *section);
  // Shares its id with the row above, so the last match can be told from the first.
  dialog.AddScope("Second", *section);
  // Adding the first scope selected it, so the selection has to be dropped by hand.
  dialog.ScopeEdit->setCurrentIndex(-1);
  EXPECT_TRUE(dialog.GetScope().Get().IsNull());
  dialog.SetScope(*section);
  EXPECT_EQ(dialog.ScopeEdit->currentText(), "Second");
  const CoreUuidPtr other = ToCoreUuid("1f8fad5b-d9cb-469f-a165-70867728950e");
  dialog.SetScope(*other);
  EXPECT_EQ(dialog.ScopeEdit->currentText(), "Second");
}

TEST_F(FormattingRuleDialogTest, AnEmptiedFontNameLeavesTheRule) {
  FormattingPtr start(CreateCharacterFormatting());
  start->SetFontName(*ToCoreString("Serif"));
  start->SetBold(true);
  TFormattingRuleDialog dialog(nullptr, nullptr, *start);
  EXPECT_EQ(dialog.Preview->text(), "AaBbCcYyZz");
  dialog.formatDialog = [](const KestrinCore::CharacterFormatting& from, FormattingPtr& result) {
    // Set up before the font dialog runs, since the call below returns only once the form is
    // answered.
    AnswerNextDialog<TCharacterFormattingDlg>([](TCharacterFormattingDlg& form) {
      EXPECT_TRUE(form.SubscriptEdit->isHidden());
      form.FontNameEdit->clear();
      form.FontStyleEdit->clear();
      form.OkButton->click();
    });
    return RunRuleFormattingDialog(from, Color(0), Color(0xFFFFFF), result);
  };
  // The checks below rely on the edit having been taken over, so a false result ends the test
  // here.
  ASSERT_TRUE(dialog.Format());
  EXPECT_FALSE(dialog.GetFormatting().HasFontName());
  EXPECT_FALSE(dialog.GetFormatting().HasBold());
  EXPECT_EQ(dialog.Preview->text(), "No Format Set");
}

}  // namespace
}  // namespace Kestrin
