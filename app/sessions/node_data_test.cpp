/*
 * Checks that rows, list items and string lines keep their own copy of an id or value and report
 * what they stand for. The first test runs rows of several kinds through the type tests, a bare
 * row and a null node included; the second covers list-widget items and string lists.
 */
#include "sessions/node_data.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QListWidgetItem>

#include "api/core_values.h"
#include "api/values.h"
#include "interop/core_conversions.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

CoreUuidPtr RandomUuid() { return CoreUuidPtr(CreateRandomUuid()); }

TEST(NodeDataTest, RowsTellWhatTheyStandForAndKeepTheirOwnIds) {
  TreeList tree;
  TreeListNode* note = tree.GetRoot()->AddChild();
  TreeListNode* value = tree.GetRoot()->AddChild();
  TreeListNode* smart = tree.GetRoot()->AddChild();
  TreeListNode* notebook = tree.GetRoot()->AddChild();
  TreeListNode* bare = tree.GetRoot()->AddChild();

  CoreUuidPtr id = RandomUuid();
  const QString text = UuidToUnicodeString(*id);
  AttachNoteNodeData(note, *id);
  id.reset();  // the payload holds its own clone
  EXPECT_EQ(GetNodeData(note)->ToString(), text);
  EXPECT_EQ(UuidToUnicodeString(*GetNodeNoteId(note)), text);

  const KestrinCore::DestroyingPtr<KestrinCore::Value> number(CreateDurationValue(5));
  SetNodeData(value, CreateValueNodeData(*number));
  // Equal but not the same object: the payload must hold a clone, since number frees its value at
  // the end of the test.
  EXPECT_NE(GetNodeValue(value), number.get());
  EXPECT_TRUE(GetNodeValue(value)->Equals(*number));
  SetNodeData(smart, CreateSmartGroupNodeData(3));
  EXPECT_EQ(GetNodeData(smart)->ToString(), QStringLiteral("3"));
  // NotebookInfoData has no text of its own, so ToString gives an empty string whatever the hint.
  SetNodeData(notebook, std::make_unique<NotebookInfoData>(7, *GetNullUuid(), "hint", 2));
  EXPECT_EQ(GetNodeData(notebook)->ToString(), QString());

  struct Case {
    const TreeListNode* node;
    bool note, group, notebook;
  };
  // The value and smart rows both set the group flag, because IsGroupNode accepts either payload
  // type.
  const Case cases[] = {{note, true, false, false},  {value, false, true, false},
                        {smart, false, true, false}, {notebook, false, false, true},
                        {bare, false, false, false}, {nullptr, false, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsNoteNode(c.node), c.note);
    EXPECT_EQ(IsGroupNode(c.node), c.group);
    EXPECT_EQ(IsNotebookNode(c.node), c.notebook);
    EXPECT_FALSE(IsSectionNode(c.node));
    if (!c.note) {
      // Pointers are compared, not ids, so this holds only if the shared null id itself is
      // returned.
      EXPECT_EQ(GetNodeNoteId(c.node), GetNullUuid());
    }
  }
  EXPECT_EQ(GetNotebookInfoData(notebook)->sessionId, 7u);

  FreeNodeData(note);
  EXPECT_FALSE(HasNodeData(note));
  FreeNodeData(note);
  FreeNodeData(nullptr);
  EXPECT_FALSE(HasNodeData(nullptr));
}

TEST(NodeDataTest, ListItemsAndStringLinesOwnTheirIds) {
  // A QListWidget can be made only once a QApplication exists.
  EnsureTestApplication();
  CoreUuidPtr id = RandomUuid();
  const QString text = UuidToUnicodeString(*id);
  QListWidget list;
  // The items get the list as their owner, which deletes them, so the raw pointers need no delete.
  auto* item = new QListWidgetItem(QStringLiteral("tag"), &list);
  auto* bare = new QListWidgetItem(QStringLiteral("bare"), &list);
  AttachUuidListItemData(item, *id);
  ObjectStringList strings;
  AddStringWithUuid(strings, QStringLiteral("one"), id.get());
  strings.Add(QStringLiteral("two"));
  // From here on the texts can match only if the item and the line hold clones.
  id.reset();

  EXPECT_EQ(UuidToUnicodeString(*GetListItemUuid(item)), text);
  EXPECT_EQ(GetListItemUuid(bare), GetNullUuid());
  EXPECT_EQ(GetListItemUuid(nullptr), GetNullUuid());
  FreeListItemData(item);
  EXPECT_EQ(GetListItemData(item), nullptr);

  EXPECT_TRUE(IsUuidStringsObject(strings.GetObject(0)));
  EXPECT_FALSE(IsUuidStringsObject(strings.GetObject(1)));
  EXPECT_EQ(UuidToUnicodeString(*GetStringsObjectUuid(strings.GetObject(0))), text);
  EXPECT_EQ(GetStringsObjectUuid(nullptr), GetNullUuid());
  FreeStringsObjects(strings);
  // Only the payloads go; both lines stay.
  EXPECT_EQ(strings.GetCount(), 2);
  EXPECT_EQ(strings.GetObject(0), nullptr);
}

}  // namespace
}  // namespace Kestrin
