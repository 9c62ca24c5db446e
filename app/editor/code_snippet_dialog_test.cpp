/*
 * Drives the dialog as its caller and user would: it sets language and code, shows the dialog,
 * runs the commands and reads the results from the getters, the controls and the undo history.
 * Lambdas stand in for the file pickers, so no file dialog opens and a test decides what was
 * chosen. Files live in a temporary folder that belongs to the fixture and goes with it.
 */
#include "editor/code_snippet_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "platform/test_application.h"

namespace Kestrin {
namespace {

class CodeSnippetDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Widgets need an application object, so it has to exist before a test builds its dialog.
    EnsureTestApplication();
    ASSERT_TRUE(folder.isValid());
  }
  // The file is closed as the function returns, so its bytes are written before the dialog opens
  // the path.
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  void PickToOpen(TCodeSnippetDialog& dialog, const QString& path) {
    // The path is captured by value, since the dialog keeps the picker beyond this call. The save
    // picker is left empty.
    dialog.SetFilePickers([path](const QString&) { return path; }, {});
  }

  QTemporaryDir folder;
};

TEST_F(CodeSnippetDialogTest, AnAliasOrUnknownIdOpensOnTheFirstLanguage) {
  for (const char* id : {"py", "cobol", ""}) {
    TCodeSnippetDialog dialog;
    dialog.SetLanguage(QString::fromLatin1(id));
    // Before showing, nothing is selected; the first language comes in with show.
    EXPECT_EQ(dialog.GetLanguage(), "") << id;
    dialog.show();
    EXPECT_EQ(dialog.GetLanguageEdit()->currentIndex(), 0) << id;
    // The names are sorted as a list box sorts them, ignoring case.
    EXPECT_EQ(dialog.GetLanguage(), "ignore") << id;
  }
  TCodeSnippetDialog dialog;
  dialog.SetLanguage("PYTHON");
  EXPECT_EQ(dialog.GetLanguage(), "python");
  EXPECT_EQ(dialog.GetLanguageEdit()->count(), 51);
  EXPECT_EQ(dialog.windowTitle(), "Insert Code Snippet");
}

TEST_F(CodeSnippetDialogTest, OkNeedsCodeThatIsNotBlank) {
  struct Case {
    const char* code;
    bool enabled;
  };
  TCodeSnippetDialog dialog;
  dialog.SetLanguage("cpp");
  dialog.show();
  // Spaces, tabs and line breaks together are still blank, while " x " counts although it is
  // padded.
  for (const Case& c : {Case{"", false}, Case{"  \n\t\n  ", false}, Case{" x ", true}}) {
    dialog.SetCode(QString::fromLatin1(c.code));
    EXPECT_EQ(dialog.GetOkButton()->isEnabled(), c.enabled) << c.code;
  }
}

TEST_F(CodeSnippetDialogTest, LoadingReplacesTheCodeInOneUndoStepAndPicksTheLanguage) {
  TCodeSnippetDialog dialog;
  dialog.SetLanguage("python");
  dialog.SetCode("old line\nsecond");
  dialog.show();
  PickToOpen(dialog, Write("script.ps1", "Get-Item .\n"));
  dialog.OpenFile();
  EXPECT_EQ(dialog.GetCode(), "Get-Item .\n");
  EXPECT_EQ(dialog.GetLanguage(), "powershell");
  // A single undo must bring back both old lines; a replacement made of two steps would stop at an
  // empty text.
  dialog.GetCodeEdit()->undo();
  EXPECT_EQ(dialog.GetCode(), "old line\nsecond");

  // An extension the table does not know keeps the language.
  PickToOpen(dialog, Write("notes.xyz", "plain"));
  dialog.OpenFile();
  EXPECT_EQ(dialog.GetCode(), "plain");
  EXPECT_EQ(dialog.GetLanguage(), "powershell");

  QApplication::clipboard()->setText("pasted");
  dialog.PasteOver();
  EXPECT_EQ(dialog.GetCode(), "pasted");
  // Going back to "plain" shows that the paste was one step on top of the earlier load.
  dialog.GetCodeEdit()->undo();
  EXPECT_EQ(dialog.GetCode(), "plain");
}

TEST_F(CodeSnippetDialogTest, SavingOffersTheLanguagesFilterAndWritesUtf8) {
  struct Case {
    const char* language;
    const char* filter;
    const char* extension;
  };
  // "bash" has no masks, so the all-files filter and an empty extension are offered; "python"
  // brings its own entry.
  for (const Case& c : {Case{"bash", "All Files (*.*)|*.*", ""},
                        Case{"python", "Python Files (*.py)|*.py;", "py"}}) {
    TCodeSnippetDialog dialog;
    dialog.SetLanguage(QString::fromLatin1(c.language));
    QString filter;
    QString extension;
    // The picker records what it was offered and answers as if cancelled, so nothing is written.
    dialog.SetFilePickers({}, [&](const QString& f, const QString& e) {
      filter = f;
      extension = e;
      return QString();
    });
    dialog.SaveFile();
    EXPECT_EQ(filter, c.filter) << c.language;
    EXPECT_EQ(extension, c.extension) << c.language;
  }

  // The text mixes scripts that no single legacy code page holds, with a line break and a tab that
  // must survive too.
  const QString code = QString::fromUtf8("print('Grüße, 東京 — ✓')\n\tend");
  const QString path = folder.filePath("snippet.py");
  TCodeSnippetDialog dialog;
  dialog.SetLanguage("python");
  dialog.SetCode(code);
  dialog.SetFilePickers({}, [&](const QString&, const QString&) { return path; });
  dialog.SaveFile();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Compared byte for byte, so an added byte order mark or a changed line end would fail.
  EXPECT_EQ(file.readAll(), code.toUtf8());
  TCodeSnippetDialog loaded;
  PickToOpen(loaded, path);
  loaded.OpenFile();
  EXPECT_EQ(loaded.GetCode(), code);
}

TEST_F(CodeSnippetDialogTest, CtrlASelectsInTheFocusedControl) {
  TCodeSnippetDialog dialog;
  dialog.SetLanguage("cpp");
  dialog.SetCode("int a;\nint b;");
  dialog.show();
  // A control gets the keyboard focus just in the active window.
  QApplication::setActiveWindow(&dialog);
  QLineEdit* combo = dialog.GetLanguageEdit()->lineEdit();
  dialog.GetLanguageEdit()->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(combo->selectedText(), "C++");
  EXPECT_FALSE(dialog.GetCodeEdit()->textCursor().hasSelection());
  dialog.GetCodeEdit()->setFocus();
  QTest::keyClick(dialog.GetCodeEdit(), Qt::Key_A, Qt::ControlModifier);
  // QTextCursor gives line breaks in a selection as U+2029, not as '\n'.
  EXPECT_EQ(dialog.GetCodeEdit()->textCursor().selectedText(),
            QString::fromUtf8("int a;\u2029int b;"));

  // Reached by the keyboard, the language list drops down.
  dialog.GetLanguageEdit()->setFocus(Qt::TabFocusReason);
  QAbstractItemView* list = dialog.GetLanguageEdit()->view();
  // The list opens from a timer, so the test polls for up to 100 times 20 ms, two seconds.
  for (int i = 0; i < 100 && !list->isVisible(); ++i) QTest::qWait(20);
  EXPECT_TRUE(list->isVisible());
  dialog.GetLanguageEdit()->hidePopup();
}

}  // namespace
}  // namespace Kestrin
