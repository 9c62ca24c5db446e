/*
 * Runs the note editor's commands by identifier against a recording adaptor, so no real editor
 * widget or document is involved. The fixture registers the whole set in a bucket, with a null
 * text editor and a fake frame. A test puts the adaptor into a state, asks a command for its
 * enabled, checked or caption answer or executes it, and then compares the text lines the adaptor
 * has collected. The adaptor never feeds an applied change back into its state, so a test moves
 * the caret, alignment or selection itself. Bookmark naming, file classification and the font
 * dialog's colour handling are tested here too.
 */
#include "editor/note_editor_commands.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <set>

#include "api/core_values.h"
#include "base/ui_texts.h"
#include "commands/character_formatting_dialog.h"
#include "commands/dialog_test_support.h"
#include "platform/test_application.h"
#include "sessions/view.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

// Records what the commands ask the editor to do; the caret state is set by each test.
class FakeAdaptor : public RichEditorAdaptor {
 public:
  bool editable = true;
  bool selection = false;
  // A set, since several contexts can hold at one caret position; a test that assigns a new set
  // replaces the old position entirely.
  std::set<CaretContext> at;
  bool merge = false;
  QString link;
  QString bookmark;
  // The numbers used here are 1 left, 2 centre, 3 right and 4 justified, as the alignment test
  // shows.
  int alignment = 1;
  Color color{Color::kNone};
  FontFormatting font;
  std::vector<FontFormatting> appliedFonts;
  std::vector<QString> calls;

  bool IsEditable() override { return editable; }
  QString GetStyleName() override { return QString(); }
  void ApplyStyle(const QString&) override {}
  bool HasSelection() override { return selection; }
  bool CanPaste() override { return true; }
  bool IsCaretAt(CaretContext context) override { return at.count(context) != 0; }
  bool CanMergeCells() override { return merge; }
  QString GetCurrentLink() override { return link; }
  QString GetCurrentBookmark() override { return bookmark; }
  bool IsCurrentColor(Color c) override { return c == color; }
  void GetParagraphFormatting(ParagraphFormatting& f) override { f.SetAlignment(alignment); }
  void ApplyParagraphFormatting(const ParagraphFormatting& f) override {
    calls.push_back(QStringLiteral("align %1").arg(f.GetAlignment()));
  }
  // After the copy, properties that the stored font lacks are taken out of the answer, so the
  // caller can tell "no single value" from a real one. The loop covers the enum values 1 to 11; a
  // property numbered higher would not be removed until the bound is raised.
  void GetFontFormatting(FontFormatting& f) override {
    f.CopyRequestedFrom(font);
    for (int p = 1; p <= 11; ++p) {
      if (!font.HasProperty(static_cast<FontProperty>(p)))
        f.RemoveProperty(static_cast<FontProperty>(p));
    }
  }
  // Keeps two records: the size as a line in the call list, for tests of order and count, and a
  // full copy for tests that must see which properties were present.
  void ApplyFontFormatting(const FontFormatting& f) override {
    calls.push_back(QStringLiteral("font %1").arg(f.GetSize()));
    appliedFonts.push_back(f);
  }
  bool IncreaseIndent(int32_t step) override {
    calls.push_back(QStringLiteral("indent %1").arg(step));
    return true;
  }
  void RemoveList() override { calls.push_back("remove list"); }
  void ToggleUnorderedList() override { calls.push_back("bullets"); }
  // The two-argument form of arg fills both places in one pass, so a percent sign in the caption
  // or the URL is not taken for another place marker.
  void InsertLink(const QString& caption, const QString& url) override {
    calls.push_back(QStringLiteral("link %1 %2").arg(caption, url));
  }
  void InsertBookmark(const QString& name) override { calls.push_back("bookmark " + name); }
  void InsertText(const QString& text) override { calls.push_back("text " + text); }
};

