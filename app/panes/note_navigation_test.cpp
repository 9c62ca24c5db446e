// Finding and reselecting note rows, searching the following notes of a real notebook, the
// reports of replace-all, the link candidates and the history and template menus.
#include "panes/note_navigation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMenu>

#include "api/collections.h"
#include "api/core_values.h"
#include "api/note_repository.h"
#include "api/outline.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "api/section_service.h"
#include "base/editor_adaptor.h"
#include "base/formatting.h"
#include "base/test_commands.h"
#include "commands/command_routing.h"
#include "commands/shared_main_core_test_support.h"
#include "commands/test_views.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "platform/desktop_launcher.h"
#include "platform/test_application.h"
#include "platform/tree_list.h"
#include "sessions/app_link_utils.h"
#include "sessions/navigation_history.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/test_notebook.h"

namespace Kestrin {
namespace {

// The editor's side of a search: it records what it is asked and answers as the browser
// editor does (FindText true, a miss reported later).
class SearchEditor : public RichEditorAdaptor {
 public:
  // The flags go through arg() as integers, so a forward whole-word search that ignores case is
  // logged as "find needle 1 0 1": text, whole word, match case, forward.
  bool FindText(const QString& text, bool wholeWord, bool matchCase, bool forward) override {
    calls.push_back(
        QStringLiteral("find %1 %2 %3 %4").arg(text).arg(wholeWord).arg(matchCase).arg(forward));
    return true;
  }
  // Logged in the same list as the searches, so a test can check that the caret is placed before
  // the search is repeated.
  void MoveCaretTo(int32_t target) override {
    calls.push_back(QStringLiteral("caret %1").arg(target));
  }
  // Changes no text and ignores its arguments; the test presets the number that counts as
  // replaced.
  int32_t ReplaceAll(const QString&, const QString&, bool, bool, bool) override { return count; }
  void ApplyStyle(const QString&) override {}
  void GetFontFormatting(FontFormatting&) override {}
  void ApplyFontFormatting(const FontFormatting&) override {}
  void GetParagraphFormatting(ParagraphFormatting&) override {}
  void ApplyParagraphFormatting(const ParagraphFormatting&) override {}
  std::vector<QString> calls;
  int count = 0;
};

// A frame over one tree list, logging what the navigation asks of it.
class TreeFrame : public TestView {
 public:
  // The log goes to the base class and is also kept here, so entries of both end up in one list in
  // the order of the calls.
  TreeFrame(TestCoreSession* session, ViewLog* log)
      : TestView(nullptr, 1, session, NewId(), log), log_(log) {}
  TreeList* GetCurrentNoteTree() override { return &tree; }
  RichEditorAdaptor* GetNoteEditorAdaptor() override { return &editor; }
  NoteListMessageSink GetNoteListMessages() override { return messages; }
  // The entry is logged before the hook runs. The hook lets a test rebuild the tree in the middle
  // of the navigation call, which is when a real save would do it.
  void CommitPendingEdits() override {
    log_->entries.push_back("finish");
    if (onFinish) onFinish();
  }
  void SaveNote() override { log_->entries.push_back("save"); }
  void ResetLastShownNote() override { log_->entries.push_back("forget"); }
  // The mode becomes part of the entry, so "show 0" checks both the call and its argument.
  void ScheduleShowNoteText(int mode) override {
    log_->entries.push_back("show " + std::to_string(mode));
  }

  TreeList tree;
  SearchEditor editor;
  NoteListMessageSink messages;
  std::function<void()> onFinish;

 private:
  ViewLog* log_;
};

// Gives each test a notebook, a session and a frame with an empty tree. Notes and rows are added
// separately, so a test decides which notes the tree shows and in what order.
class NoteNavigationTest : public NotebookTest {
 protected:
  // The base class comes first because the session needs its manager_, and the frame in turn needs
  // the session.
  void SetUp() override {
    NotebookTest::SetUp();
    EnsureTestApplication();
    session_ = std::make_unique<TestCoreSession>(1, manager_.get());
    frame_ = std::make_unique<TreeFrame>(session_.get(), &log_);
    // Messages for the user end up in messages_, where tests count them and compare their text.
    frame_->messages = [this](const QString& text) { messages_.push_back(text); };
  }

