/*
 * Checks how clips become notes: first the text helpers on their own (field splitting, template
 * names, JSON, source links), then HandleJsonClip and HandleFieldsClip run against a window and
 * notebook files. The fixture gives both handlers a RecordingInserter, which logs each request and
 * adds a bare note to the frame's section, so a test can compare what was asked for with what the
 * notebook holds afterwards. Balloons and tray blinks are read from shared_, sounds from a counter
 * at namespace level. SetUp resets that counter and picks the destination; tests that need an open
 * notebook call OpenNotebook before sending a clip.
 */
#include "commands/web_clips.h"

#include <gtest/gtest.h>

#include "api/note.h"
#include "api/note_repository.h"
#include "api/revision.h"
#include "api/revision_service.h"
#include "commands/notebook_test_support.h"
#include "commands/window_roles.h"
#include "commands/window_view_host.h"
#include "platform/sound.h"
#include "sessions/app_link_utils.h"
#include "sessions/note_facade.h"
#include "sessions/notebook_opening.h"

namespace Kestrin {
namespace {

const QString kSep = QStringLiteral("\u0001");

// Ends every field with the separator, the last one too: {"a", ""} becomes a, U+0001, U+0001. An
// empty last field is therefore still visible in the text.
QString Fields(std::initializer_list<const char*> fields) {
  QString text;
  for (const char* field : fields) text += QString::fromUtf8(field) + kSep;
  return text;
}

// The separator ends a field rather than parting two: the five fields joined by Fields come back
// as five, with no empty sixth. A last field without its separator still counts, and an empty text
// has no fields at all.
TEST(WebClipTextsTest, CommandFieldsKeepEmptyOnesInTheirPlaces) {
  struct Case {
    QString text;
    QStringList fields;
  };
  const Case cases[] = {
      {QString(), {}},
      {QStringLiteral("KestrinCommand"), {QStringLiteral("KestrinCommand")}},
      {Fields({"KestrinCommand", "3", "u", "", "0"}), {"KestrinCommand", "3", "u", "", "0"}},
      {QStringLiteral("KestrinCommand\u00015\u0001\u0001"), {"KestrinCommand", "5", ""}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SplitCommandFields(c.text), c.fields) << c.text.toStdString();
}

// The name "note" stands for a web page, while "page" is no template name and gives None, as the
// empty name does.
TEST(WebClipTextsTest, TemplatesAreComparedWithoutCase) {
  struct Case {
    const char* name;
    ClipKind kind;
  };
  for (const Case& c :
       {Case{"Bookmark", ClipKind::Link}, Case{"DOCUMENT", ClipKind::Document},
        Case{"note", ClipKind::WebPage}, Case{"", ClipKind::None}, Case{"page", ClipKind::None}})
    EXPECT_EQ(GetClipKind(QString::fromUtf8(c.name)), c.kind) << c.name;
}

// Tags land in a set, so "b", "a", "b" gives two, in sorted order. A plain string under "tags" is
// not split at its comma but ignored.
TEST(WebClipTextsTest, ParsedClipsTakeTagsOnlyFromAnArray) {
  const std::unique_ptr<ClipData> clip = ParseClipJson(QStringLiteral(
      R"({"title":"T","html":"<b>h</b>","url":"https://e.org","template":"note","comment":"C","tags":["b","a","b"]})"));
  EXPECT_EQ(clip->title, "T");
  EXPECT_EQ(clip->html, "<b>h</b>");
  EXPECT_EQ(clip->url, "https://e.org");
  EXPECT_EQ(clip->templateName, "note");
  EXPECT_EQ(clip->comment, "C");
  EXPECT_EQ(clip->tags, (std::set<QString>{"a", "b"}));
  EXPECT_TRUE(ParseClipJson(QStringLiteral(R"({"tags":"a, b"})"))->tags.empty());
  // Empty text, broken JSON and JSON that is not an object still give a ClipData, with empty
  // fields, so the result is read here without a null test.
  for (const char* text : {"", "[1,2]", "not json", "\"text\""}) {
    const std::unique_ptr<ClipData> empty = ParseClipJson(QString::fromUtf8(text));
    EXPECT_TRUE(empty->title.isEmpty() && empty->url.isEmpty() && empty->templateName.isEmpty())
        << text;
  }
}

// The address appears twice in the markup, as the href and as the visible text, and both copies
// are escaped: the & of "b=1&c=2" becomes &amp; in each.
TEST(WebClipTextsTest, SourceLinksAreBuiltOnlyFromEscapedWebAddresses) {
  EXPECT_EQ(MakeSourceLinkHtml(QStringLiteral("https://e.org/a?b=1&c=2")),
            "<p>&nbsp;</p><p>From &lt;<a "
            "href=\"https://e.org/a?b=1&amp;c=2\">https://e.org/a?b=1&amp;c=2</a>&gt;</p>");
  // Left as it is, the quote would end the href value and turn the rest of the address into an
  // attribute of its own.
  const QString quoted =
      MakeSourceLinkHtml(QStringLiteral("https://e.org/\"onmouseover=\"alert(1)"));
  EXPECT_FALSE(quoted.contains(QStringLiteral("\"onmouseover"))) << quoted.toStdString();
  // Addresses that are not web addresses, and the empty one, give an empty text, not a paragraph
  // without its link.
  for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "data:text/html,x", ""})
    EXPECT_TRUE(MakeSourceLinkHtml(QString::fromUtf8(url)).isEmpty()) << url;
}

// Makes the notes the way the note lists would, and tells what it was asked.
class RecordingInserter final : public ClipNoteInserter {
 public:
  // One request as it arrived. What a request does not carry stays empty, such as the url of a
  // text note.
  struct Call {
    std::string kind;
    QString title;
    QString url;
    QString body;
    bool document;
  };
  // The one request that also writes to its note, so that tests can read the address back with
  // GetUrl. Titles, comments and tags found on a note must come from the code under test.
  AutoUuid InsertLinkNote(ViewFrameCore& frame, const QString& title, const QString& url,
                          bool document) override {
    calls.push_back({"link", title, url, QString(), document});
    const AutoUuid id = Make(frame);
    NoteFacade::FromNoteId(*frame.GetEntityManager(), id.Get()).SetUrl(url);
    return id;
  }
  AutoUuid InsertTextNote(ViewFrameCore& frame, const QString& title,
                          const QString& text) override {
    calls.push_back({"text", title, QString(), text, false});
    return Make(frame);
  }
  AutoUuid InsertWebPageNote(ViewFrameCore& frame, const QString& title, const QString& html,
                             const QString& url) override {
    calls.push_back({"page", title, url, html, false});
    return Make(frame);
  }
  // The url comes before the html here, the other way round than in InsertWebPageNote. Both are
  // QStrings, so the compiler would not notice a swap.
  AutoUuid InsertWebPageDocument(ViewFrameCore& frame, const QString& title, const QString& url,
                                 const QString& html) override {
    calls.push_back({"document", title, url, html, true});
    return Make(frame);
  }
  void AppendSourceLink(ViewFrameCore&, const QString& url) override { sourceLinks << url; }

  std::vector<Call> calls;
  QStringList sourceLinks;
  // Ids in the order the notes were added. An id stays here whether or not its note was kept in
  // the notebook, which is why Notes looks each one up.
  std::vector<AutoUuid> made;

 private:
  // Uses the section of the frame it is given, so the handler's choice of destination decides
  // where the note lands.
  AutoUuid Make(ViewFrameCore& frame) {
    made.emplace_back(AddTopLevelNote(*frame.GetEntityManager(), frame.GetSectionId())->GetId());
    return made.back();
  }
};

// CountSound is a free function with no fixture to count in, so the number lives out here. It
// would carry over from test to test if SetUp did not set it back to 0.
int sounds = 0;
void CountSound(const QString&) { ++sounds; }

class WebClipsTest : public NotebookCommandsTest {
 protected:
  void SetUp() override {
    NotebookCommandsTest::SetUp();
    sounds = 0;
    // With 1 a clip goes to the notebook open in the window, or to the unfiled notes when none is
    // open. The test of a configured destination switches to 0.
    GetOptions()->sendToAppDestination = 1;
  }
  // The clips as the main window hands them on, heard by the test.
  void JsonClip(const QString& text) {
    HandleJsonClip(*RoleOf<WindowViewHost>(window_->Core()), inserter_, text, &CountSound);
  }
  void FieldsClip(const QString& text) {
    HandleFieldsClip(*RoleOf<WindowViewHost>(window_->Core()), inserter_, text, &CountSound);
  }

  // The notebook open in the window, with its "Notes" section shown.
  KestrinCore::EntityManager& OpenNotebook(const QString& name = QStringLiteral("Clips.knb")) {
    const QString path = MakeNotebook(name);
    // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and so
    // compile only in functions returning void.
    EXPECT_TRUE(OpenNotebookFile(path, true));
    return *Sessions().FindByFileName(path)->GetEntityManager();
  }
  // The notes the clips made that the notebook holds.
  std::vector<NoteFacade> Notes(KestrinCore::EntityManager& manager) {
    // Keeps the order of made and leaves out ids the notebook does not know, so a note that was
    // rolled back shows up as a smaller count.
    std::vector<NoteFacade> notes;
    for (const AutoUuid& id : inserter_.made)
      if (manager.GetNoteRepository()->Find(id.Get()) != nullptr)
        notes.push_back(NoteFacade::FromNoteId(manager, id.Get()));
    return notes;
  }
  // The action texts in the order the service lists them; the tests compare the count before and
  // after a clip and look at the last one.
  static QStringList Revisions(KestrinCore::EntityManager& manager) {
    QStringList infos;
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Revision*>> all(
        manager.GetRevisionService()->GetRevisions());
    while (all->MoveNext()) infos << ToUnicodeString(all->GetCurrent()->GetActionInfo());
    return infos;
  }

  RecordingInserter inserter_;
};

// The note, its address, comment and tags must all be written in a single transaction: exactly one
// revision more than before, however many properties are set.
TEST_F(WebClipsTest, ABookmarkClipMakesOneLinkNoteWithItsFieldsInOneUndoStep) {
  KestrinCore::EntityManager& manager = OpenNotebook();
  const QStringList before = Revisions(manager);
  JsonClip(QStringLiteral(
      R"({"type":"clip","template":"Bookmark","url":"https://e.org/","title":"Example","comment":"Seen",)"
      R"("tags":["x","a/b","x"]})"));
  const std::vector<NoteFacade> notes = Notes(manager);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].GetTitle(), "Example");
  EXPECT_EQ(notes[0].GetUrl(), "https://e.org/");
  EXPECT_EQ(notes[0].GetComment(), "Seen");
  // The repeated "x" is stored once, and the slash in "a/b" comes back unchanged.
  EXPECT_EQ(notes[0].GetTagsText(), "a/b, x");
  ASSERT_EQ(inserter_.calls.size(), 1u);
  EXPECT_FALSE(inserter_.calls[0].document);
  const QStringList after = Revisions(manager);
  ASSERT_EQ(after.size(), before.size() + 1);
  EXPECT_EQ(after.last(), "Pseudo.SendToApp");
  EXPECT_EQ(shared_.trayBlinks, 1);
  EXPECT_EQ(sounds, 1);
}

// These inputs are passed over in silence, unlike a clip that fails or exceeds a limit, which
// raises a balloon.
TEST_F(WebClipsTest, UnknownTemplatesAndCommandTextsMakeNothingAndShowNothing) {
  KestrinCore::EntityManager& manager = OpenNotebook();
  for (const char* clip :
       {R"({"template":"","url":"https://e.org"})", R"({"template":"page"})", "nonsense"})
    JsonClip(QString::fromUtf8(clip));
  // In turn: no command number, an unknown number, the first word in the wrong case, a number that
  // is not one, and a link without its title field. An empty title field would do, as the next
  // test shows.
  for (const QString& text :
       {QStringLiteral("KestrinCommand"), Fields({"KestrinCommand", "9", "a", "b"}),
        Fields({"kestrinCommand", "3", "https://e.org", "T"}),
        Fields({"KestrinCommand", "x", "https://e.org", "T"}),
        Fields({"KestrinCommand", "3", "https://e.org"})})
    FieldsClip(text);
  EXPECT_TRUE(Notes(manager).empty());
  EXPECT_TRUE(inserter_.calls.empty());
  EXPECT_TRUE(shared_.notifications.empty());
  EXPECT_EQ(shared_.trayBlinks, 0);
  EXPECT_EQ(sounds, 0);
}

TEST_F(WebClipsTest, CommandTextsMakeTheirNotesWithEmptyFieldsInTheirPlaces) {
  KestrinCore::EntityManager& manager = OpenNotebook();
  // The empty title must keep its place, or the "0" after it would be taken for the title.
  FieldsClip(Fields({"KestrinCommand", "3", "https://e.org/l", "", "0", "1"}));
  FieldsClip(Fields({"KestrinCommand", "4", "plain text", "Text title"}));
  FieldsClip(Fields({"KestrinCommand", "5", "<p>page</p>", "", "https://e.org/p", "1"}));
  FieldsClip(Fields({"KestrinCommand", "5", "<p>page</p>", "Page", "https://e.org/q", "0"}));
  ASSERT_EQ(inserter_.calls.size(), 4u);
  EXPECT_EQ(inserter_.calls[0].kind, "link");
  EXPECT_EQ(inserter_.calls[0].url, "https://e.org/l");
  EXPECT_TRUE(inserter_.calls[0].title.isEmpty());
  EXPECT_TRUE(inserter_.calls[0].document);
  // Of the four commands, the link stored as a document is the one that has a source link
  // appended.
  EXPECT_EQ(inserter_.sourceLinks, QStringList{"https://e.org/l"});
  EXPECT_EQ(inserter_.calls[1].kind, "text");
  EXPECT_EQ(inserter_.calls[1].body, "plain text");
  EXPECT_EQ(inserter_.calls[1].title, "Text title");
  EXPECT_EQ(inserter_.calls[2].kind, "document");
  EXPECT_EQ(inserter_.calls[2].url, "https://e.org/p");
  EXPECT_TRUE(inserter_.calls[2].title.isEmpty());
  EXPECT_EQ(inserter_.calls[3].kind, "page");
  EXPECT_EQ(inserter_.calls[3].body, "<p>page</p>");
  const std::vector<NoteFacade> notes = Notes(manager);
  ASSERT_EQ(notes.size(), 4u);
  // The inserter sets no icon and makes all four notes alike, so the icon counted here has to be
  // set by the handler after the insert. Two match the two commands numbered 5.
  int webPages = 0;
  for (const NoteFacade& note : notes)
    if (note.GetIcon() == kWebPageNoteIcon) ++webPages;
  EXPECT_EQ(webPages, 2);
  EXPECT_EQ(shared_.trayBlinks, 4);
}

// The document template is not enough to have an address stored as a document: a file address is
// kept as an ordinary link, and no source link is written for it.
TEST_F(WebClipsTest, ADocumentFromAFileAddressStaysALink) {
  OpenNotebook();
  JsonClip(QStringLiteral(R"({"template":"document","url":"file:///etc/passwd","title":"F"})"));
  ASSERT_EQ(inserter_.calls.size(), 1u);
  EXPECT_EQ(inserter_.calls[0].kind, "link");
  EXPECT_FALSE(inserter_.calls[0].document);
  EXPECT_TRUE(inserter_.sourceLinks.isEmpty());
}

TEST_F(WebClipsTest, AConfiguredDestinationInTheDeletedItemsFailsWithABalloonButLinksStillOpen) {
  const QString path = MakeNotebook(QStringLiteral("Target.knb"));
  // Declared outside the block because the links are built from these ids after the manager is
  // gone.
  AutoUuid gone;
  AutoUuid notes;
  {
    FallibleEntityManagerPtr opened = OpenEntityManager(path);
    // Owned by this block alone, so the manager is destroyed before the handlers open the same
    // file by themselves.
    KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(opened->GetValue());
    manager->BeginTransaction();
    gone = AutoUuid(CreateSection(*manager, GetDeletedItemsSectionGroupId(), QStringLiteral("Gone"),
                                  KestrinCore::PerspectiveType::Tree, *GetNullUuid())
                        ->GetId());
    ASSERT_EQ(manager->Commit(), KestrinCore::ErrorCode::Success);
    const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> sections(
        manager->GetSectionRepository()->GetSectionsOfGroup(GetUserRootSectionGroupId()));
    notes = AutoUuid(sections->Get(0)->GetId());
  }
  GetOptions()->sendToAppDestination = 0;
  // The destination is a link to a section that exists but lies in the deleted items, so the file
  // opens and the section is what is refused.
  GetOptions()->sendToAppFileLocation = CreateSectionAppLinkText(path, gone.Get(), QString());
  JsonClip(QStringLiteral(R"({"template":"bookmark","url":"https://e.org"})"));
  FieldsClip(Fields({"KestrinCommand", "3", "https://e.org", "T"}));
  EXPECT_TRUE(inserter_.calls.empty());
  // Two clips, one by each route, and a balloon for each.
  ASSERT_EQ(shared_.notifications.size(), 2u);
  EXPECT_EQ(shared_.notifications[0].title, "Clip failed");
  EXPECT_TRUE(shared_.notifications[0].text.startsWith("Cannot open notebook or section in '" +
                                                       path + "'."));

  // The UTF-8 temporary lives until the end of the whole expression, by which time Fields has
  // copied its text.
  FieldsClip(Fields({"KestrinCommand", "2",
                     CreateSectionAppLinkText(path, notes.Get(), QString()).toUtf8().constData()}));
  ASSERT_NE(window_->window.GetActiveView(), nullptr);
  EXPECT_TRUE(UuidEquals(window_->window.GetActiveView()->GetSectionId(), notes.Get()));
  // Command 2 opens a place and stores nothing, so the unusable destination does not concern it
  // and the count stays at 2.
  EXPECT_EQ(shared_.notifications.size(), 2u);
}

// Command 2 takes a plain file path as well as a section link.
TEST_F(WebClipsTest, ANotebookFileHandedOverByALaterStartOpens) {
  const QString path = MakeNotebook(QStringLiteral("Started.knb"));
  FieldsClip(Fields({"KestrinCommand", "2", path.toUtf8().constData()}));
  EXPECT_EQ(window_->ActiveFileName(), path);
}

// The clip itself creates the notebook file, opens it in the window and stores its note there, so
// nothing is lost when no notebook is open.
TEST_F(WebClipsTest, WithoutANotebookAClipGoesIntoTheUnfiledNotesNotebook) {
  JsonClip(QStringLiteral(R"({"template":"bookmark","url":"https://e.org","title":"Kept"})"));
  const QString unfiled = FilePath(QStringLiteral("Unfiled Notes.knb"));
  EXPECT_TRUE(QFileInfo::exists(unfiled));
  EXPECT_EQ(window_->ActiveFileName(), unfiled);
  CoreSession* session = Sessions().FindByFileName(unfiled);
  ASSERT_NE(session, nullptr);
  const std::vector<NoteFacade> notes = Notes(*session->GetEntityManager());
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].GetTitle(), "Kept");
}

// The options silence the signals and nothing else: the note is still asked for once.
TEST_F(WebClipsTest, WithTheCaptureOptionsOffAStoredClipIsQuiet) {
  OpenNotebook();
  GetOptions()->notificationOnCapture = false;
  GetOptions()->soundOnCapture = false;
  JsonClip(QStringLiteral(R"({"template":"note","html":"<p>x</p>","url":"https://e.org"})"));
  EXPECT_EQ(inserter_.calls.size(), 1u);
  EXPECT_EQ(shared_.trayBlinks, 0);
  EXPECT_EQ(sounds, 0);
}

// A clip's tags are made and set on its note once each, whatever their number, and a note
// already tagged keeps what it had.
TEST_F(WebClipsTest, AClipOfManyTagsGetsThemAll) {
  KestrinCore::EntityManager& manager = OpenNotebook();
  constexpr int kTags = 1500;
  QString tags;
  // Builds "t0","t1" and so on, with the comma before every tag but the first, since JSON allows
  // none at the end.
  for (int i = 0; i < kTags; ++i) tags += QStringLiteral("%1\"t%2\"").arg(i == 0 ? "" : ",").arg(i);
  JsonClip(
      QStringLiteral(R"({"template":"bookmark","url":"https://e.org/","title":"Many","tags":[)") +
      tags + QStringLiteral("]}"));
  const std::vector<NoteFacade> notes = Notes(manager);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].GetTagsText().split(QStringLiteral(", ")).size(), kTags);
  // One of the two is already on the note and one is new, so the count goes from 1500 to 1501, not
  // to 1502.
  notes[0].AddTags({QStringLiteral("t7"), QStringLiteral("extra/one")});
  const QStringList after = notes[0].GetTagsText().split(QStringLiteral(", "));
  EXPECT_EQ(after.size(), kTags + 1);
  EXPECT_TRUE(after.contains(QStringLiteral("extra/one")));
}

// A clip beyond what one may hold makes nothing and says why in the balloon; one at the limits
// is stored.
TEST_F(WebClipsTest, AClipBeyondTheLimitsIsRefusedInWords) {
  KestrinCore::EntityManager& manager = OpenNotebook();
  // Pads the running number with zeros to the wanted length: (2001, 5) gives "00000" to "02000".
  // The tags must differ, as equal ones would merge in the clip's set and bring the count below
  // the limit.
  const auto tagList = [](int count, int length) {
    QStringList tags;
    for (int i = 0; i < count; ++i)
      tags << u'"' + QStringLiteral("%1").arg(i, length, 10, QChar(u'0')) + u'"';
    return tags.join(u',');
  };
  const auto clip = [](const QString& title, const QString& tags, const QString& html) {
    return QStringLiteral(R"({"template":"note","url":"https://e.org/","title":")") + title +
           QStringLiteral(R"(","html":")") + html + QStringLiteral(R"(","tags":[)") + tags +
           QStringLiteral("]}");
  };
  struct Case {
    QString text;
    const char* words;
  };
  // One picture more than the 500 named by the limit. The single quotes keep the markup valid
  // inside a JSON string, and the capitals check that tags are counted in either case.
  const QString pictures = QStringLiteral("<IMG src='https://e.org/p.png'>").repeated(501);
  const Case cases[] = {
      {clip(QStringLiteral("T"), tagList(2001, 5), QString()), "it has 2001 tags"},
      {clip(QStringLiteral("T"), tagList(1, 256), QString()), "longer than 255 characters"},
      {clip(QString(1001, u'x'), QString(), QString()), "its title is longer than 1000"},
      {clip(QStringLiteral("T"), QString(), pictures), "it has 501 pictures"},
      {Fields({"KestrinCommand", "3", "https://e.org/", std::string(1001, 'y').c_str()}),
       "its title is longer than 1000"},
  };
  for (const Case& test : cases) {
    // Cleared for each case, so that the single balloon expected below belongs to this clip.
    shared_.notifications.clear();
    if (test.text.startsWith(QStringLiteral("KestrinCommand"))) {
      FieldsClip(test.text);
    } else {
      JsonClip(test.text);
    }
    // Refused before the inserter is asked for anything. The calls add up over the loop, so a
    // request from an earlier case would show here too.
    EXPECT_TRUE(inserter_.calls.empty()) << test.words;
    ASSERT_EQ(shared_.notifications.size(), 1u) << test.words;
    EXPECT_EQ(shared_.notifications[0].title, QStringLiteral("Clip failed"));
    EXPECT_TRUE(
        shared_.notifications[0].text.startsWith(QStringLiteral("The clip was not stored")));
    EXPECT_TRUE(shared_.notifications[0].text.contains(QString::fromUtf8(test.words)))
        << shared_.notifications[0].text.toStdString();
  }
  shared_.notifications.clear();
  // Exactly at the limits: 1000 characters of title and 2000 tags of 255 characters. It is the
  // first clip in this test to be stored, hence the single note.
  JsonClip(clip(QString(1000, u'x'), tagList(2000, 255), QString()));
  EXPECT_TRUE(shared_.notifications.empty());
  ASSERT_EQ(Notes(manager).size(), 1u);
  EXPECT_EQ(Notes(manager)[0].GetTagsText().count(u',') + 1, 2000);
}

}  // namespace
}  // namespace Kestrin