// The commands get their adaptor from here; the other overrides return null or neutral values or
// do nothing. The adaptor is borrowed and must outlive the frame.
class FakeFrame : public ViewFrameCore {
 public:
  explicit FakeFrame(RichEditorAdaptor* adaptor) : adaptor_(adaptor) {}
  void SetVisible(bool) override {}
  void ReapplyListMode() override {}
  void CommitPendingEdits() override {}
  const KestrinCore::Uuid& GetSectionId() const override { return *GetNullUuid(); }
  View* GetView() override { return nullptr; }
  QWidget* GetParentForm() override { return nullptr; }
  KestrinCore::EntityManager* GetEntityManager() override { return nullptr; }
  NoteFilter* GetNoteFilter() override { return nullptr; }
  TreeList* GetCurrentNoteTree() override { return nullptr; }
  NoteListKind GetActiveListKind() override { return NoteListKind::kOutline; }
  void ActivateList(NoteListKind) override {}
  void SaveNote() override {}
  void ResetLastShownNote() override {}
  bool CheckNotebookConnection() override { return false; }
  void RebuildOutlineTree() override {}
  void RebuildNoteList(KestrinCore::Perspective&, bool) override {}
  void ScheduleShowNoteText(int) override {}
  void MakeNodeVisible(TreeListNode*) override {}
  TreeListNode* GetTopVisibleNode(TreeList*) override { return nullptr; }
  RichEditorAdaptor* GetNoteEditorAdaptor() override { return adaptor_; }

 private:
  RichEditorAdaptor* adaptor_;
};

class NoteEditorCommandTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }
  // No parts are passed, so the commands of this fixture have no symbol picker and no importers. A
  // test that needs one registers a second bucket with its own parts.
  void SetUp() override { ids_ = RegisterNoteEditorCommands(bucket_, nullptr, &frame_); }
  // A null args stands for a plain CommandArgs without a value, so commands are never handed a
  // null pointer. The identifier must be registered, because the result of Find is dereferenced
  // unchecked.
  bool Enabled(const char* id, CommandArgs* args = nullptr) {
    CommandArgs none;
    return bucket_.Find(id)->IsEnabled(args != nullptr ? args : &none);
  }
  bool Checked(const char* id, CommandArgs* args = nullptr) {
    CommandArgs none;
    return bucket_.Find(id)->IsChecked(args != nullptr ? args : &none);
  }
  void Run(const char* id, CommandArgs* args = nullptr) {
    CommandArgs none;
    bucket_.Find(id)->Execute(id, args != nullptr ? args : &none);
  }

  // The order of these members matters: the frame takes the adaptor's address and the commands in
  // the bucket hold pointers to both. Destruction runs in reverse, so the bucket goes before what
  // its commands point to.
  FakeAdaptor adaptor_;
  FakeFrame frame_{&adaptor_};
  CommandBucket bucket_;
  std::vector<std::string> ids_;
};

TEST_F(NoteEditorCommandTest, TheBucketHoldsTheSeventyFiveIdentifiersInTheirOrder) {
  // An assertion that stops the test, because the indexed reads below would run past the end of a
  // shorter list.
  ASSERT_EQ(ids_.size(), 75u);
  EXPECT_EQ(bucket_.GetCount(), 75);
  EXPECT_EQ(ids_.front(), "Misc.AddToDictionary");
  EXPECT_EQ(ids_[12], "Common.Copy");
  EXPECT_EQ(ids_[44], "Common.Paste");
  EXPECT_EQ(ids_.back(), "Common.Undo");
  // Find answers null for an unknown identifier. Editing a link has no command of its own;
  // "Link.InsertLink" changes its caption instead.
  EXPECT_EQ(bucket_.Find("Link.EditLink"), nullptr);
}

TEST(TableCommandTest, EnabledStatesFollowTheCaretAndTheEditableState) {
  const std::vector<std::string> selection = {"Table.SelectTable", "Table.SelectTableColumn",
                                              "Table.SelectTableRow"};
  struct Case {
    bool editable;
    bool inTable;
    bool merge;
  };
  // Starting from the last case, where all three conditions hold, each of the others switches off
  // exactly one, so a wrong answer points to the condition that was ignored.
  for (const Case& c : {Case{false, true, true}, Case{true, false, true}, Case{true, true, false},
                        Case{true, true, true}}) {
    FakeAdaptor adaptor;
    adaptor.editable = c.editable;
    adaptor.merge = c.merge;
    if (c.inTable) adaptor.at.insert(CaretContext::Table);
    FakeFrame frame(&adaptor);
    CommandBucket bucket;
    CommandArgs none;
    for (const std::string& id : RegisterNoteEditorCommands(bucket, nullptr, &frame)) {
      if (id.rfind("Table.", 0) != 0) continue;
      const bool isSelection = std::find(selection.begin(), selection.end(), id) != selection.end();
      // Selecting does not change the note, so it needs just the table. With {false, true, true}
      // "Table.SelectTable" is expected enabled, while the editing commands of the table are not.
      bool expected = isSelection ? c.inTable : c.inTable && c.editable;
      // With {true, true, false} this turns the expectation to false for merging alone; the other
      // table commands stay enabled.
      if (id == "Table.MergeCells") expected = expected && c.merge;
      EXPECT_EQ(bucket.Find(id)->IsEnabled(&none), expected)
          << id << " editable " << c.editable << " table " << c.inTable;
    }
    EXPECT_EQ(bucket.Find("Insert.Table")->IsEnabled(&none), c.editable);
    EXPECT_EQ(bucket.Find("Formatting.IncreaseIndent")->IsEnabled(&none), c.editable && !c.inTable);
  }
}