  // The first call starts a transaction and settles on a section; later calls find section_ set
  // and skip both. The note gets no row in the tree, which is AddRow's work.
  KestrinCore::Note* AddNote(const QString& title, const QByteArray& content) {
    if (!section_) {
      manager_->BeginTransaction();
      // The list is freed at the end of this block while section_ is used by later calls, so only
      // the list is owned here, not the sections in it.
      const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>>
          sections(
              manager_->GetSectionRepository()->GetSectionsOfGroup(GetUserRootSectionGroupId()));
      // An existing section of the user's root group is preferred; a new one is created only when
      // the list is missing or empty.
      section_ = sections && sections->GetCount() > 0
                     ? sections->Get(0)
                     : manager_->GetSectionService()->CreateSection(
                           GetUserRootSectionGroupId(), *ToCoreString(QStringLiteral("Notes")),
                           KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    }
    KestrinCore::Note* note = manager_->GetOutline(section_->GetId())->AddTopLevelNote();
    const NoteFacade facade(note, manager_.get());
    facade.SetTitle(title);
    // With empty content nothing is written, so such a note has just its title.
    if (!content.isEmpty()) facade.SetContentUtf8(content);
    return note;
  }
  // Without a parent the row goes below the root. Without a note it carries no node data, which
  // gives the tests a row that belongs to no note.
  TreeListNode* AddRow(KestrinCore::Note* note, TreeListNode* parent = nullptr) {
    TreeListNode* row = (parent ? parent : frame_->tree.GetRoot())->AddChild();
    if (note) AttachNoteNodeData(row, note->GetId());
    return row;
  }
  // Selection and focus are set together because the lookups under test consult both; clearing
  // first leaves exactly one selected row.
  void SelectOnly(TreeListNode* row) {
    frame_->tree.ClearSelection();
    row->SetSelected(true);
    row->SetFocused(true);
  }

  // The frame keeps a plain pointer to this log, so the log is declared before it and is destroyed
  // after it.
  ViewLog log_;
  std::unique_ptr<TestCoreSession> session_;
  std::unique_ptr<TreeFrame> frame_;
  std::vector<QString> messages_;
  // Stays null until the first AddNote, which takes this as the sign that no transaction has been
  // started yet.
  KestrinCore::Section* section_ = nullptr;
};

TEST_F(NoteNavigationTest, FindsANotesRowAndNeverOneForTheNullId) {
  KestrinCore::Note* a = AddNote("A", {});
  KestrinCore::Note* b = AddNote("B", {});
  KestrinCore::Note* c = AddNote("C", {});
  // The notes exist but the tree has no rows yet, so the lookup has to end without a result.
  EXPECT_EQ(FindNodeForNote(frame_->tree, a->GetId()), nullptr);
  // This row has no note id. A search for the null id could take it for a match, so the next line
  // expects no row at all.
  TreeListNode* empty = AddRow(nullptr);
  EXPECT_EQ(FindNodeForNote(frame_->tree, *GetNullUuid()), nullptr);
  TreeListNode* rowA = AddRow(a);
  TreeListNode* rowB = AddRow(b, rowA);
  TreeListNode* rowC = AddRow(c, rowA);
  EXPECT_EQ(FindNodeForNote(frame_->tree, c->GetId()), rowC);
  // With B selected, the lookups cover the selected row itself, its sibling C and its parent A:
  // the selection must not limit where a row is found.
  SelectOnly(rowB);
  EXPECT_EQ(FindNodeForNote(frame_->tree, b->GetId()), rowB);
  EXPECT_EQ(FindNodeForNote(frame_->tree, c->GetId()), rowC);
  EXPECT_EQ(FindNodeForNote(frame_->tree, a->GetId()), rowA);
  EXPECT_EQ(GetSingleSelectedNode(frame_->tree), rowB);
  // Two selected rows make the single selection ambiguous, so it is null. The other two lookups
  // still settle on B, the row SelectOnly focused.
  rowC->SetSelected(true);
  EXPECT_EQ(GetSingleSelectedNode(frame_->tree), nullptr);
  EXPECT_EQ(GetSelectedOrFocusedNode(frame_->tree), rowB);
  EXPECT_EQ(GetReferenceNode(frame_->tree), rowB);
  (void)empty;
}

TEST_F(NoteNavigationTest, ReselectingFindsTheNotesNewRowAndLeavesAnUntouchedSelectionAlone) {
  KestrinCore::Note* a = AddNote("A", {});
  KestrinCore::Note* b = AddNote("B", {});
  AddRow(a);
  TreeListNode* rowB = AddRow(b);
  SelectOnly(rowB);
  // One counter serves both callbacks, so 0 means that neither the selection nor the focus was
  // touched, not even set again to the same row.
  int changes = 0;
  frame_->tree.SetSelectionChangedCallback([&] { ++changes; });
  frame_->tree.SetFocusedNodeChangedCallback([&](TreeListNode*) { ++changes; });
  EXPECT_EQ(RefreshAndReselectNode(rowB, *frame_), rowB);
  EXPECT_EQ(changes, 0);

  // Saving rebuilds the list: the note's new row is found by its id and selected.
  TreeListNode* rowA = frame_->tree.GetFirstNode();
  frame_->onFinish = [&] {
    // The rows come back in reverse order, so neither the old pointer nor the old position leads
    // to A. The note id has to be taken from rowA before the commit, because that row is gone
    // afterwards.
    frame_->tree.Clear();
    AddRow(b);
    AddRow(a);
  };
  TreeListNode* found = RefreshAndReselectNode(rowA, *frame_);
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(UuidEquals(*GetNodeNoteId(found), a->GetId()));
  EXPECT_EQ(GetSingleSelectedNode(frame_->tree), found);
  EXPECT_EQ(frame_->tree.GetFocusedNode(), found);
  EXPECT_GT(changes, 0);

  // The hook has to go as well: left in place, the next commit would rebuild the list again and
  // take the row in found with it.
  log_.entries.clear();
  frame_->onFinish = {};
  SelectNodeAndShowNote(found, *frame_);
  // The order matters: the last shown note is forgotten first, pending edits are committed next,
  // and the text is scheduled only after that.
  EXPECT_EQ(log_.entries, (std::vector<std::string>{"forget", "finish", "show 0"}));
}

TEST_F(NoteNavigationTest, FindGoesOnIntoTheFollowingNotesWithTheEditorsRules) {
  KestrinCore::Note* first = AddNote("First", "<p>nothing here</p>");
  KestrinCore::Note* second = AddNote("Second", "<p>a <b>Needle</b> inside</p>");
  KestrinCore::Note* third = AddNote("Third", "<p>needles only</p>");
  AddRow(first);
  TreeListNode* rowSecond = AddRow(second);
  TreeListNode* rowThird = AddRow(third);
  // The search starts at the top row, so both other notes lie below it.
  SelectOnly(frame_->tree.GetFirstNode());

  // The current note misses; the second holds the word, whatever its case.
  FindInNote(*frame_, "needle", true, false, 1, true);
  // Starting a search only asks the editor. The other notes are looked at once HandleTextNotFound
  // brings the editor's report of a miss.
  EXPECT_EQ(frame_->editor.calls, std::vector<QString>{"find needle 1 0 1"});
  EXPECT_TRUE(HandleTextNotFound(*frame_));
  EXPECT_EQ(GetSingleSelectedNode(frame_->tree), rowSecond);
  // For a hit in another note the caret goes to the start (0) and the same search is repeated, so
  // that the editor finds the word in the note now selected.
  EXPECT_EQ(frame_->editor.calls,
            (std::vector<QString>{"find needle 1 0 1", "caret 0", "find needle 1 0 1"}));
  EXPECT_TRUE(messages_.empty());
  // The hit is selected now: nothing is pending.
  EXPECT_FALSE(HandleTextNotFound(*frame_));

  // Matching case, or from the last note downwards, nothing more is found.
  FindInNote(*frame_, "needle", true, true, 1, true);
  EXPECT_TRUE(HandleTextNotFound(*frame_));
  EXPECT_EQ(GetSingleSelectedNode(frame_->tree), rowSecond);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0],
            "Kestrin has finished searching the note. The search item \"needle\" "
            "was not found!");
  // Only the third note contains "needles", and it is the one the editor has just reported on. It
  // is not offered a second time, so the search ends with the second message.
  SelectOnly(rowThird);
  FindInNote(*frame_, "needles", false, false, 2, true);
  EXPECT_TRUE(HandleTextNotFound(*frame_));
  EXPECT_EQ(messages_.size(), 2u);

