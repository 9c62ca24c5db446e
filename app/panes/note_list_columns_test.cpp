/*
 * Checks the column functions against a test notebook: attributes are made in it, tied to columns
 * of a bare tree through AddColumn, and read back as menu entries, plug-in records, row heights
 * and import fields. A column's index in the fixture's tree follows from the order in which a test
 * creates its columns, and the expectations rely on those indexes. Tests that use menus, fonts or
 * combo boxes call EnsureTestApplication before them, since Qt needs an application object for
 * these.
 */
#include "panes/note_list_columns.h"

#include <gtest/gtest.h>

#include <QMenu>

#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/system_attributes.h"
#include "interop/core_strings.h"
#include "platform/test_application.h"
#include "sessions/attribute_facade.h"
#include "sessions/core_lookups.h"
#include "sessions/test_notebook.h"

namespace Kestrin {
namespace {

class NoteListColumnsTest : public NotebookTest {
 protected:
  // GetAll hands over a list that the caller destroys, so a DestroyingPtr holds it while the count
  // is read. Comparing counts before and after a call shows whether an attribute was made.
  int AttributeCount() {
    const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Attribute*>> all(
        Attributes().GetAll());
    return all->GetCount();
  }
  TreeListColumn* AddColumn(const KestrinCore::Uuid& id, const QString& caption = QString()) {
    TreeListColumn* column = tree.CreateColumn(caption);
    SetColumnAttribute(column, id);
    return column;
  }
  TreeList tree;
};

// Six columns give three entries: the deleted attribute's column, the Tree Position column and the
// one without a tag drop out, while the hidden R&D column stays in, unchecked.
TEST_F(NoteListColumnsTest, MenuListsShownAttributeColumnsWithTheTitleFixed) {
  EnsureTestApplication();
  AddColumn(GetSystemAttributeId(SystemAttributeIndex::kTitle));
  KestrinCore::Attribute* research = AddAttribute(KestrinCore::AttributeType::Text, "R&D");
  KestrinCore::Attribute* gone = AddAttribute(KestrinCore::AttributeType::Text, "Gone");
  KestrinCore::Attribute* alpha = AddAttribute(KestrinCore::AttributeType::Number, "alpha");
  TreeListColumn* researchColumn = AddColumn(research->GetId());
  researchColumn->SetVisible(false);
  TreeListColumn* goneColumn = AddColumn(gone->GetId());
  AddColumn(alpha->GetId());
  AddColumn(GetVirtualAttributeId(VirtualAttributeIndex::kTreePosition));
  tree.CreateColumn(QStringLiteral("No attribute"));
  // Removed after its column was tied to it, so the tag still holds an id that no longer finds an
  // attribute.
  Attributes().Remove(gone);

  // A deleted attribute leaves a column that is no attribute column.
  EXPECT_FALSE(IsColumnOfAttribute(goneColumn, *manager_));
  EXPECT_TRUE(IsColumnOfAttribute(researchColumn, *manager_));
  // Index 3, because the title, R&D and Gone columns came before alpha; hidden and orphaned
  // columns keep their place in the tree.
  EXPECT_EQ(FindColumnForAttribute(tree, alpha->GetId()), tree.GetColumn(3));
  EXPECT_EQ(FindColumnForSystemAttribute(tree, SystemAttributeIndex::kTitle), tree.GetColumn(0));

  QMenu menu;
  TreeListColumn* clicked = nullptr;
  bool shown = true;
  FillColumnsMenu(menu, tree, *manager_, [&](TreeListColumn* column, bool checked) {
    clicked = column;
    shown = checked;
  });
  const QList<QAction*> actions = menu.actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_EQ(actions[0]->text(), QStringLiteral("alpha"));
  EXPECT_EQ(actions[1]->text(), QStringLiteral("R&&D"));
  EXPECT_FALSE(actions[1]->isChecked());
  EXPECT_EQ(actions[2]->text(),
            AttributeFacade(GetColumnAttribute(tree.GetColumn(0), *manager_)).GetDisplayName());
  EXPECT_FALSE(actions[2]->isEnabled());
  EXPECT_TRUE(actions[0]->isEnabled());
  // Triggering a checkable action flips it before the handler runs, so the unchecked R&D entry
  // reports true: the column is to be shown.
  actions[1]->trigger();
  EXPECT_EQ(clicked, researchColumn);
  EXPECT_TRUE(shown);

  EXPECT_TRUE(GetColumnKnownAttributeFacade(tree.GetColumn(0)).IsTitle());
  EXPECT_FALSE(GetColumnKnownAttributeFacade(tree.GetColumn(5)).IsTitle());
  EXPECT_EQ(GetColumnAttributeTraits(tree.GetColumn(3), *manager_).GetId(),
            AttributeTraits::LegacyIdOf(*alpha));

  // Without its tag the column holds no id, so the search for the research attribute finds nothing
  // although the column is still in the tree.
  FreeColumnTag(researchColumn);
  EXPECT_EQ(GetColumnAttributeId(researchColumn), nullptr);
  EXPECT_EQ(FindColumnForAttribute(tree, research->GetId()), nullptr);
}

TEST_F(NoteListColumnsTest, ColumnAttributeIsMadeOnceForABlueprint) {
  const int before = AttributeCount();
  // The choices mix two kinds of line break and end with one. Two values are expected, so the last
  // break must not add an empty third choice.
  const ColumnBlueprint blueprint{QStringLiteral("Stage"), 4, 0, QStringLiteral("one\r\ntwo\n")};
  const CoreUuidPtr first = FindOrCreateColumnAttribute(*manager_, blueprint, "Imported");
  const CoreUuidPtr second = FindOrCreateColumnAttribute(*manager_, blueprint, "Imported");
  EXPECT_TRUE(UuidEquals(*first, *second));
  EXPECT_EQ(AttributeCount(), before + 1);
  KestrinCore::Attribute* made = Attributes().Find(*first);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetType(), KestrinCore::AttributeType::SingleSelectList);
  EXPECT_EQ(AsSingleSelectAttribute(made)->GetValues().GetCount(), 2);

