#include "widgets/plain_editor_adaptors.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <memory>

#include "base/exceptions.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

class PlainEditorAdaptorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }
};

TEST_F(PlainEditorAdaptorTest, ReadOnlyEditsAreNotEditableButCutAndDeleteFollowTheSelection) {
  QLineEdit line(QStringLiteral("Grüße aus Köln"));
  QPlainTextEdit plain(QStringLiteral("Grüße\naus Köln"));
  QTextEdit rich;
  rich.setPlainText(QStringLiteral("Grüße\naus Köln"));
  std::unique_ptr<PlainEditorAdaptor> adaptors[] = {std::make_unique<CustomEditAdaptor>(&line),
                                                    std::make_unique<CustomEditAdaptor>(&plain),
                                                    std::make_unique<CustomEditAdaptor>(&rich)};
  for (auto& adaptor : adaptors) {
    SCOPED_TRACE(adaptor->GetText().toStdString());
    adaptor->SetEditable(false);
    EXPECT_FALSE(adaptor->IsEditable());
    EXPECT_FALSE(adaptor->CanCut());
    EXPECT_FALSE(adaptor->CanDelete());
    EXPECT_TRUE(adaptor->HasContent());
    adaptor->SelectAll();
    EXPECT_TRUE(adaptor->HasSelection());
    EXPECT_TRUE(adaptor->CanCut());
    EXPECT_TRUE(adaptor->CanDelete());
    EXPECT_EQ(adaptor->GetSelectedText(), adaptor->GetText());
    EXPECT_EQ(adaptor->GetSelStart(), 0);
    adaptor->SetEditable(true);
    EXPECT_TRUE(adaptor->IsEditable());
    adaptor->InsertText(QStringLiteral("ü"));
    EXPECT_EQ(adaptor->GetText(), QStringLiteral("ü"));
    EXPECT_TRUE(adaptor->IsModified() || !adaptor->GetText().isEmpty());
    EXPECT_TRUE(adaptor->CanUndo());
    adaptor->Clear();
    EXPECT_FALSE(adaptor->HasContent());
    // None offers redo or spelling.
    EXPECT_FALSE(adaptor->CanRedo());
    EXPECT_THROW(adaptor->Redo(), NotImplementedException);
    EXPECT_THROW(adaptor->AddWordToDictionary("w"), NotImplementedException);
  }
}

TEST_F(PlainEditorAdaptorTest, DeleteSelectionTakesOnlyTheSelection) {
  QLineEdit line(QStringLiteral("abc"));
  CustomEditAdaptor adaptor(&line);
  line.setCursorPosition(1);
  adaptor.DeleteSelection();
  EXPECT_EQ(line.text(), QStringLiteral("abc"));
  line.setSelection(1, 1);
  EXPECT_EQ(adaptor.GetSelStart(), 1);
  adaptor.DeleteSelection();
  EXPECT_EQ(line.text(), QStringLiteral("ac"));
}

TEST_F(PlainEditorAdaptorTest, InPlaceEditorsAlwaysClaimUndoAndEditing) {
  QLineEdit line;
  line.setReadOnly(true);
  CustomTextEditAdaptor adaptor(&line);
  EXPECT_TRUE(adaptor.CanUndo());
  EXPECT_TRUE(adaptor.IsEditable());
  EXPECT_THROW(adaptor.SetEditable(false), NotImplementedException);
}

TEST_F(PlainEditorAdaptorTest, DropDownListHasNoEditPart) {
  QApplication::clipboard()->setText(QStringLiteral("pasted"));
  QComboBox list;
  list.addItems({QStringLiteral("one"), QStringLiteral("two")});
  CustomComboBoxAdaptor adaptor(&list);
  EXPECT_FALSE(adaptor.CanUndo());
  EXPECT_FALSE(adaptor.CanCut());
  EXPECT_FALSE(adaptor.CanCopy());
  EXPECT_FALSE(adaptor.CanPaste());
  EXPECT_FALSE(adaptor.CanDelete());
  EXPECT_FALSE(adaptor.IsEditable());
  EXPECT_FALSE(adaptor.HasSelection());
  EXPECT_TRUE(adaptor.HasContent());
  EXPECT_EQ(adaptor.GetText(), QStringLiteral("one"));
  adaptor.Paste();
  EXPECT_EQ(list.currentText(), QStringLiteral("one"));
  EXPECT_THROW(adaptor.IsModified(), NotImplementedException);
  EXPECT_THROW(adaptor.SetEditable(true), NotImplementedException);

  QComboBox editable;
  editable.setEditable(true);
  CustomComboBoxAdaptor editing(&editable);
  EXPECT_TRUE(editing.IsEditable());
  EXPECT_TRUE(editing.CanPaste());
  editing.Paste();
  EXPECT_EQ(editing.GetText(), QStringLiteral("pasted"));
  EXPECT_TRUE(editing.CanUndo());
  editing.SelectAll();
  EXPECT_TRUE(editing.CanCut());
  EXPECT_TRUE(editing.CanCopy());
  EXPECT_THROW(editing.IsModified(), NotImplementedException);
}

TEST_F(PlainEditorAdaptorTest, ComboTextIsReadAsAtMost259Characters) {
  QComboBox combo;
  combo.setEditable(true);
  const QString text(300, u'ä');
  combo.setEditText(text);
  CustomComboBoxAdaptor adaptor(&combo);
  EXPECT_EQ(adaptor.GetText(), text.left(259));
  EXPECT_TRUE(adaptor.HasContent());
}

TEST_F(PlainEditorAdaptorTest, SetFocusOnAHiddenControlDoesNothing) {
  QWidget window;
  auto* line = new QLineEdit(&window);
  auto* other = new QLineEdit(&window);
  auto* combo = new QComboBox(&window);
  window.show();
  other->setFocus();
  line->hide();
  combo->hide();
  CustomEditAdaptor edit(line);
  CustomComboBoxAdaptor box(combo);
  edit.SetFocus();
  box.SetFocus();
  EXPECT_EQ(window.focusWidget(), other);
  line->show();
  edit.SetFocus();
  EXPECT_EQ(window.focusWidget(), line);
}

}  // namespace
}  // namespace Kestrin