  // Upwards, part of a word is enough without whole words.
  frame_->editor.calls.clear();
  // The log was cleared, so entry 0 is the search in the third note and entry 1 is the caret.
  // Going upwards the caret is given 1 instead of 0, and "eedl" is found inside "Needle".
  FindInNote(*frame_, "eedl", false, false, 1, false);
  EXPECT_TRUE(HandleTextNotFound(*frame_));
  EXPECT_EQ(GetSingleSelectedNode(frame_->tree), rowSecond);
  EXPECT_EQ(frame_->editor.calls[1], "caret 1");

  // Only the selected note: its miss is reported at once, no other note is looked at.
  FindInNote(*frame_, "nothing", false, false, 0, true);
  EXPECT_TRUE(HandleTextNotFound(*frame_));
  EXPECT_EQ(GetSingleSelectedNode(frame_->tree), rowSecond);
  // The three messages are the case-sensitive miss, the miss from the last note and this one; the
  // two hits added none.
  EXPECT_EQ(messages_.size(), 3u);
}

// A note is searched in its title and in the text the library reads of its markup: HTML's short
// forms and broken markup included, entity references decoded, blocks apart.
TEST_F(NoteNavigationTest, NotesAreSearchedInTheirTitleAndTheTextTheLibraryReads) {
  struct Case {
    const char* content;
    const char* text;
    bool wholeWords;
    bool found;
  };
  // The image before the line's end does not stop "beta" from being a whole word, while a line
  // break or a new paragraph keeps two words from running together. The last two cases look at the
  // title: "Head" is only part of "Heading", so it fails as a whole word.
  const Case cases[] = {
      {"<p>alpha<br>beta <img src=\"a.png\"></p>", "beta", true, true},
      {"<p>alpha<br>beta</p>", "alphabeta", false, false},
      {"<p>one</p><p>two</p>", "onetwo", false, false},
      {"<p>Tom &amp; Jerry</p>", "Tom & Jerry", false, true},
      {"<p>lost <b>word</p></b>", "word", true, true},
      {"<p>x</p>", "Heading", true, true},
      {"<p>x</p>", "Head", true, false},
  };
  for (const Case& c : cases) {
    // Each case gets a new note with the same title, so text from an earlier case cannot cause a
    // hit. Case is ignored throughout.
    const NoteFacade note(AddNote(QStringLiteral("Heading"), c.content), manager_.get());
    EXPECT_EQ(NoteTextContains(note, QString::fromUtf8(c.text), c.wholeWords, false), c.found)
        << c.content << " " << c.text;
  }
}

// Scope 0 stays silent whatever the count, even for 5. The wider scopes report it: 0 gives "Text
// not found.", 1 the singular and 3 the plural.
TEST_F(NoteNavigationTest, ReplaceAllReportsItsCountOnlyBeyondTheSelectedNote) {
  struct Case {
    int count;
    int scope;
    std::vector<QString> messages;
  };
  const Case cases[] = {
      {0, 0, {}},
      {5, 0, {}},
      {0, 1, {"Text not found."}},
      {1, 1, {"Kestrin has finished searching in this notebook and has made 1 replacement."}},
      {3, 2, {"Kestrin has finished searching in this notebook and has made 3 replacements."}},
  };
  for (const Case& c : cases) {
    // Cleared for each case, as the comparison covers the whole list of messages.
    messages_.clear();
    // The tree has no rows in this test, so the reported number is the one the editor returns.
    frame_->editor.count = c.count;
    ReplaceAllInNote(*frame_, "a", "b", true, false, c.scope, true);
    EXPECT_EQ(messages_, c.messages) << c.count << " " << c.scope;
  }
}

// Opens nothing: it keeps the URLs and the questions, and gives the preset answer to each
// question.
class RecordingLauncher : public DesktopLauncher {
 public:
  bool OpenUrl(const QUrl& url) override {
    opened.push_back(url.toString());
    return true;
  }
  bool OpenWith(const QString&) override { return true; }
  bool Confirm(const QString& question) override {
    questions.push_back(question);
    return answer;
  }
  std::vector<QString> opened;
  std::vector<QString> questions;
  bool answer = true;
};

TEST_F(NoteNavigationTest, LinksOpenDirectlyOnlyForTheWebAndMailAndFilesAreAskedAbout) {
  // The files are created beside the notebook file, because relative links are resolved against
  // its folder.
  const QDir folder = QFileInfo(NotebookFile()).dir();
  ASSERT_TRUE(folder.mkpath("docs"));
  // A failed ASSERT_TRUE returns from the lambda alone, not from the test; it also requires that
  // the lambda returns nothing.
  auto write = [&](const QString& name) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
  };
  write("docs/plan.txt");
  write("docs/run.sh");
  session_ = std::make_unique<TestCoreSession>(1, manager_.get());
  const QString notebook = NotebookFile();
  const QString plan = folder.filePath("docs/plan.txt");

