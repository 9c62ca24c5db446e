/*
 * Tests the note creators against a list frame whose web capture is replaced by a recorder, so no
 * network is used. The fixture hands the recorder a list that it also keeps itself; a test calls a
 * creator, reads the note back by id, and compares that list with the addresses it expects to have
 * been asked for. Options are created before the view and destroyed after the base teardown.
 */
#include "panes/note_creators.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QUrl>

#include "api/note.h"
#include "api/section.h"
#include "panes/note_list_test_frame.h"
#include "sessions/note_facade.h"
#include "settings/options.h"
#include "views/view_command_services.h"

namespace Kestrin {
namespace {

// Answers every capture with a small archive and records the addresses asked for.
class RecordingCapture final : public WebPageCapture {
 public:
  // Keeps a reference to the fixture's list, so that list has to outlive the capture object.
  explicit RecordingCapture(QStringList& fetched) : fetched_(fetched) {}
  QByteArray GetPageAsMht(const QString& url) override { return Record(url); }
  QByteArray HtmlToMht(const QByteArray&, const QString& url) override { return Record(url); }

 private:
  // Both capture paths end here, so the list shows that a fetch happened but not which of the two
  // calls made it. The answer is never empty, since an empty archive would not be attached.
  QByteArray Record(const QString& url) {
    fetched_ << url;
    return "MIME-Version: 1.0\r\n\r\narchive";
  }
  QStringList& fetched_;
};

class NoteCreatorsTest : public NoteListTest {
 protected:
  void SetUp() override {
    NoteListTest::SetUp();
    CreateOptions();
    MakeView();
    frame->RebuildOutlineTree();
    // The list is cleared before the recorder is installed, so building the view cannot leave
    // entries in it.
    fetched.clear();
    services.webPageCapture = std::make_shared<RecordingCapture>(fetched);
    // The frame gets a plain pointer to the fixture's services, which therefore must stay alive
    // while the frame uses them.
    frame->services = &services;
  }
  void TearDown() override {
    NoteListTest::TearDown();
    // Goes last, so the base teardown still finds the options in place.
    DestroyOptions();
  }

  NoteFacade Note(const AutoUuid& id) { return NoteFacade::FromNoteId(Manager(), id.Get()); }

