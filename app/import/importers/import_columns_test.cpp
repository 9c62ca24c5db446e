// Foreign columns resolved against the note list of a real notebook, and foreign content bytes.
#include <gtest/gtest.h>

#include <cstring>

#include "api/attribute_repository.h"
#include "api/system_attributes.h"
#include "import/convert/rich_document.h"
#include "import/importers/import_columns.h"
#include "import/importers/import_test_frame.h"
#include "import/importers/import_test_support.h"
#include "sessions/core_lookups.h"

namespace Kestrin {
namespace {

// Each copy is limited to the field's text bytes, one less than ReadLegacyField may read. strncpy
// fills the rest of that range with zeros when the text is shorter.
PluginColumnInfo Record(const char* name, int32_t type, const char* items = "") {
  PluginColumnInfo record;
  std::strncpy(record.name, name, PluginColumnInfo::kNameBytes);
  std::strncpy(record.choices, items, PluginColumnInfo::kChoicesBytes);
  record.legacyId = type;
  return record;
}

// Gives each test a tree section and a frame with three columns, one for each outcome of the
// lookup: 0 is a user number attribute, 1 a user list with the items a and b, and 2 a system
// attribute. The cases refer to columns by these indexes, so a new column belongs at the end.
class ImportColumnsTest : public ImportTargetTest {
 protected:
  void SetUp() override {
    ImportTargetTest::SetUp();
    section_ = MakeSection(QStringLiteral("Columns"), KestrinCore::PerspectiveType::Tree, {});
    frame_ = std::make_unique<ImportFrame>(session_.get(), section_.Get(),
                                           KestrinCore::PerspectiveType::Tree);
    AddColumn(QStringLiteral(" amount "), {QStringLiteral("Amount"), 1, 1, QString()});
    AddColumn(QStringLiteral("Stage"),
              {QStringLiteral("Stage"), 4, 0, QStringLiteral("a\r\nb\r\n")});
    SetColumnAttribute(frame_->tree.CreateColumn(QStringLiteral("Priority")),
                       GetSystemAttributeId(SystemAttributeIndex::kPriority));
  }
  // The caption and the blueprint's title are separate: the first column shows " amount " with
  // blanks around it while its attribute is titled "Amount", which lets the tests see that
  // captions are trimmed.
  void AddColumn(const QString& caption, const ColumnBlueprint& blueprint) {
    const CoreUuidPtr id = FindOrCreateColumnAttribute(*manager_, blueprint, GetCategoryName());
    SetColumnAttribute(frame_->tree.CreateColumn(caption), *id);
  }
  const KestrinCore::Uuid& ColumnId(int index) {
    return *GetColumnAttributeId(frame_->tree.GetColumn(index));
  }

  AutoUuid section_;
  std::unique_ptr<ImportFrame> frame_;
};

TEST_F(ImportColumnsTest, ColumnsAreReusedOnlyForAUserAttributeOfTheSameTypeAndItems) {
  EXPECT_EQ(FindColumnByCaption(frame_->tree, QStringLiteral("AMOUNT  ")),
            frame_->tree.GetColumn(0));
  EXPECT_EQ(FindColumnByCaption(frame_->tree, QStringLiteral("Amounts")), nullptr);

  struct Case {
    const char* name;
    int32_t type;
    const char* items;
    int reusedColumn;  // -1: a new attribute
    const char* nameAfter;
  };
  // In turn: same type in other case, another type, equal items, items in another order, items
  // without the last CR LF, and a system attribute, which is refused for its origin before its
  // type is compared. Both refused "Stage" records become "Stage2", because resolving makes an
  // attribute but adds no column, so the caption "Stage2" is still free the second time.
  const Case cases[] = {
      {"AMOUNT", 1, "", 0, "AMOUNT"},         {"Amount", 0, "", -1, "Amount2"},
      {"Stage", 4, "a\r\nb\r\n", 1, "Stage"}, {"Stage", 4, "b\r\na\r\n", -1, "Stage2"},
      {"Stage", 4, "a\r\nb", -1, "Stage2"},   {"Priority", 1, "", -1, "Priority2"},
  };
  for (const Case& c : cases) {
    PluginColumnInfo record = Record(c.name, c.type, c.items);
    const AutoUuid id = ResolveImportColumn(*frame_, record);
    ASSERT_FALSE(id.Get().IsNull()) << c.name;
    EXPECT_STREQ(record.name, c.nameAfter) << c.name << " " << c.items;
    if (c.reusedColumn >= 0) {
      EXPECT_TRUE(UuidEquals(id.Get(), ColumnId(c.reusedColumn))) << c.name;
    } else {
      for (int i = 0; i < frame_->tree.GetColumnCount(); ++i)
        EXPECT_FALSE(UuidEquals(id.Get(), ColumnId(i))) << c.name << " " << c.items;
    }
  }
  // Two records of one name and type without a column land on one attribute.
  PluginColumnInfo first = Record("Owner", 0);
  PluginColumnInfo second = Record("Owner", 0);
  // No column is captioned "Owner", so neither record is renamed and both reach
  // FindOrCreateColumnAttribute with equal blueprints. The result does not depend on which
  // argument is evaluated first.
  EXPECT_TRUE(UuidEquals(ResolveImportColumn(*frame_, first).Get(),
                         ResolveImportColumn(*frame_, second).Get()));
}

TEST_F(ImportColumnsTest, TextStopsAtItsFirstZeroByteAndRtfUsesEveryByte) {
  ScopedTransaction transaction(session_.get());
  const NoteFacade text(AddTopLevelNote(*manager_, section_.Get()), manager_);
  // The explicit length of 12 counts the zero byte and the seven letters after it; without a
  // length QByteArray would stop at the zero and the test would prove nothing.
  ImportNoteContent(text, session_->GetFileName(), nullptr, QByteArray("kept\0dropped", 12),
                    kImportContentText,
                    [](const QByteArray& bytes) { return QString::fromUtf8(bytes); });
  EXPECT_TRUE(QString::fromUtf8(text.GetContentUtf8()).contains(QStringLiteral("kept")));
  EXPECT_FALSE(QString::fromUtf8(text.GetContentUtf8()).contains(QStringLiteral("dropped")));

  // RTF goes to the rich-text reader whole, a zero byte and all.
  std::vector<QByteArray> read;
  RecordingReader reader(&read);
  const NoteFacade rtf(AddTopLevelNote(*manager_, section_.Get()), manager_);
  const QByteArray bytes("{\\rtf1 a\0b}", 11);
  // The null decoder also shows that the RTF path does not call it.
  ImportNoteContent(rtf, session_->GetFileName(), &reader, bytes, kImportContentRtf, nullptr);
  EXPECT_EQ(read, std::vector<QByteArray>{bytes});
}

}  // namespace
}  // namespace Kestrin