  struct Candidate {
    QString link;
    QString target;
  };
  const Candidate candidates[] = {
      {"docs/plan.txt", plan},
      {"file://docs/plan.txt", plan},
      {"docs/missing.txt", "docs/missing.txt"},
      {QUrl::fromLocalFile(plan).toString(), plan},
      {"file:///nowhere/at/all.txt", "file:///nowhere/at/all.txt"},
      {"https://example.org/a b", "https://example.org/a b"},
  };
  for (const Candidate& c : candidates)
    EXPECT_EQ(ResolveLinkTarget(c.link, notebook), c.target) << c.link.toStdString();

  RecordingLauncher launcher;
  // OpenLinkTarget gets a frame instead of a path, so the session has to name the real notebook
  // file for "docs/plan.txt" to be found.
  class NamedSession : public TestCoreSession {
   public:
    NamedSession(KestrinCore::EntityManager* manager, QString file)
        : TestCoreSession(1, manager), file_(std::move(file)) {}
    const QString& GetFileName() const override { return file_; }

   private:
    QString file_;
  } named(manager_.get(), notebook);
  TreeFrame frame(&named, &log_);

  OpenLinkTarget(frame, "https://example.org/", launcher);
  OpenLinkTarget(frame, "mailto:someone@example.org", launcher);
  // Both were opened, and the launcher was not asked to confirm either.
  EXPECT_EQ(launcher.opened.size(), 2u);
  EXPECT_TRUE(launcher.questions.empty());

