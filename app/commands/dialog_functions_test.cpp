/*
 * Drives the modal forms without a user. Each test first queues an answer with AnswerNextDialog
 * and only then calls the Show function, which blocks until that answer has closed the form. The
 * answer reads or changes the widgets and presses a button; the checks afterwards look at the
 * returned flag and the data written back. The date tests also need live options, which their
 * fixture creates and destroys.
 */
#include "commands/dialog_functions.h"

#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include "api/formatting.h"
#include "api/paragraph_formatting.h"
#include "commands/date_and_time_dialog.h"
#include "commands/dialog_test_support.h"
#include "commands/paragraph_dialog.h"
#include "platform/test_application.h"
#include "settings/settings_test_fixture.h"

namespace Kestrin {
namespace {

using Property = ParagraphProperty;

// Owns one core formatting object for a test: created in the constructor and released through
// Destroy rather than delete.
struct StyleFormat {
  StyleFormat() : format(CreateParagraphFormatting()) {}
  ~StyleFormat() { format->Destroy(); }
  KestrinCore::ParagraphFormatting* format;
};

class ParagraphDialogTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }

  // Records what the form shows, lets the test change it, then confirms or cancels.
  void Answer(std::function<void(TParagraphDialog&)> change, bool confirm = true) {
    // The texts are recorded before change runs, so lines_, lineItem_ and left_ hold what the form
    // showed on opening.
    AnswerNextDialog<TParagraphDialog>([this, change, confirm](TParagraphDialog& dialog) {
      lines_ = dialog.LineSpacingAtEdit->text();
      lineItem_ = dialog.LineEdit->currentText();
      left_ = dialog.LeftIndentEdit->text();
      if (change) change(dialog);
      if (confirm) {
        dialog.OkButton->click();
      } else {
        dialog.reject();
      }
    });
  }

  QString lines_, lineItem_, left_;
};

TEST_F(ParagraphDialogTest, EditorLineSpacingShowsInLinesAndStoresPercent) {
  ParagraphFormatting format;
  format.SetLineSpacing(115);
  format.SetLeftIndent(12);
  format.SetAlignment(3);
  // An empty change confirms the form untouched, which checks that 115 percent survives the trip
  // through 1.15 lines.
  Answer({});
  ASSERT_TRUE(ShowParagraphDialog(format));
  EXPECT_EQ(lines_, "1.15");
  EXPECT_EQ(lineItem_, "Multiple");
  EXPECT_EQ(left_, "12");
  EXPECT_EQ(format.GetLineSpacing(), 115);
  EXPECT_EQ(format.GetAlignment(), 3);
  // Unknown properties stay empty and unknown.
  EXPECT_FALSE(format.HasProperty(Property::SpacingBefore));

  Answer([](TParagraphDialog& dialog) {
    dialog.LeftIndentEdit->SetEmpty();
    dialog.LineEdit->setCurrentIndex(TParagraphDialog::kOneAndHalf);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is sent
    // by hand.
    Q_EMIT dialog.LineEdit->activated(TParagraphDialog::kOneAndHalf);
  });
  ASSERT_TRUE(ShowParagraphDialog(format));
  EXPECT_FALSE(format.HasProperty(Property::LeftIndent));
  EXPECT_EQ(format.GetLineSpacing(), 150);
}

TEST_F(ParagraphDialogTest, DefaultSpacingPresetAndZeroClearTheSpacing) {
  ParagraphFormatting format;
  format.SetLineSpacing(130);
  Answer([](TParagraphDialog& dialog) {
    // Selecting all first makes the inserted 0 replace the old number instead of joining it.
    dialog.LineSpacingAtEdit->Edit()->selectAll();
    dialog.LineSpacingAtEdit->Edit()->insert("0");
  });
  ASSERT_TRUE(ShowParagraphDialog(format, 1.3f));
  // 1.3 is no built-in preset; the item exists because 1.3f was passed as the note's default.
  EXPECT_EQ(lineItem_, "1.3 lines");
  EXPECT_FALSE(format.HasProperty(Property::LineSpacing));
  EXPECT_FALSE(format.HasProperty(Property::LeftIndent));
}

