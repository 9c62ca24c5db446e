// The records an export session hands a plug-in, filled from notes of a real notebook.
#include <gtest/gtest.h>

#include <cstring>

#include "api/system_attributes.h"
#include "export/plugin_document_export.h"
#include "import/importers/import_columns.h"
#include "import/importers/import_test_frame.h"
#include "panes/note_list_columns.h"
#include "sessions/core_lookups.h"

namespace Kestrin {
namespace {

using PluginDocumentExportTest = ImportTargetTest;

// Fills one record twice, first from a note with long, multi-line and dated values, then from an
// empty note, so the second half also shows that nothing of the first note stays behind.
TEST_F(PluginDocumentExportTest, NotesBecomeUtf8RecordsCutAtCharactersWithCountedContent) {
  const AutoUuid section =
      MakeSection(QStringLiteral("Out"), KestrinCore::PerspectiveType::Tree, {});
  ImportFrame frame(session_.get(), section.Get(), KestrinCore::PerspectiveType::Tree);
  // A system attribute's column beside a user one: only "Owner" may come out as a column record,
  // hence the expected size of 1.
  SetColumnAttribute(frame.tree.CreateColumn(QStringLiteral("Priority")),
                     GetSystemAttributeId(SystemAttributeIndex::kPriority));
  const CoreUuidPtr owner = FindOrCreateColumnAttribute(
      *manager_, {QStringLiteral("Owner"), 0, 0, QString()}, GetCategoryName());
  SetColumnAttribute(frame.tree.CreateColumn(QStringLiteral("Owner")), *owner);

  ScopedTransaction transaction(session_.get());
  const NoteFacade full(AddTopLevelNote(*manager_, section.Get()), manager_);
  // Each of these 300 letters takes two bytes in UTF-8, 600 in all. The field keeps 254 bytes,
  // which is 127 whole letters.
  const QString title(300, QChar(0xE9));
  full.SetTitle(title);
  full.SetTags(QStringLiteral("a, b"));
  // The line break inside the value has to vanish, or the one column would fill two lines of
  // CustomValues.
  full.SetText(QStringLiteral("x\r\ny"), *owner);
  ImportNoteContent(full, session_->GetFileName(), nullptr, "Body text", kImportContentText,
                    [](const QByteArray& bytes) { return QString::fromUtf8(bytes); });
  // Single-digit month, day, hour, minute and second show that each is padded to two digits.
  const DateTime due = DateTime::FromDateAndTime(QDate(2023, 7, 1), QTime(9, 5, 3));
  full.SetDueDate(due);
  const NoteFacade empty(AddTopLevelNote(*manager_, section.Get()), manager_);

  const std::vector<KestrinPluginColumnInfo> columns =
      MakeExportColumnRecords(frame.tree, *manager_);
  ASSERT_EQ(columns.size(), 1u);
  EXPECT_STREQ(columns[0].Name, "Owner");
  EXPECT_EQ(columns[0].Type, 0);
  EXPECT_EQ(columns[0].Visible, 1);

  PluginInformation plugin;
  PluginDocumentRecord record;
  FillPluginDocumentRecord(record, full, 2, plugin, &frame.tree, session_->GetFileName());
  const KestrinPluginDocument& document = *record.Get();
  EXPECT_EQ(document.Level, 2);
  // Built from a char pointer, the array ends at the first zero byte, so its size is the length of
  // the text and not of the field.
  const QByteArray titleBytes(document.Title);
  EXPECT_EQ(titleBytes.size(), 254);
  EXPECT_EQ(QString::fromUtf8(titleBytes), title.left(127));
  EXPECT_STREQ(document.Tags, "a,b");
  EXPECT_STREQ(document.CustomValues, "xy\n");
  EXPECT_STREQ(document.DueDate, "2023-07-01T09:05:03");
  EXPECT_STREQ(document.StartedAt, "");
  ASSERT_NE(document.Content, nullptr);
  EXPECT_EQ(document.ContentSize, static_cast<int32_t>(std::strlen(document.Content)) + 1);
  EXPECT_TRUE(QString::fromUtf8(document.Content).contains(QStringLiteral("Body text")));
  EXPECT_EQ(document.Attachment, nullptr);

  FillPluginDocumentRecord(record, empty, 0, plugin, &frame.tree, session_->GetFileName());
  EXPECT_EQ(document.Content, nullptr);
  EXPECT_EQ(document.ContentSize, 0);
  // One user column without a value still gives its line feed.
  EXPECT_STREQ(document.CustomValues, "\n");
  transaction.Commit();
}

}  // namespace
}  // namespace Kestrin