  // The same title for another type makes a second attribute with a title of its own.
  const ColumnBlueprint text{QStringLiteral("Stage"), 100, 0, QString()};
  const CoreUuidPtr other = FindOrCreateColumnAttribute(*manager_, text, QString());
  EXPECT_FALSE(UuidEquals(*other, *first));
  EXPECT_NE(ToUnicodeString(Attributes().Find(*other)->GetTitle()), QStringLiteral("Stage"));

  PluginColumnInfo record;
  TreeListColumn* column = AddColumn(*first);
  column->SetWidth(120);
  ColumnToPluginColumnInfo(column, record, *manager_);
  EXPECT_STREQ(record.name, "Stage");
  // The choices come back with CR LF after both of them, the last included, whichever line break
  // the blueprint used.
  EXPECT_STREQ(record.choices, "one\r\ntwo\r\n");
  EXPECT_EQ(record.width, 120);
  EXPECT_TRUE(record.visible);
}

TEST_F(NoteListColumnsTest, DateAndNumberColumnsKeepTheirOlderFormats) {
  struct Case {
    int32_t legacyId;
    int32_t option;
    KestrinCore::AttributeType type;
    int32_t format;
    int pluginType;
  };
  // Number option 1 is a plain number, any other the percent one; a date option is its pattern.
  const Case cases[] = {
      {1, 1, KestrinCore::AttributeType::Number, 0, 1},
      {1, 0, KestrinCore::AttributeType::Number, 1, 0},
      {6, 3, KestrinCore::AttributeType::DateTime, 3, 0},
      {6, 42, KestrinCore::AttributeType::DateTime, 0, 0},
  };
  for (const Case& test : cases) {
    // The title carries both numbers, as in "Field 6 3" and "Field 6 42", so that no row finds the
    // attribute an earlier row made.
    const ColumnBlueprint blueprint{
        QStringLiteral("Field %1 %2").arg(test.legacyId).arg(test.option), test.legacyId,
        test.option, QString()};
    const CoreUuidPtr id = FindOrCreateColumnAttribute(*manager_, blueprint, "Imported");
    KestrinCore::Attribute* made = Attributes().Find(*id);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->GetType(), test.type) << blueprint.title.toStdString();
    const int32_t format = test.type == KestrinCore::AttributeType::Number
                               ? AsNumberAttribute(made)->GetFormat()
                               : AsDateTimeAttribute(made)->GetFormat();
    EXPECT_EQ(format, test.format) << blueprint.title.toStdString();
    // A plug-in gets back the option the column came with.
    EXPECT_EQ(GetPluginColumnType(AddColumn(*id), *manager_), test.pluginType)
        << blueprint.title.toStdString();
  }
}