TEST_F(ParagraphDialogTest, CancelChangesNothing) {
  ParagraphFormatting format;
  format.SetRightIndent(6);
  // The edit is emptied and the form then rejected, so the value 6 below shows that nothing was
  // written back.
  Answer([](TParagraphDialog& dialog) { dialog.RightIndentEdit->SetEmpty(); }, false);
  EXPECT_FALSE(ShowParagraphDialog(format));
  EXPECT_EQ(format.GetRightIndent(), 6);
}

TEST_F(ParagraphDialogTest, StyleLineSpacingChoosesItsItemByOneDecimal) {
  struct Case {
    float lines;
    QString item;
    QString shown;
  };
  // 1.04 rounds to 1.0 and is shown as the preset; 1.26 rounds to 1.3, which is no preset, so it
  // keeps two decimals. The last two match their presets exactly.
  const Case cases[] = {{1.04f, "Single", "1"},
                        {1.26f, "Multiple", "1.26"},
                        {1.5f, "1.5 lines", "1.5"},
                        {2.0f, "Double", "2"}};
  for (const Case& c : cases) {
    StyleFormat style;
    style.format->SetLineHeight(c.lines);
    Answer({}, false);
    EXPECT_FALSE(ShowParagraphDialogForStyle(*style.format));
    EXPECT_EQ(lineItem_, c.item) << c.lines;
    EXPECT_EQ(lines_, c.shown) << c.lines;
  }
}

TEST_F(ParagraphDialogTest, StyleValuesBecomeAbsentWhenEmptiedOrZero) {
  StyleFormat style;
  style.format->SetLeftIndent(int16_t{18});
  style.format->SetSpaceAfter(int16_t{6});
  style.format->SetLineHeight(1.26f);
  style.format->SetAlignment(KestrinCore::ParagraphAlignment::Right);
  Answer([](TParagraphDialog& dialog) {
    EXPECT_EQ(dialog.AlignmentEdit->currentText(), "Right");
    dialog.LeftIndentEdit->SetEmpty();
    // Zero, not empty: both must end as an absent line height, while the untouched space after
    // keeps its 6.
    dialog.LineSpacingAtEdit->SetNumber(0);
  });
  ASSERT_TRUE(ShowParagraphDialogForStyle(*style.format));
  EXPECT_TRUE(style.format->GetLeftIndent().IsNull());
  EXPECT_TRUE(style.format->GetLineHeight().IsNull());
  EXPECT_EQ(style.format->GetSpaceAfter().GetValueOr(0), 6);
  EXPECT_TRUE(style.format->GetSpaceBefore().IsNull());
  EXPECT_EQ(style.format->GetAlignment().GetValueOr(KestrinCore::ParagraphAlignment::Left),
            KestrinCore::ParagraphAlignment::Right);
}

TEST(PasteSpecialTest, ListsWhatTheClipboardHoldsWithTheEditorsFormats) {
  EnsureTestApplication();
  auto* content = new QMimeData;
  content->setText("plain");
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  content->setImageData(image);
  // The clipboard takes ownership of content, so the test does not delete it.
  QApplication::clipboard()->setMimeData(content);

  const std::vector<PasteSpecialEntry> entries =
      GetPasteSpecialEntries(QApplication::clipboard()->mimeData());
  QStringList names;
  for (const PasteSpecialEntry& entry : entries) names << entry.name;
  EXPECT_EQ(names, (QStringList{"Unformatted Text", "Device Independent Bitmap", "Bitmap"}));

  struct Case {
    QString choose;
    PasteFormat format;
  };
  for (const Case& c :
       {Case{"Unformatted Text", PasteFormat::kPlainText}, Case{"Bitmap", PasteFormat::kBitmap}}) {
    AnswerNextDialog<TPasteSpecialDialog>([c](TPasteSpecialDialog& dialog) {
      dialog.FormatsList->setCurrentItem(
          dialog.FormatsList->findItems(c.choose, Qt::MatchExactly).value(0));
      dialog.OkButton->click();
    });
    // Both outputs start with values the call must overwrite, so a pass cannot come from
    // leftovers.
    PasteFormat format = PasteFormat::kNone;
    bool asIcon = true;
    ASSERT_TRUE(ShowPasteSpecialDialog(format, asIcon));
    EXPECT_EQ(format, c.format);
    EXPECT_FALSE(asIcon);
  }

  AnswerNextDialog<TPasteSpecialDialog>([](TPasteSpecialDialog& dialog) { dialog.reject(); });
  // Holds kRtf so that a format written by the cancelled dialog would show.
  PasteFormat format = PasteFormat::kRtf;
  bool asIcon = false;
  EXPECT_FALSE(ShowPasteSpecialDialog(format, asIcon));
  EXPECT_EQ(format, PasteFormat::kRtf);
}