  // A file link is asked about first; refused, nothing opens.
  launcher.answer = false;
  OpenLinkTarget(frame, "file:///nowhere/at/all.txt", launcher);
  EXPECT_EQ(launcher.questions.size(), 1u);
  EXPECT_EQ(launcher.opened.size(), 2u);
  launcher.answer = true;
  OpenLinkTarget(frame, "docs/plan.txt", launcher);
  ASSERT_EQ(launcher.opened.size(), 3u);
  // What is opened is the resolved file as a file URL, not the relative text of the link.
  EXPECT_EQ(launcher.opened.back(), QUrl::fromLocalFile(plan).toString());

  // A file that runs something gets the launcher's warning as well.
  launcher.questions.clear();
  // Both files were written with the same content, so it is the name that makes the difference
  // here. The answer is still yes, so the second question follows the first.
  OpenLinkTarget(frame, "docs/run.sh", launcher);
  ASSERT_EQ(launcher.questions.size(), 2u);
  EXPECT_TRUE(launcher.questions[1].contains("harm your computer"));

  // Something that only looks like an app link does nothing.
  launcher.questions.clear();
  OpenLinkTarget(frame, "kestrinapp://broken", launcher);
  OpenLinkTarget(frame, "   ", launcher);
  EXPECT_TRUE(launcher.questions.empty());
  // The four are the web page, the mail address, plan.txt and run.sh; the broken app link and the
  // blank one added nothing.
  EXPECT_EQ(launcher.opened.size(), 4u);
}