// Switching an active alignment off falls back to left (1), but left itself has nothing to fall
// back to and goes to justified (4). An inactive toggle simply applies its own value, so right
// pressed on left text gives 3.
TEST_F(NoteEditorCommandTest, AlignmentTogglesSwitchLeftOffToJustified) {
  struct Case {
    const char* id;
    int current;
    bool checked;
    int result;
  };
  for (const Case& c : {Case{"Formatting.ToggleLeftAlignment", 1, true, 4},
                        Case{"Formatting.ToggleLeftAlignment", 2, false, 1},
                        Case{"Formatting.ToggleCenterAlignment", 2, true, 1},
                        Case{"Formatting.ToggleRightAlignment", 1, false, 3},
                        Case{"Formatting.ToggleJustifyAlignment", 4, true, 1}}) {
    adaptor_.alignment = c.current;
    adaptor_.calls.clear();
    EXPECT_EQ(Checked(c.id), c.checked) << c.id;
    Run(c.id);
    EXPECT_EQ(adaptor_.calls, std::vector<QString>{QStringLiteral("align %1").arg(c.result)})
        << c.id;
  }
}

TEST_F(NoteEditorCommandTest, BulletsRemoveABulletedListAndStartOneInANumberedList) {
  adaptor_.at = {CaretContext::UnorderedList};
  EXPECT_TRUE(Checked("Formatting.ToggleBullets"));
  Run("Formatting.ToggleBullets");
  adaptor_.at = {CaretContext::OrderedList};
  EXPECT_FALSE(Checked("Formatting.ToggleBullets"));
  Run("Formatting.ToggleBullets");
  // The list of calls is not cleared between the two runs, so this one comparison proves both the
  // actions and their order.
  EXPECT_EQ(adaptor_.calls, (std::vector<QString>{"remove list", "bullets"}));
}

TEST_F(NoteEditorCommandTest, ArgumentsOutOfRangeDoNothingAndTheIndentStepIsReadEachTime) {
  ColorCommandArgs automatic(Color{Color::kNone});
  // The fake's current colour is none as well, so the expected false cannot come from differing
  // colours: the command must treat the automatic colour as never checked.
  EXPECT_FALSE(Checked("Formatting.ApplyFrontColor", &automatic));
  IntegerCommandArgs zero(0), negative(-3), twelve(12);
  StringCommandArgs text(QStringLiteral("12"));
  Run("Formatting.ApplyFontSize", &zero);
  Run("Formatting.ApplyFontSize", &negative);
  // A text argument is ignored even though it spells a valid size; the command wants an integer
  // argument and does not convert.
  Run("Formatting.ApplyFontSize", &text);
  Run("Formatting.ApplyFontSize");
  EXPECT_TRUE(adaptor_.calls.empty());
  Run("Formatting.ApplyFontSize", &twelve);
  EXPECT_EQ(adaptor_.calls, std::vector<QString>{"font 12"});

  CreateOptions();
  adaptor_.calls.clear();
  // Changed between two runs of the same command object: a step remembered from registration or
  // from the first run would not give 47 and then 20.
  GetOptions()->defaultIndent = 47;
  Run("Formatting.IncreaseIndent");
  GetOptions()->defaultIndent = 20;
  Run("Formatting.IncreaseIndent");
  EXPECT_EQ(adaptor_.calls, (std::vector<QString>{"indent 47", "indent 20"}));
}