TEST_F(NoteListColumnsTest, PluginNamesAreCutOnACharacterBoundary) {
  const QString name(200, QChar(0xE9));  // two bytes each in UTF-8
  KestrinCore::Attribute* attribute = AddAttribute(KestrinCore::AttributeType::Text, name);
  PluginColumnInfo record;
  ColumnToPluginColumnInfo(AddColumn(attribute->GetId()), record, *manager_);
  const QByteArray bytes(record.name);
  // 200 characters make 400 bytes, and the name holds 255. Cutting at 255 would split the 128th
  // character, so 127 whole ones remain, which is 254 bytes.
  EXPECT_EQ(bytes.size(), 254);
  EXPECT_EQ(QString::fromUtf8(bytes), name.left(127));
  EXPECT_TRUE(QString::fromUtf8(bytes).toUtf8() == bytes);
  EXPECT_EQ(CutUtf8(QStringLiteral("ab"), 255), QByteArray("ab"));
  // One byte and a four-byte character make five. At a limit of four the second character goes as
  // a whole, leaving one byte.
  EXPECT_EQ(CutUtf8(QString::fromUtf8("a\xF0\x9F\x98\x80"), 4), QByteArray("a"));
}

TEST_F(NoteListColumnsTest, WrappedTitlesNeedRoomForTheirOwnHeight) {
  EnsureTestApplication();
  const QFont font;
  const QString title = QString(QStringLiteral("many words ")).repeated(20);
  const int single = GetNoteRowHeight(500, 20, title, font, false, false, 1.0, 0);
  const int wrapped = GetNoteRowHeight(120, 20, title, font, true, false, 1.0, 0);
  EXPECT_GT(wrapped, single * 2);
  // 50 + indent + 6 is the least width that wraps; one pixel less keeps a single line.
  EXPECT_EQ(GetNoteRowHeight(75, 20, title, font, true, false, 1.0, 0), single);
  EXPECT_GT(GetNoteRowHeight(76, 20, title, font, true, false, 1.0, 0), single);
  // A grid line takes one pixel more. The default height of 99 below acts as a floor, as it is
  // more than the single line needs.
  EXPECT_EQ(GetNoteRowHeight(500, 20, title, font, false, true, 1.0, 0), single + 1);
  EXPECT_EQ(GetNoteRowHeight(500, 20, title, font, false, false, 1.0, 99), 99);
}

TEST_F(NoteListColumnsTest, ImportFieldsOfferTheFixedFieldsAndTheTextAttributesOnce) {
  AddAttribute(KestrinCore::AttributeType::Text, "Reference");
  const QStringList items = GetImportFieldItems(*manager_);
  const auto name = [this](const KestrinCore::Uuid& id) {
    return AttributeFacade(Attributes().Find(id)).GetDisplayName();
  };
  for (const QString& wanted :
       {name(GetSystemAttributeId(5)), name(GetSystemAttributeId(29)),
        name(GetSystemAttributeId(SystemAttributeIndex::kIcon)),
        name(GetSystemAttributeId(SystemAttributeIndex::kTitle)), QStringLiteral("Reference"),
        QStringLiteral(" (Text) "), QString()}) {
    // Counting, rather than asking whether the item is there, also catches a field offered twice,
    // once as a fixed field and once as a text attribute.
    EXPECT_EQ(items.count(wanted), 1) << wanted.toStdString();
  }
  EXPECT_EQ(items.count(name(GetSystemAttributeId(SystemAttributeIndex::kAttachments))), 0);
  // A copy sorted without case must equal the list, which checks the order without spelling out
  // the display names.
  QStringList sorted = items;
  sorted.sort(Qt::CaseInsensitive);
  EXPECT_EQ(items, sorted);
  EnsureTestApplication();
  QComboBox combo;
  FillImportFieldItems(combo, *manager_);
  EXPECT_EQ(combo.count(), items.size());
}

}  // namespace
}  // namespace Kestrin