class DateAndTimeDialogTest : public SettingsTest {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    SettingsTest::SetUp();
    // Options are created after the base set-up and before a test body reads GetOptions.
    CreateOptions();
  }
  void TearDown() override { DestroyOptions(); }
};

TEST_F(DateAndTimeDialogTest, ADefaultChosenBeforeCancelIsKept) {
  GetOptions()->defaultDateTimeFormat = 2;
  int rows = 0;
  int selected = -1;
  QString question;
  QString rowText;
  AnswerNextDialog<TDateAndTimeDialog>([&](TDateAndTimeDialog& dialog) {
    // Read before the row is changed: the form should open with ten rows and the stored kind 2
    // selected.
    rows = dialog.FormatsEdit->count();
    selected = dialog.FormatsEdit->currentRow();
    rowText = dialog.FormatsEdit->item(5)->text();
    dialog.FormatsEdit->setCurrentRow(5);
    // Replaces the real question, which would otherwise ask through the application object.
    dialog.AskChangeDefault = [&](const QString& asked) {
      question = asked;
      return true;
    };
    dialog.DefaultButton->click();
    dialog.CancelButton->click();
  });
  // Non-empty on purpose, to show that a cancelled call clears it.
  QString text = "old";
  EXPECT_FALSE(ShowDateAndTimeDialog(text));
  EXPECT_EQ(rows, 10);
  EXPECT_EQ(selected, 2);
  EXPECT_TRUE(text.isEmpty());
  EXPECT_EQ(GetOptions()->defaultDateTimeFormat, 5);
  EXPECT_EQ(question, "Do you want to change the default date format to match '" + rowText + "'");

  // No row is picked here: the default 5 stored by the cancelled run preselects one, so OK has
  // something to return.
  AnswerNextDialog<TDateAndTimeDialog>(
      [](TDateAndTimeDialog& dialog) { dialog.OkButton->click(); });
  EXPECT_TRUE(ShowDateAndTimeDialog(text));
  EXPECT_FALSE(text.isEmpty());
}

// "&No" leaves the new default null, so the stored one stays; a double click on a row confirms
// it and inserts that kind's rendering.
TEST_F(DateAndTimeDialogTest, NoKeepsTheDefaultAndADoubleClickConfirms) {
  GetOptions()->defaultDateTimeFormat = 2;
  // Starts at 7 so that an empty result must come from the form.
  std::optional<int> reported = 7;
  AnswerNextDialog<TDateAndTimeDialog>([&](TDateAndTimeDialog& dialog) {
    dialog.FormatsEdit->setCurrentRow(0);
    dialog.AskChangeDefault = [](const QString&) { return false; };
    dialog.DefaultButton->click();
    reported = dialog.GetNewDefaultFormat();
    // Emitting the signal replaces a mouse double click; row 0 is already current, and that is the
    // row the function reads.
    Q_EMIT dialog.FormatsEdit->itemDoubleClicked(dialog.FormatsEdit->item(0));
  });
  QString text;
  EXPECT_TRUE(ShowDateAndTimeDialog(text));
  EXPECT_EQ(reported, std::nullopt);
  EXPECT_EQ(GetOptions()->defaultDateTimeFormat, 2);
  EXPECT_FALSE(text.isEmpty());
}

}  // namespace
}  // namespace Kestrin