TEST_F(NoteEditorCommandTest, CopyNeedsASelectionAndPasteFilesAList) {
  EXPECT_FALSE(Enabled("Common.Copy"));
  adaptor_.selection = true;
  EXPECT_TRUE(Enabled("Common.Copy"));
  StringsCommandArgs empty(QStringList{});
  StringsCommandArgs one(QStringList{QStringLiteral("/tmp/report.pdf")});
  EXPECT_FALSE(Enabled("Misc.PasteFiles", &empty));
  EXPECT_FALSE(Enabled("Misc.PasteFiles"));
  ASSERT_TRUE(Enabled("Misc.PasteFiles", &one));
  Run("Misc.PasteFiles", &one);
  ASSERT_EQ(adaptor_.calls.size(), 1u);
  // The caption is the file name without its folder. Just the start of the URL is compared, which
  // leaves the exact form of the path open.
  EXPECT_TRUE(adaptor_.calls[0].startsWith(QStringLiteral("link report.pdf file:")))
      << adaptor_.calls[0].toStdString();
}

TEST_F(NoteEditorCommandTest, LinkCaptionsAndTheSymbolInsertFollowTheCaretAndThePicker) {
  CommandArgs none;
  EXPECT_EQ(bucket_.Find("Link.InsertLink")->GetCaption(&none), QStringLiteral("&Link..."));
  adaptor_.link = QStringLiteral("https://example.org");
  EXPECT_EQ(bucket_.Find("Link.InsertLink")->GetCaption(&none), QStringLiteral("Edit &Link..."));
  adaptor_.editable = false;
  // The caret is still on the link, but a read-only note cannot have it edited, so the plain
  // caption returns. Copying stays visible because it leaves the note as it is, while removing
  // disappears.
  EXPECT_EQ(bucket_.Find("Link.InsertLink")->GetCaption(&none), QStringLiteral("&Link..."));
  EXPECT_TRUE(bucket_.Find("Link.CopyLink")->IsVisible(&none));
  EXPECT_FALSE(bucket_.Find("Link.RemoveLink")->IsVisible(&none));
  // Restored so that the missing picker is the sole reason left for the disabled state checked
  // next.
  adaptor_.editable = true;
  // No character picker installed: nothing to pick with.
  EXPECT_FALSE(Enabled("Insert.Symbol"));
}

TEST_F(NoteEditorCommandTest, InsertSymbolPicksWithThePickerItWasHandedAndCancelInsertsNothing) {
  class FixedPicker final : public SymbolPicker {
   public:
    QString PickSymbol(QWidget*) override { return next; }
    QString next;
  } picker;
  // Declared after the picker and therefore destroyed before it, as the commands borrow the picker
  // for their whole life.
  CommandBucket bucket;
  NoteEditorCommandParts parts;
  parts.symbols = &picker;
  RegisterNoteEditorCommands(bucket, nullptr, &frame_, parts);
  CommandArgs none;
  Command* insert = bucket.Find("Insert.Symbol");
  EXPECT_TRUE(insert->IsEnabled(&none));
  picker.next = QStringLiteral("\u00b7");
  insert->Execute("Insert.Symbol", &none);
  // An empty pick means cancelled. The second run must add nothing, so the list below still holds
  // one entry.
  picker.next.clear();
  insert->Execute("Insert.Symbol", &none);
  EXPECT_EQ(adaptor_.calls, std::vector<QString>{QStringLiteral("text \u00b7")});
  adaptor_.editable = false;
  EXPECT_FALSE(insert->IsEnabled(&none));
}

TEST(BookmarkNameTest, NamesAreSixLettersWithoutZAndSkipTakenOnes) {
  std::set<QString> taken;
  for (int i = 0; i < 500; ++i) {
    const QString name = MakeBookmarkName([&](const QString& n) { return taken.count(n) != 0; });
    ASSERT_EQ(name.size(), 6);
    for (QChar ch : name) ASSERT_TRUE(ch >= u'A' && ch <= u'Y') << name.toStdString();
    // The insert fails on a duplicate, so this checks uniqueness and also feeds the name to the
    // predicate for the next round. Six letters out of 25 give 244,140,625 names, far more than
    // the 500 drawn.
    ASSERT_TRUE(taken.insert(name).second);
  }
}