TEST_F(NoteNavigationTest, HistoryMenusHoldAtMostTheCurrentIndexOfCutCaptions) {
  NavigationHistory history(255);
  const QString longCaption(100, u'x');
  for (const QString& caption : {QString("one"), longCaption, QString("three")}) {
    const KestrinCore::DestroyingPtr<KestrinCore::Uuid> note(CreateRandomUuid());
    history.Add(*CreateNoteAutoAppLink(QStringLiteral("/n/Book.knb"), *note, caption));
  }
  // The stale entry shows that the list is emptied even when there is no application with a
  // command bucket yet, although the history already has three entries.
  QStringList items{"stale"};
  FillBackHistoryItems(items, history);
  EXPECT_TRUE(items.isEmpty());

  CommandBucket bucket;
  bucket.Add("Window.GoBack", std::make_unique<TestCommand>());
  bucket.Add("Window.GoForward", std::make_unique<TestCommand>());
  TestSharedMainCore application;
  application.bucket = &bucket;
  FillBackHistoryItems(items, history);
  // The current entry, "three", is not listed. The older ones come nearest first: the long
  // caption, then "one".
  ASSERT_EQ(items.size(), static_cast<qsizetype>(history.GetCurrentIndex()));
  EXPECT_EQ(items[0], TruncateText(longCaption, kHistoryCaptionLength));
  // Cutting may append a mark of its own, so the text can exceed the limit by up to two
  // characters.
  EXPECT_LE(items[0].size(), kHistoryCaptionLength + 2);
  EXPECT_EQ(items[1], "one");
  // The newest entry is the current one, so nothing lies ahead. The same list is passed again,
  // which also shows that the back entries are removed.
  FillForwardHistoryItems(items, history);
  EXPECT_TRUE(items.isEmpty());
}

TEST_F(NoteNavigationTest, TheTemplateMenuListsTheNotebooksTemplates) {
  QMenu menu;
  menu.addAction("old");
  std::vector<QString> clicked;
  FillNoteTemplatesMenu(menu, manager_.get(), [&](const KestrinCore::Uuid& id) {
    clicked.push_back(UuidToUnicodeString(id));
  });
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Note*>> templates(
      manager_->GetNoteRepository()->GetTemplateNotes());
  ASSERT_TRUE(templates);
  // Equal counts also prove that the "old" action was removed.
  ASSERT_EQ(menu.actions().size(), templates->GetCount());
  // A notebook without templates has no first action to compare or trigger.
  if (templates->GetCount() == 0) return;
  const NoteFacade first(templates->Get(0), manager_.get());
  QString title = first.GetDisplayTitle();
  // The leading ampersand makes the first letter the mnemonic, and those in the title are doubled
  // so that Qt shows them: "A & B" becomes "&A && B".
  EXPECT_EQ(menu.actions()[0]->text(), "&" + title.replace("&", "&&"));
  menu.actions()[0]->trigger();
  EXPECT_EQ(clicked, std::vector<QString>{UuidToUnicodeString(templates->Get(0)->GetId())});
  // Without a manager the menu is still emptied. The empty callback is no problem, as there is no
  // action left to call it.
  FillNoteTemplatesMenu(menu, nullptr, {});
  EXPECT_TRUE(menu.actions().isEmpty());
}

}  // namespace
}  // namespace Kestrin
