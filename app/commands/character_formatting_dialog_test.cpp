/*
 * Checks the font dialog from loading a record to storing it again. Most tests build the form
 * without showing it, change its public controls or call its pick handlers, then call
 * SaveToFormatting and inspect the form's record. The last test goes through the
 * CharacterFormattingDialog interface instead, with prepared answers that press Cancel and OK.
 */
#include "commands/character_formatting_dialog.h"

#include <gtest/gtest.h>

#include "api/color.h"
#include "api/core_values.h"
#include "api/formatting.h"
#include "commands/dialog_test_support.h"
#include "interop/core_strings.h"
#include "platform/test_application.h"
#include "widgets/fixed_palette_color_gallery.h"

namespace Kestrin {
namespace {

using Formatting = KestrinCore::CharacterFormatting;
using FormattingPtr = KestrinCore::DestroyingPtr<Formatting>;

class CharacterFormattingDialogTest : public testing::Test {
 protected:
  // Widgets cannot be created before the application object exists, so it is set up once ahead of
  // the first test.
  static void SetUpTestSuite() { EnsureTestApplication(); }

  static FormattingPtr Empty() { return FormattingPtr(CreateCharacterFormatting()); }
  static std::unique_ptr<TCharacterFormattingDlg> Form(const Formatting& formatting,
                                                       CharacterDialogOptions options = {}) {
    // Fixed black on white keeps the expected colours independent of the system's palette.
    return std::make_unique<TCharacterFormattingDlg>(nullptr, Color(0x000000), Color(0xFFFFFF),
                                                     formatting, options);
  }
};

TEST_F(CharacterFormattingDialogTest,
       AnUnsetRecordComesBackUnchangedOrClearedWhenClearingIsAllowed) {
  const FormattingPtr empty = Empty();
  auto form = Form(*empty);
  EXPECT_TRUE(form->FontNameEdit->text().isEmpty());
  EXPECT_TRUE(form->SizeEdit->text().isEmpty());
  EXPECT_TRUE(form->FontColorEdit->text().isEmpty());
  EXPECT_EQ(form->StrikeoutEdit->checkState(), Qt::PartiallyChecked);
  // Unset must differ from automatic: neither a swatch nor the automatic item is marked.
  EXPECT_EQ(form->GetFontColorGallery()->GetMarkedSwatch(), nullptr);
  EXPECT_FALSE(form->GetFontColorGallery()->IsAutomaticMarked());
  form->SaveToFormatting();
  EXPECT_FALSE(form->GetFormatting().HasAnyFormatting());

  // Clearing takes the name, size, colours, bold and italic, never the four effects.
  FormattingPtr full = Empty();
  full->SetFontName(*ToCoreString("Serif"));
  full->SetFontSize(int16_t{12});
  // The default colour loads as automatic, which clearing also removes, so the test need not touch
  // the colour button.
  full->SetColor(*GetDefaultColor());
  full->SetBold(true);
  full->SetItalic(false);
  full->SetUnderline(true);
  full->SetStrikeout(false);
  CharacterDialogOptions clearing;
  clearing.clearingAllowed = true;
  auto cleared = Form(*full, clearing);
  cleared->FontNameEdit->clear();
  cleared->SizeEdit->clear();
  cleared->FontStyleEdit->clear();
  cleared->SaveToFormatting();
  const Formatting& result = cleared->GetFormatting();
  EXPECT_FALSE(result.HasFontName());
  EXPECT_FALSE(result.HasFontSize());
  EXPECT_FALSE(result.HasColor());
  EXPECT_FALSE(result.HasBold());
  EXPECT_FALSE(result.HasItalic());
  // The boxes were loaded as checked and unchecked and are written back in that state.
  EXPECT_TRUE(result.GetUnderline().GetValue());
  EXPECT_FALSE(result.GetStrikeout().GetValue());
}

TEST_F(CharacterFormattingDialogTest, SizesOutsideTheRangeAreNotWrittenAndPreviewAsTen) {
  struct Case {
    QString typed;
    bool written;
    int preview;
  };
  // 0 and 1000 lie just outside the range, 1 and 999 are its inclusive ends, and 12.5 fails
  // because only whole numbers parse.
  const Case cases[] = {{"0", false, 10},
                        {"1000", false, 10},
                        {"12.5", false, 10},
                        {"1", true, 1},
                        {"999", true, 999}};
  for (const Case& c : cases) {
    const FormattingPtr empty = Empty();
    auto form = Form(*empty);
    form->SizeEdit->setText(c.typed);
    // setText emits textChanged at once, so the preview is up to date without an event loop.
    EXPECT_EQ(form->GetPreviewSize(), c.preview) << c.typed.toStdString();
    form->SaveToFormatting();
    EXPECT_EQ(form->GetFormatting().HasFontSize(), c.written) << c.typed.toStdString();
  }
}

TEST_F(CharacterFormattingDialogTest, ScriptsPreviewSmallerAndExcludeEachOther) {
  const FormattingPtr empty = Empty();
  auto form = Form(*empty);
  form->SizeEdit->setText("9");
  form->SuperscriptEdit->setCheckState(Qt::Checked);
  // 9 times 0.7 is 6.3, cut to 6.
  EXPECT_EQ(form->GetPreviewSize(), 6);
  // The grayed subscript box stays grayed; a set one is unchecked.
  EXPECT_EQ(form->SubscriptEdit->checkState(), Qt::PartiallyChecked);
  // Superscript is checked by now and not grayed, so this time the other box does get unchecked.
  form->SubscriptEdit->setCheckState(Qt::Checked);
  EXPECT_EQ(form->SuperscriptEdit->checkState(), Qt::Unchecked);
  // Subscript is still checked, so the size is scaled to 0.7, cut to 0 and raised to 1.
  form->SizeEdit->setText("1");
  EXPECT_EQ(form->GetPreviewSize(), 1);
}

TEST_F(CharacterFormattingDialogTest, ColoursLoadAndStore) {
  // The default text colour shows "Automatic" and is saved as the default colour.
  FormattingPtr black = Empty();
  // An explicit black equals the form's default text colour, which is what turns it into
  // automatic.
  black->SetColor(*KestrinCore::DestroyingPtr<KestrinCore::Color>(CreateColor(0, 0, 0)));
  auto form = Form(*black);
  EXPECT_EQ(form->FontColorEdit->text(), "Automatic");
  EXPECT_TRUE(form->GetFontColorGallery()->IsAutomaticMarked());
  form->SaveToFormatting();
  EXPECT_TRUE(form->GetFormatting().GetColor().IsDefault());

  // An empty colour opens as unset instead of failing.
  FormattingPtr emptyColor = Empty();
  emptyColor->SetColor(*GetEmptyColor());
  emptyColor->SetBackgroundColor(*GetEmptyColor());
  auto opened = Form(*emptyColor);
  EXPECT_TRUE(opened->FontColorEdit->text().isEmpty());
  // With the colour unset, the preview falls back to the default text colour.
  EXPECT_EQ(opened->GetPreviewTextColor(), Color(0x000000));

  // A picked colour is stored as RGB; with the highlight hidden the background is never written.
  CharacterDialogOptions noHighlight;
  noHighlight.highlightHidden = true;
  const FormattingPtr empty = Empty();
  auto picked = Form(*empty, noHighlight);
  // Red is the low byte of the value, hence the full red component expected below.
  picked->FontColorPicked(Color(0x0000FF));
  // The handler is called directly since the button is hidden. The form remembers the colour, but
  // saving skips it.
  picked->HighlightColorPicked(Color(0x00FFFF));
  EXPECT_EQ(picked->GetFontColorGallery()->GetMarkedSwatch(),
            picked->GetFontColorGallery()->GetSwatches()[16]);
  picked->SaveToFormatting();
  EXPECT_EQ(picked->GetFormatting().GetColor().GetRed(), 0xFF);
  EXPECT_FALSE(picked->GetFormatting().HasBackgroundColor());
}

TEST_F(CharacterFormattingDialogTest, StyleTextAndFontSearch) {
  FormattingPtr italic = Empty();
  italic->SetItalic(true);
  auto form = Form(*italic);
  EXPECT_EQ(form->FontStyleEdit->text(), "Italic");
  form->SaveToFormatting();
  // Bold was unset at the start; saving the italic style writes both properties, so it is now set
  // to false.
  EXPECT_FALSE(form->GetFormatting().GetBold().GetValue());

  ASSERT_GT(form->FontNameListEdit->count(), 0);
  const QString family = form->FontNameListEdit->item(0)->text();
  // A mere prefix scrolls the list without making an item current.
  form->FontNameEdit->setText(family.left(1).toLower());
  EXPECT_EQ(form->FontNameListEdit->currentItem(), nullptr);
  // The full name in another case counts as a match and selects the item, while the preview below
  // keeps the spelling as typed.
  form->FontNameEdit->setText(family.toUpper());
  ASSERT_NE(form->FontNameListEdit->currentItem(), nullptr);
  EXPECT_EQ(form->FontNameListEdit->currentItem()->text(), family);
  EXPECT_EQ(form->PreviewTextLabel->text(), family.toUpper());
}

TEST_F(CharacterFormattingDialogTest, ExecuteKeepsTheRecordOnCancelAndTakesTheResultOnOk) {
  std::unique_ptr<CharacterFormattingDialog> dialog = CreateCharacterFormattingDialog();
  FormattingPtr start = Empty();
  start->SetFontSize(int16_t{14});
  dialog->SetFormatting(*start);
  dialog->HideSuperscriptAndSubscript();
  // The answer has to be in place before Execute, which blocks until the form is closed.
  AnswerNextDialog<TCharacterFormattingDlg>([](TCharacterFormattingDlg& form) {
    EXPECT_TRUE(form.SuperscriptEdit->isHidden());
    form.SizeEdit->setText("20");
    form.CancelButton->click();
  });
  EXPECT_FALSE(dialog->Execute());
  // The 20 typed before Cancel went no further than the form, so the held size is still 14.
  EXPECT_EQ(dialog->GetFormatting().GetFontSize().GetValue(), 14);
  // The second run opens a new form on the same held record, and this time OK carries the 20 over.
  AnswerNextDialog<TCharacterFormattingDlg>([](TCharacterFormattingDlg& form) {
    form.SizeEdit->setText("20");
    form.OkButton->click();
  });
  EXPECT_TRUE(dialog->Execute());
  EXPECT_EQ(dialog->GetFormatting().GetFontSize().GetValue(), 20);
}

}  // namespace
}  // namespace Kestrin