TEST_F(NoteEditorCommandTest, ParagraphLinksTwiceGiveTwoBookmarksAndAnExistingOneIsKept) {
  Run("Link.CopyParagraphLink");
  Run("Link.CopyParagraphLink");
  ASSERT_EQ(adaptor_.calls.size(), 2u);
  EXPECT_NE(adaptor_.calls[0], adaptor_.calls[1]);
  // With a bookmark already at the caret the command reuses it, so the count of insertions stays
  // at two.
  adaptor_.bookmark = QStringLiteral("KEPTAB");
  Run("Link.CopyParagraphLink");
  EXPECT_EQ(adaptor_.calls.size(), 2u);
}

TEST(InsertCommandTest, FilesAreRoutedByNameAndRtfByContent) {
  QTemporaryDir dir;
  // The file object closes when the lambda returns, so the bytes are on disk before the classifier
  // opens the path.
  auto write = [&](const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  };
  QByteArray png;
  {
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QFile file(dir.filePath("p.png"));
    file.open(QIODevice::WriteOnly);
    image.save(&file, "PNG");
  }
  EXPECT_EQ(ClassifyInsertedFile(write("a.HTML", "<p>x</p>")), DocumentFileKind::Html);
  // The same extension as plain.txt below, with a different answer: for RTF the content decides,
  // not the name.
  EXPECT_EQ(ClassifyInsertedFile(write("a.txt", "{\\rtf1\\ansi hello}")), DocumentFileKind::Rtf);
  EXPECT_EQ(ClassifyInsertedFile(write("b.docx", "PK\x03\x04")), DocumentFileKind::Docx);
  EXPECT_EQ(ClassifyInsertedFile(write("c.md", "# x")), DocumentFileKind::Markdown);
  EXPECT_EQ(ClassifyInsertedFile(dir.filePath("p.png")), std::nullopt);
  EXPECT_EQ(ClassifyInsertedFile(write("plain.txt", "just text")), std::nullopt);
}

// The editor knows text without a colour of its own as none: OK without a pick writes nothing,
// Automatic takes an explicit colour away, and only a picked colour is written.
TEST_F(NoteEditorCommandTest, FontDialogWritesOnlyTheColoursThePersonPicked) {
  const Color red = Color::FromRgb(255, 0, 0);
  const Color none(Color::kNone);
  struct Case {
    const char* what;
    Color textColor, background;
    std::function<void(TCharacterFormattingDlg&)> pick;
    bool written;
    Color writtenColor;
  };
  const Case cases[] = {
      {"automatic colours left alone", none, none, [](TCharacterFormattingDlg&) {}, false, none},
      {"red picked", none, none, [&](TCharacterFormattingDlg& f) { f.FontColorPicked(red); }, true,
       red},
      {"automatic picked for red text", red, none,
       [&](TCharacterFormattingDlg& f) { f.FontColorPicked(none); }, true, none},
      {"red text left alone", red, none, [](TCharacterFormattingDlg&) {}, false, none},
  };
  for (const Case& c : cases) {
    adaptor_.font.Clear();
    adaptor_.font.SetColor(c.textColor);
    adaptor_.font.SetBackgroundColor(c.background);
    adaptor_.font.SetSize(10);
    adaptor_.appliedFonts.clear();
    // The answer is set up before the command runs, since the dialog opens inside Run. It captures
    // the loop's case by reference, which is fine because Run is called in the same round.
    AnswerNextDialog<TCharacterFormattingDlg>([&](TCharacterFormattingDlg& form) {
      if (c.textColor.IsNone()) {
        EXPECT_EQ(form.FontColorEdit->text(), LoadResString(Reconst::AutomaticColorCaption))
            << c.what;
      }
      EXPECT_EQ(form.HighlightColorEdit->text(), LoadResString(Reconst::NoColorCaption)) << c.what;
      c.pick(form);
      form.OkButton->click();
    });
    Run("Formatting.FormatFont");
    ASSERT_EQ(adaptor_.appliedFonts.size(), c.written ? 1u : 0u) << c.what;
    // Nothing was applied in this case, so there is no first element to inspect.
    if (!c.written) continue;
    const FontFormatting& applied = adaptor_.appliedFonts[0];
    // Presence is checked apart from the value: picking automatic must write the property with the
    // value none, which differs from leaving the property out and the text's colour untouched.
    EXPECT_TRUE(applied.HasProperty(FontProperty::Color)) << c.what;
    EXPECT_EQ(applied.GetColor(), c.writtenColor) << c.what;
    EXPECT_FALSE(applied.HasProperty(FontProperty::BackgroundColor)) << c.what;
  }
}

}  // namespace
}  // namespace Kestrin
