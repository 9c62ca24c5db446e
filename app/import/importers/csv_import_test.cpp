// The delimited-text import dialog: its preview, automatic mapping and the checks of OK.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "import/importers/csv_import_dialog.h"
#include "import/importers/csv_parser.h"
#include "import/importers/import_test_support.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

// The outer spaces belong to the entry, so a field name without them does not match it, even in
// the trimmed pass.
const QString kText = QStringLiteral(" (Text) ");

class CsvImportDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    // The dialog reports through theApp and stays silent when it is null, so the recorder must be
    // in place before OK is clicked. TearDown resets the pointer because app_ ends with the
    // fixture.
    theApp = &app_;
  }
  void TearDown() override { theApp = nullptr; }
  QString Write(const QByteArray& bytes) {
    const QString path = dir_.filePath(QStringLiteral("in.csv"));
    WriteFile(path, bytes);
    return path;
  }
  // Shown (so the preview and automatic mapping ran) with those Map To entries.
  std::unique_ptr<TCsvImportDialog> Open(CsvParser& parser, QStringList* items) {
    // With no view, the Attributes button runs no command and only refills the targets.
    auto dialog = std::make_unique<TCsvImportDialog>(nullptr, nullptr);
    // Captures the pointer, so a test can change its list later and have the dialog pick that up
    // at the next fill. The list must outlive the dialog.
    dialog->SetFillRoutine([items] { return *items; });
    dialog->SetTitleName(QStringLiteral("Title"));
    dialog->SetParser(&parser);
    // show() delivers the show event without the blocking loop of exec(), so the rows exist when
    // Open returns.
    dialog->show();
    return dialog;
  }
  QStringList MapTos(const TCsvImportDialog& dialog) {
    QStringList all;
    for (int i = 0; i < dialog.MappingList->topLevelItemCount(); ++i) all << dialog.GetMapTo(i);
    return all;
  }

  QTemporaryDir dir_;
  RecordingApp app_;
};

TEST_F(CsvImportDialogTest, MapsNamesByCaseThenTrimmedAndRemapsOnEverySettingsChange) {
  // Holds both separators on purpose: commas split each line into four fields, semicolons into
  // two, with "title" as a name only in the second case.
  CsvParser parser(Write("title;x, PRIORITY ,Other,comment\nOne;y,2,z,c\n"));
  QStringList items{QString(), kText, QStringLiteral("Comment"), QStringLiteral("Priority"),
                    QStringLiteral("Title")};
  auto dialog = Open(parser, &items);
  ASSERT_EQ(dialog->MappingList->topLevelItemCount(), 4);
  EXPECT_EQ(dialog->MappingList->topLevelItem(0)->text(0), QStringLiteral("title;x"));
  EXPECT_EQ(dialog->MappingList->topLevelItem(0)->text(1), QStringLiteral("One;y"));
  // "comment" matches when case is ignored, " PRIORITY " only once trimmed too; "title;x" and
  // "Other" match nothing.
  EXPECT_EQ(MapTos(*dialog), QStringList({QString(), QStringLiteral("Priority"), QString(),
                                          QStringLiteral("Comment")}));

  // The user's choice goes when the delimiter changes: the names are split anew and mapped.
  dialog->SetMapTo(2, kText);
  dialog->DelimitersEdit->setCurrentIndex(1);
  EXPECT_EQ(parser.GetDelimiter(), CsvDelimiterKind::Semicolon);
  // The second column is now named "x, PRIORITY ,Other,comment" as a whole, which is no target.
  EXPECT_EQ(MapTos(*dialog), QStringList({QStringLiteral("Title"), QString()}));

  // Without field names the rows are "Field n" and the first row is the sample.
  items << QStringLiteral("Field 2");
  dialog->DelimitersEdit->setCurrentIndex(0);
  // click() is needed here, since the dialog does not listen to setChecked.
  dialog->FirstRowEdit->click();
  ASSERT_EQ(dialog->MappingList->topLevelItemCount(), 4);
  EXPECT_EQ(dialog->MappingList->topLevelItem(1)->text(0), QStringLiteral("Field 2"));
  EXPECT_EQ(dialog->MappingList->topLevelItem(0)->text(1), QStringLiteral("title;x"));
  // Entries are filled on show and by the attribute button only.
  EXPECT_EQ(MapTos(*dialog), QStringList({QString(), QString(), QString(), QString()}));
  // Refills the targets but maps nothing by itself; the qualifier change on the next line triggers
  // the new matching. The input has no quotes, so the columns stay the same.
  dialog->AttributesButton->click();
  dialog->TextQualifierEdit->setCurrentIndex(2);
  EXPECT_EQ(MapTos(*dialog),
            QStringList({QString(), QStringLiteral("Field 2"), QString(), QString()}));
}

