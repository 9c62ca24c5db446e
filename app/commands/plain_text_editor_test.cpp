/*
 * Runs the plain editor over real Qt line edits and combo boxes, through their adaptors, and
 * checks what callers see: registration order, command states and the effect on the control's
 * text. Each test builds control, adaptor and editor in that order, so that destruction in reverse
 * keeps the borrowed pointers valid. No window is shown, and the view is null throughout.
 */
#include "commands/plain_text_editor.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "platform/test_application.h"
#include "widgets/plain_editor_adaptors.h"

namespace Kestrin {
namespace {

class PlainTextEditorTest : public ::testing::Test {
 protected:
  // Qt widgets need an application object before the first one is constructed, so it is ensured
  // once ahead of all the tests.
  static void SetUpTestSuite() { EnsureTestApplication(); }
};

TEST_F(PlainTextEditorTest, PlaceholdersAreKnownAndDisabledAndRichOnlyIdsAreUnknown) {
  QLineEdit edit;
  CustomEditAdaptor adaptor(&edit);
  PlainTextEditor editor(&adaptor, nullptr);
  const std::vector<std::string>& ids = editor.GetRegisteredIds();
  // 11 working commands and 59 placeholders make 70; adding or removing an identifier changes this
  // number, and a new working command also shifts the indexes below.
  ASSERT_EQ(ids.size(), 70u);
  EXPECT_EQ(ids[10], "Common.Undo");
  EXPECT_EQ(ids[11], "Table.AlignCellsBottom");
  EXPECT_EQ(ids.back(), "Formatting.ToggleUnderline");
  CommandArgs none;
  for (size_t i = 11; i < ids.size(); ++i) {
    const CommandState state = editor.GetState(ids[i], &none);
    EXPECT_TRUE(state.IsKnown() && state.IsVisible() && !state.GetEnabled()) << ids[i];
    // Execute reports a placeholder as handled although it does nothing.
    EXPECT_TRUE(editor.Execute(ids[i], &none));
  }
  // These are in neither group, so the editor must disown them in both calls.
  for (const char* id : {"Insert.CodeSnippet", "Link.InsertLinkInternal", "Formatting.SavePicture",
                         "Misc.PasteFiles", "Misc.AddToDictionary", "Misc.ReplaceMisspelling"}) {
    EXPECT_FALSE(editor.GetState(id, &none).IsKnown()) << id;
    EXPECT_FALSE(editor.Execute(id, &none)) << id;
  }
}

TEST_F(PlainTextEditorTest, EditCommandsFollowTheControl) {
  QLineEdit edit;
  CustomEditAdaptor adaptor(&edit);
  PlainTextEditor editor(&adaptor, nullptr);
  CommandArgs none;
  // The line edit is still empty, so there is nothing to select.
  EXPECT_FALSE(editor.GetState("Common.SelectAll", &none).GetEnabled());
  EXPECT_EQ(editor.GetState("Common.Undo", &none).GetCaption(), QStringLiteral("&Undo"));
  EXPECT_EQ(editor.GetState("Common.Redo", &none).GetCaption(), QStringLiteral("&Redo"));
  edit.setText(QStringLiteral("abc"));
  EXPECT_TRUE(editor.GetState("Common.SelectAll", &none).GetEnabled());
  EXPECT_EQ(editor.GetState("Common.Undo", &none).GetCaption(), QStringLiteral("&Undo"));

  editor.Execute("Insert.Date", &none);
  // The text was the three characters "abc", so any greater length shows that a date went in.
  EXPECT_GT(edit.text().size(), 3);
  // A read-only box takes no inserted date.
  edit.setReadOnly(true);
  const QString before = edit.text();
  for (const char* id : {"Insert.Date", "Insert.Time", "Insert.DateTime"}) {
    EXPECT_FALSE(editor.GetState(id, &none).GetEnabled()) << id;
    // Run despite being disabled: the text must stay unchanged even when a caller skips the state
    // check.
    editor.Execute(id, &none);
  }
  EXPECT_EQ(edit.text(), before);
}

TEST_F(PlainTextEditorTest, CopyIsEnabledOnAnEditableComboWithSelectedText) {
  QComboBox combo;
  combo.setEditable(true);
  combo.setEditText(QStringLiteral("hello"));
  CustomComboBoxAdaptor adaptor(&combo);
  PlainTextEditor editor(&adaptor, nullptr);
  CommandArgs none;
  // Text alone is not enough for copying; it must be selected, as the next step does.
  EXPECT_FALSE(editor.GetState("Common.Copy", &none).GetEnabled());
  combo.lineEdit()->selectAll();
  EXPECT_TRUE(editor.GetState("Common.Copy", &none).GetEnabled());
  // A combo box is not editable by default and then has no line edit, so there is nowhere to
  // paste, whatever the clipboard holds.
  QComboBox list;
  CustomComboBoxAdaptor listAdaptor(&list);
  PlainTextEditor listEditor(&listAdaptor, nullptr);
  EXPECT_FALSE(listEditor.GetState("Common.Paste", &none).GetEnabled());
}

}  // namespace
}  // namespace Kestrin