  QStringList fetched;
  ViewCommandServices services;
};

TEST_F(NoteCreatorsTest, ABookmarkHasItsAddressTheLinkTemplateAndATitleOfAtMost255) {
  // 300 letters go in and 255 are expected. With download off, the capture must not be asked at
  // all, which the empty list below confirms.
  const AutoUuid id = NoteCreation::CreateUrlNote(
      *frame, QString(300, u't'), QStringLiteral("https://example.org/"), false, false);
  ASSERT_FALSE(id.Get().IsNull());
  const NoteFacade note = Note(id);
  EXPECT_EQ(note.GetTitle().size(), 255);
  EXPECT_EQ(note.GetUrl(), QStringLiteral("https://example.org/"));
  EXPECT_TRUE(UuidEquals(note.GetTemplateId(), GetSystemTemplateId(0)));
  EXPECT_TRUE(note.GetAttachments().empty());
  EXPECT_FALSE(note.HasExternalContent());
  EXPECT_TRUE(fetched.isEmpty());
  // The new note is the selected row.
  EXPECT_TRUE(UuidEquals(frame->lists[NoteListKind::kOutline]->GetSelectedNoteId(), id.Get()));
}

TEST_F(NoteCreatorsTest, OnlyAWebAddressIsDownloadedIntoADocument) {
  const AutoUuid web = NoteCreation::CreateUrlNote(
      *frame, QStringLiteral("Page"), QStringLiteral("https://example.org/a"), false, true);
  EXPECT_TRUE(UuidEquals(Note(web).GetTemplateId(), GetSystemTemplateId(1)));
  EXPECT_EQ(fetched, QStringList({"https://example.org/a"}));
  EXPECT_TRUE(Note(web).HasExternalContent());

  // A file address that arrives in a clip stays a link: nothing of the disk is read.
  const QString secret = folder_.filePath(QStringLiteral("secret.txt"));
  QFile file(secret);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("private");
  file.close();
  const AutoUuid local = NoteCreation::CreateUrlNote(
      *frame, QStringLiteral("File"), QUrl::fromLocalFile(secret).toString(), false, true);
  // The count is still 1 from the first note, which proves the second call fetched nothing even
  // though download was true.
  EXPECT_EQ(fetched.size(), 1);
  EXPECT_FALSE(Note(local).HasExternalContent());
  EXPECT_TRUE(Note(local).GetAttachments().empty());
}

TEST_F(NoteCreatorsTest, AnHtmlClipGetsItsEscapedSourceLinkOnlyWhenAskedFor) {
  Options* options = GetOptions();
  ASSERT_NE(options, nullptr);
  // The options are shared state, so the old value is kept and put back at the end.
  const bool saved = options->includeLinkToSource;
  options->includeLinkToSource = true;
  const QString url = QStringLiteral("https://example.org/a?x=1&y=2");
  // The title starts with an empty line and an indented one, to show that the first line with text
  // is taken and trimmed.
  const AutoUuid with = NoteCreation::CreateHtmlClipNote(*frame, QStringLiteral("\n  Clip\nmore"),
                                                         "<p>Body</p>", url);
  const QByteArray content = Note(with).GetContentUtf8();
  EXPECT_EQ(Note(with).GetTitle(), QStringLiteral("Clip"));
  EXPECT_TRUE(content.contains("From")) << content.constData();
  // The address holds a bare "&", so "&amp;" in the content shows that it was escaped for HTML.
  EXPECT_TRUE(content.contains("&amp;"));

  options->includeLinkToSource = false;
  const AutoUuid without =
      NoteCreation::CreateHtmlClipNote(*frame, QStringLiteral("Clip"), "<p>Body</p>", url);
  EXPECT_FALSE(Note(without).GetContentUtf8().contains("From"));
  options->includeLinkToSource = saved;
}

TEST_F(NoteCreatorsTest, AShortcutFileGivesItsAddressAndAMissingFileNoNote) {
  const QString shortcut = folder_.filePath(QStringLiteral("Site.url"));
  QFile file(shortcut);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[InternetShortcut]\r\nURL=https://example.org/site\r\n");
  file.close();
  const NoteCreation::FileNoteResult made =
      NoteCreation::CreateNoteFromFile(*frame, shortcut, false);
  ASSERT_EQ(made.status, NoteCreation::FileNoteResult::Status::kDone);
  ASSERT_NE(made.node, nullptr);
  const NoteFacade note = NoteFacade::FromNoteId(Manager(), *GetNodeNoteId(made.node));
  EXPECT_EQ(note.GetUrl(), QStringLiteral("https://example.org/site"));
  // The shortcut gave its address, so the file itself is not attached while saving the original is
  // switched off.
  EXPECT_FALSE(note.HasExternalContent());

  // The path is inside the test folder but was never written, so the creator stops before it
  // inserts a row and the node stays null.
  const NoteCreation::FileNoteResult missing =
      NoteCreation::CreateNoteFromFile(*frame, folder_.filePath(QStringLiteral("none.txt")), false);
  EXPECT_EQ(missing.status, NoteCreation::FileNoteResult::Status::kCannotOpen);
  EXPECT_EQ(missing.node, nullptr);
}

TEST_F(NoteCreatorsTest, TheClipInserterIsWhatWebClipsUseAtStart) {
  // Calls the inserter's methods rather than the creators, to check that each hands its title on
  // to the right one.
  NoteListClipInserter inserter;
  const AutoUuid id = inserter.InsertLinkNote(*frame, QStringLiteral("Mark"),
                                              QStringLiteral("https://example.org/"), false);
  EXPECT_EQ(Note(id).GetTitle(), QStringLiteral("Mark"));
  const AutoUuid text =
      inserter.InsertTextNote(*frame, QStringLiteral("Plain"), QStringLiteral("some text"));
  EXPECT_EQ(Note(text).GetTitle(), QStringLiteral("Plain"));
}

}  // namespace
}  // namespace Kestrin