// Records wider than the names row: every column can be mapped, those past the names by place.
TEST_F(CsvImportDialogTest, OffersEveryColumnOfTheWidestRecord) {
  // The names row has one field, the first record two and the last three; the sample record is
  // still expected to offer three columns, the third one empty.
  CsvParser parser(Write("Sheet 1\nTitle,url\nAgenda,x,Monday\n"));
  QStringList items{QString(), kText, QStringLiteral("Title")};
  auto dialog = Open(parser, &items);
  ASSERT_EQ(dialog->MappingList->topLevelItemCount(), 3);
  const QStringList names{QStringLiteral("Sheet 1"), QStringLiteral("Field 2"),
                          QStringLiteral("Field 3")};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(dialog->MappingList->topLevelItem(i)->text(0), names[i]);
  EXPECT_EQ(dialog->MappingList->topLevelItem(0)->text(1), QStringLiteral("Title"));
  EXPECT_EQ(dialog->MappingList->topLevelItem(1)->text(1), QStringLiteral("url"));
  EXPECT_EQ(dialog->MappingList->topLevelItem(2)->text(1), QString());
}

TEST_F(CsvImportDialogTest, OkChecksTheTitleAndRepeatedTargetsAndAttributesClearsVanishedChoices) {
  // None of the names a to d is a target, so the dialog opens with no row mapped and the first OK
  // fails on the title.
  CsvParser parser(Write("a,b,c,d\n1,2,3,4\n"));
  QStringList items{QString(), kText, QStringLiteral("Gone"), QStringLiteral("Title")};
  auto dialog = Open(parser, &items);
  dialog->OkButton->click();
  EXPECT_EQ(app_.shown,
            QStringList({QStringLiteral(
                "You need to select at least the input field for the Title attribute!")}));
  dialog->SetMapTo(0, QStringLiteral("Title"));
  dialog->SetMapTo(1, kText);
  // Differs from row 1 only in case, to show that the check for repeats ignores it.
  dialog->SetMapTo(2, kText.toUpper());
  dialog->OkButton->click();
  EXPECT_EQ(app_.shown.back(),
            QStringLiteral("You cannot select the same field for more than one attribute!"));
  EXPECT_TRUE(dialog->isVisible());

  dialog->SetMapTo(2, QStringLiteral("Gone"));
  // The dialog still offers "Gone" until the button makes it fill its targets again.
  items.removeAll(QStringLiteral("Gone"));
  dialog->AttributesButton->click();
  // Row 2 loses its vanished target, while the title and text choices survive the refill.
  EXPECT_EQ(MapTos(*dialog), QStringList({QStringLiteral("Title"), kText, QString(), QString()}));
  const qsizetype messages = app_.shown.size();
  dialog->OkButton->click();
  // No new message means both checks passed, with two rows left unmapped.
  EXPECT_EQ(app_.shown.size(), messages);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  const CsvFieldMapping mapping = dialog->GetFieldMapping();
  ASSERT_EQ(mapping.size(), 4u);
  EXPECT_EQ(mapping[1].targetName, kText);
}

}  // namespace
}  // namespace Kestrin
