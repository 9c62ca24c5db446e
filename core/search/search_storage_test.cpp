// The full-text index and the note-list and search results of a notebook opened through the
// entity manager factory: notes are indexed through the entity manager's index service and
// found through its note repository.
#include <gtest/gtest.h>
#include <cstring>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/attribute_value_map.h"
#include "api/attributes.h"
#include "api/criteria.h"
#include "api/error_code.h"
#include "api/filter_session.h"
#include "api/index_service.h"
#include "api/note.h"
#include "api/note_list_items.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/outline.h"
#include "api/perspective.h"
#include "api/resource.h"
#include "api/resource_repository.h"
#include "api/search.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/tag.h"
#include "api/tag_service.h"
#include "api/values.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "base/test_support_log.h"
#include "base/vector_list.h"
#include "cipher/test_support_cipher.h"
#include "entity_manager/test_support_notebooks.h"
#include "schema/database_schema.h"
#include "schema/system_attributes.h"
#include "schema/test_support_schema.h"
#include "search/note_result_factories.h"
#include "search/search_fields.h"
#include "search/search_query_parser.h"
#include "search/search_query_tree.h"
#include "search/search_texts.h"
#include "sql/format_sql.h"
#include "storage/poco_large_object.h"
#include "storage/prepared_statement.h"
#include "storage/subsystem_registry.h"

namespace KestrinCore {
namespace {

using Testing::CommitOrFail;
using Testing::Execute;
using Testing::OpenNotebook;
using Testing::QueryInteger;
using Testing::QueryText;
using Testing::SessionOf;

// Names of rows that exist only once a test puts them in: the fixture's constructor inserts all
// three, while the tests without the fixture insert kSection themselves. kBin stands in the group
// of the deleted items, which is why searches are expected to pass over its notes.
const std::string kSection = "5ec00000-0000-4000-8000-000000000001";
const std::string kOther = "5ec00000-0000-4000-8000-000000000002";
const std::string kBin = "5ec00000-0000-4000-8000-000000000003";

using Ids = VectorList<Uuid*, NoReleasePolicy>;

// The attachments come in the order of their value's ids.
std::string SortedLines(const std::string& text) {
  // The added line break closes the last line, so no line is lost when the text ends without one.
  // Empty lines sort first and vanish, because a separator is written only once something stands
  // before it: "b\n\na" gives "a\nb".
  std::vector<std::string> lines;
  std::string line;
  for (char c : text + "\n") {
    if (c != '\n') {
      line += c;
      continue;
    }
    lines.push_back(line);
    line.clear();
  }
  std::sort(lines.begin(), lines.end());
  std::string sorted;
  for (const std::string& each : lines) sorted += (sorted.empty() ? "" : "\n") + each;
  return sorted;
}

// Answers from the extension alone and never looks at the bytes, so a result such as "scanned pdf"
// shows which attachment was handed to the extractor.
String* ScanExtractor(Resource& resource) {
  return new StringImpl(std::string("scanned ") + resource.GetExtension().c_str());
}
// Raises in the middle of an index run; the rebuild test uses it to see what a failed rebuild
// leaves behind.
String* FailingExtractor(Resource&) { throw std::runtime_error("converter crashed"); }
// A global, because an extractor is a plain function that receives nothing but the resource. It
// keeps counting from one use to the next, so a test sets it to 0 before it starts.
int countedExtractions = 0;
// Each file's bytes as its text, counted.
String* CountingExtractor(Resource& resource) {
  ++countedExtractions;
  const LargeObject& data = resource.GetData();
  // The size is passed along because the bytes are file data and need not end in a zero.
  return new StringImpl(std::string(reinterpret_cast<const char*>(data.GetData()), data.GetSize()));
}

// Each test gets a notebook of its own in a temporary folder, with two ordinary sections and one
// among the deleted items. The usual order in a test is to build the notes, commit, index, and
// only then read the index table or search: a commit by itself writes no index row.
class SearchStorageTest : public ::testing::Test {
 protected:
  SearchStorageTest() : manager(OpenNotebook(folder.File("search.knb"))) {
    Poco::Data::Session& session = SessionOf(*manager);
    Testing::InsertSectionRows(session, kSection);
    Testing::InsertSectionRows(session, kOther);
    // Written by hand instead of through InsertSectionRows because this section has to hang under
    // the group of the deleted items; that place alone makes its notes binned ones.
    Execute(session, FormatSql("INSERT INTO section (id, section_group_id, origin, position, "
                               "title, created, updated, color_code) VALUES ('%s', '%s', 1, 1, "
                               "'Bin', 0, 0, 16)",
                               kBin, UuidToStdString(GetDeletedItemsSectionGroupId())));
  }

  // Without a parent the note goes to the top level of the section, with one it becomes that
  // note's last child. The pointer is good only while the manager is open; tests that reopen the
  // file keep the id instead.
  Note* Add(const std::string& section, const std::string& title, Note* parent = nullptr) {
    Outline& outline = *manager->GetOutline(PocoUuid(section));
    Note* note = parent ? outline.AddLastChild(parent) : outline.AddTopLevelNote();
    note->SetTitle(StringImpl(title));
    return note;
  }
  Resource* AddResource(const std::string& name, const std::string& extension,
                        const std::string& bytes) {
    // Built from pointer and length, so contents with zero bytes in them, such as the UTF-16
    // attachment of the first test, arrive whole.
    const PocoLargeObject data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    Resource* resource =
        CreateResource(StringImpl(name), StringImpl(extension), StringImpl(""), data);
    manager->GetResourceRepository()->Add(resource);
    return resource;
  }
  void SetResources(Note* note, int32_t index, std::initializer_list<Resource*> resources) {
    Ids ids;
    // The list takes pointers to non-const ids, hence the cast. The ids belong to the resources,
    // and NoReleasePolicy keeps the list from freeing them when it goes.
    for (Resource* resource : resources) ids.Add(const_cast<Uuid*>(&resource->GetId()));
    const DestroyingPtr<Value> value(CreateResourceCollectionValue(ids));
    note->GetAttributeValueMap().SetSystemValue(*value, index);
  }
  // Every call adds a new resource and points the note's content at it; the resource that held the
  // earlier markup is not edited. Changing a content in a test therefore changes which resource
  // the note names.
  void SetContent(Note* note, const std::string& markup) {
    SetResources(note, SystemAttribute::NoteContent, {AddResource("content", "nodus", markup)});
  }
  void SetTags(Note* note, std::initializer_list<const char*> lineages) {
    Ids ids;
    for (const char* lineage : lineages) {
      // A lineage such as "Projects/Work" names a nested tag by its path, and the same lineage
      // given for two notes leads to the same tag.
      Tag* tag = manager->GetTagService()->FindOrCreateByLineage(StringImpl(lineage));
      ids.Add(const_cast<Uuid*>(&tag->GetId()));
    }
    const DestroyingPtr<Value> value(CreateTagCollectionValue(ids));
    note->GetAttributeValueMap().SetSystemValue(*value, SystemAttribute::Tags);
  }
  // The default options skip nothing, so a plain call brings the whole row up to date.
  void Index(Note* note, IndexOptions options = {}) {
    manager->GetIndexService()->IndexNote(note, &options);
  }
  // Reads one column of the note's index row straight from the table, past the search code. The
  // column name becomes part of the format string itself, so it must be a plain name without a
  // percent sign.
  std::string Column(const Note* note, const std::string& column) {
    return QueryText(SessionOf(*manager), FormatSql("SELECT " + column +
                                                        " FROM search_note_data WHERE note_id "
                                                        "= '%s'",
                                                    UuidToStdString(note->GetId())));
  }
  // SQLite counts here the rows this connection has inserted, updated or deleted since it was
  // opened. Two equal readings around a call show that the call wrote no row at all, which a
  // comparison of the row's contents could not show.
  int64_t Changes() { return QueryInteger(SessionOf(*manager), "SELECT total_changes()"); }
  // Titles in the order the search gives them. A negative limit goes through the short form of
  // SearchItems and any other through the form with a limit, so tests of both kinds cover both
  // overloads.
  std::vector<std::string> Search(const std::string& query, const std::string& scope,
                                  int32_t limit = -1) {
    NoteRepository& notes = *manager->GetNoteRepository();
    DestroyingPtr<Enumerator<const SearchItem*>> items(
        limit < 0 ? notes.SearchItems(StringImpl(query), PocoUuid(scope))
                  : notes.SearchItems(StringImpl(query), PocoUuid(scope), limit, true));
    std::vector<std::string> titles;
    while (items->MoveNext()) titles.push_back(items->GetCurrent()->GetTitle().c_str());
    return titles;
  }

  // The order of these two members matters: the manager is opened on a path from the folder, so
  // the folder must be built first, and members go in reverse, so the notebook is closed before
  // its folder is removed.
  Testing::TemporaryFolder folder;
  DestroyingPtr<EntityManager> manager;
};

// Fills a note with one of each thing the index draws from, compares every column, and then
// indexes again to see that unchanged notes cost no write.
TEST_F(SearchStorageTest, IndexingANoteWritesItsColumnsOnceAndSkipsWhatTheOptionsSay) {
  const StringImpl title("Colour");
  Attribute* colour =
      CreateAttribute(AttributeType::Text, AttributeEditable::Editable, &title, nullptr);
  manager->GetAttributeRepository()->Add(colour);
  Note* note = Add(kSection, "Café plan");
  note->SetComment(StringImpl("first draft"));
  SetTags(note, {"Projects/Work", "Home"});
  SetContent(note,
             "<body><p>Ship it</p><p><img class=\"kx-todo kx-todo-checked\"/> done</p>"
             "<p><img class=\"kx-todo\"/> open</p></body>");
  // A byte order mark and two little-endian UTF-16 letters. The lengths are given because each
  // letter is followed by a zero byte, at which a plain literal would be cut off; the attachment
  // column must read "hi".
  const std::string utf16 = std::string("\xFF\xFE", 2) + std::string("h\0i\0", 4);
  Resource* link =
      CreateLinkResource(StringImpl("far"), StringImpl("txt"), StringImpl("/tmp/far.txt"), 10);
  manager->GetResourceRepository()->Add(link);
  SetResources(note, SystemAttribute::Attachments,
               {AddResource("notes", "txt", utf16), AddResource("photo", "png", "\x89PNG"),
                AddResource("page", "HTML", "<p>Hello <b>web</b>"),
                AddResource("scan", "pdf", "%PDF"), link});
  manager->GetIndexService()->SetAttachmentTextExtractor(ScanExtractor);
  const DestroyingPtr<Value> red(CreateTextValue(StringImpl("red")));
  note->GetAttributeValueMap().SetValue(*red, colour->GetId());
  CommitOrFail(*manager);

  Index(note);
  // The accent is gone from the stored title, and a search text has to lose its accents in the
  // same way to meet it.
  EXPECT_EQ(Column(note, "title"), "Cafe plan");
  // Home was given second and comes first. The slash inside a lineage is stored as
  // SlashSubstitute, so the expectation is put together from that constant and not written out.
  EXPECT_EQ(Column(note, "tags"), std::string("Home,Projects") + SlashSubstitute + "Work");
  EXPECT_EQ(Column(note, "comment"), "first draft");
  EXPECT_EQ(Column(note, "custom"), "red");
  // Compared as one string, so the order of the tokens is checked along with which ones are there.
  EXPECT_EQ(Column(note, "has"), "att cmt tex tag ute cto tod uto");
  EXPECT_EQ(Column(note, "text"), "Ship it\n[x] done\n[ ] open");
  // Text files as they are (UTF-16 made UTF-8), HTML cleaned, other types by the extractor;
  // a link gives no text but its name.
  EXPECT_EQ(SortedLines(Column(note, "attachments")), "Hello web\nhi\nscanned pdf\nscanned png");
  EXPECT_EQ(SortedLines(Column(note, "filename")),
            "far.txt\nnotes.txt\npage.HTML\nphoto.png\nscan.pdf");
  // One line for each attachment, repeats included: the text file and the link both give "txt".
  // "HTML" keeps its capitals here although the same extension was recognised as markup for the
  // attachment text above.
  EXPECT_EQ(SortedLines(Column(note, "filetype")), "HTML\npdf\npng\ntxt\ntxt");
  // The token sits in every indexed row, so a query term on this column holds for any indexed
  // note; Evaluate further down counts on that.
  EXPECT_EQ(Column(note, "alwaystrue"), AlwaysTrueToken);

  // Taken just before the second run on an untouched note: all columns come out as stored, and the
  // row must not be written again.
  const int64_t before = Changes();
  Index(note);
  EXPECT_EQ(Changes(), before);
  // Words changed only: with the text skipped there is nothing to compare or write.
  SetContent(note,
             "<body><p>Ship it later</p><p><img class=\"kx-todo kx-todo-checked\"/> done</p>"
             "<p><img class=\"kx-todo\"/> open</p></body>");
  CommitOrFail(*manager);
  // Read after the commit, since saving the new content changes rows as well and would hide
  // whether indexing wrote any.
  const int64_t afterSave = Changes();
  Index(note, {.SkipAttachments = true, .SkipText = true});
  EXPECT_EQ(Changes(), afterSave);
  // The skipped text is not lost: the next run without the option finds the difference and writes
  // it.
  Index(note);
  EXPECT_EQ(Column(note, "text"), "Ship it later\n[x] done\n[ ] open");
}

// One save indexes its note up to three times, and what the markup gives is read once for
// them: whatever came before, each update holds the texts of the markup stored at the time.
TEST_F(SearchStorageTest, EveryUpdateHoldsTheTextsOfTheMarkupStoredThen) {
  Note* first = Add(kSection, "First");
  Note* second = Add(kSection, "Second");
  CommitOrFail(*manager);
  struct Step {
    Note* note;
    const char* markup;  // null keeps the note's markup
    IndexOptions options;
    const char* text;
    // Follows the markup even when the text is skipped. In the gamma step the column drops "lnk
    // nln", because the link is gone, while the text column still reads "beta x".
    const char* has;
  };
  // The order of the steps carries the test. Two notes hold the same markup, then one of them
  // moves on while the other is indexed again unchanged, and at the end the first returns to
  // "alpha", a text that was read long before. A text remembered under the wrong note or from the
  // wrong time shows up in one of these.
  const Step steps[] = {
      {first, "<body><p>alpha</p></body>", {}, "alpha", "tex"},
      {second, "<body><p>alpha</p></body>", {}, "alpha", "tex"},
      {first,
       "<body><p>beta <a href=\"https://x.org\">x</a></p></body>",
       {},
       "beta x",
       "tex lnk nln"},
      {second, nullptr, {}, "alpha", "tex"},
      // Indexed without its text first, then with it: the text is the new one.
      {first, "<body><p>gamma</p></body>", {.SkipText = true}, "beta x", "tex"},
      {first, nullptr, {}, "gamma", "tex"},
      {first, "<body><p>alpha</p></body>", {}, "alpha", "tex"},
  };
  for (const Step& step : steps) {
    // A step without markup leaves the stored content alone and only indexes again.
    if (step.markup != nullptr) {
      SetContent(step.note, step.markup);
      CommitOrFail(*manager);
    }
    Index(step.note, step.options);
    EXPECT_EQ(Column(step.note, "text"), step.text) << step.note->GetTitle().c_str();
    EXPECT_EQ(Column(step.note, "has"), step.has) << step.note->GetTitle().c_str();
  }
}

// Markup read ahead on its own thread is taken only by the update of a note that holds it.
TEST_F(SearchStorageTest, PreparedMarkupServesOnlyTheNoteThatHoldsIt) {
  Note* note = Add(kSection, "Long");
  CommitOrFail(*manager);
  // The leading spaces, the accent and the empty paragraph all disappear on the way to the index:
  // the expected text is "Cafe au lait" and the open box on the next line, with no empty line
  // between them.
  const std::string stored =
      "<body><p>  Caf\xC3\xA9 au lait</p><p></p><p><img class=\"kx-todo\"/> open</p></body>";
  const std::string other = "<body><p>other words</p></body>";
  struct Step {
    const std::string* prepared;
    const std::string* markup;
    const char* text;
  };
  // What was read ahead is in turn the right markup, a different one, and nothing. In the third
  // step the note receives the very markup that the second step had prepared in vain. The column
  // must show the stored markup each time, whether or not the prepared one could be used.
  const Step steps[] = {
      {&stored, &stored, "Cafe au lait\n[ ] open"},
      {&other, &stored, "Cafe au lait\n[ ] open"},
      {nullptr, &other, "other words"},
      {&stored, &stored, "Cafe au lait\n[ ] open"},
  };
  for (const Step& step : steps) {
    // Prepared before the content is set, so the reading may be finished or still under way when
    // Index needs it. Both strings live until the test ends, so their bytes outlast a reading on
    // another thread.
    if (step.prepared != nullptr)
      manager->GetIndexService()->PrepareMarkup(step.prepared->data(), step.prepared->size());
    SetContent(note, *step.markup);
    CommitOrFail(*manager);
    Index(note);
    EXPECT_EQ(Column(note, "text"), step.text);
  }
  EXPECT_EQ(Column(note, "has"), "tex tod uto");
}

// A long note being typed has its text row written once a burst: a search or a filter run
// before that writes it first, so neither finds the note by its text before the last save.
TEST_F(SearchStorageTest, ASearchRightAfterASaveFindsTheTextLeftForLater) {
  Note* note = Add(kSection, "Typed");
  SetContent(note, "<body><p>alpha</p></body>");
  CommitOrFail(*manager);
  Index(note);
  IndexService& index = *manager->GetIndexService();
  // The factory is taken from the registry because a filter session is made there, with the column
  // kind given by number.
  NoteResultFactories& results = *Testing::RegistryOf(*manager).Services().noteResults;
  const char* words[] = {"zebra", "quagga"};
  for (const char* word : words) {
    // The new content and the note that its index row is due go into one transaction, so a commit
    // stores both or neither.
    manager->BeginTransaction();
    SetContent(note, std::string("<body><p>alpha ") + word + "</p></body>");
    index.IndexNoteLater(note, nullptr);
    ASSERT_EQ(manager->Commit(), ErrorCode::Success);
    // Shows that the row is still the old one. Without this the search below could succeed because
    // the row had been written at once, and would say nothing about pending rows.
    EXPECT_EQ(Column(note, "text").find(word), std::string::npos) << "left for later";
    // The first word is looked for by a search and the second by a filter. Each has to bring the
    // row up to date by itself, so each meets a row that is still behind.
    if (word == words[0]) {
      EXPECT_EQ(Search(word, kSection), std::vector<std::string>{"Typed"});
    } else {
      // Column kind 6 selects kDefaultColumns[5], which is "text", so the word without a field is
      // looked for in the note's text.
      DestroyingPtr<FilterSession> filter(
          results.CreateFilterSession(word, 6, false, PocoUuid(kSection), "pane"));
      EXPECT_TRUE(filter->ContainsNote(note->GetId()));
    }
    // The search or filter has left the row itself written, not just found the note by other
    // means.
    EXPECT_EQ(Column(note, "text"), std::string("alpha ") + word);
  }
  // The second save replaced "zebra" by "quagga", and the row written for it must no longer answer
  // to the old word.
  EXPECT_TRUE(Search("zebra", kSection).empty());
  // Back at 0 once nothing is pending; a value that stayed set would have the next opening index
  // the texts again.
  EXPECT_EQ(
      QueryInteger(SessionOf(*manager), std::string("SELECT value FROM config WHERE key = '") +
                                            kSearchTextsBehindKey + "'"),
      0);
}

// The text is stored at once and its row later: a program that ends before the row is written
// leaves the file marked, and the next opening indexes the texts; a close writes the row.
TEST_F(SearchStorageTest, ATextLeftForLaterIsIndexedWhenTheFileOpensNext) {
  Note* note = Add(kSection, "Typed");
  SetContent(note, "<body><p>alpha</p></body>");
  CommitOrFail(*manager);
  Index(note);
  // A copy of the id, because the note goes with the manager, which is closed in the second round
  // below.
  const PocoUuid noteId(note->GetId());
  manager->BeginTransaction();
  SetContent(note, "<body><p>alpha zebra</p></body>");
  manager->GetIndexService()->IndexNoteLater(note, nullptr);
  ASSERT_EQ(manager->Commit(), ErrorCode::Success);
  // The file as a program killed now leaves it.
  const std::string killed = folder.File("killed.knb");
  // With write-ahead logging a committed change may stand only in the "-wal" file, so the database
  // file alone could lack the last save. The side files are copied under the new name with the
  // same suffix, since SQLite looks for them beside the database by name; those that do not exist
  // are passed over.
  for (const char* suffix : {"", "-wal", "-journal"}) {
    const std::string from = folder.File(std::string("search.knb") + suffix);
    if (std::filesystem::exists(from)) std::filesystem::copy_file(from, killed + suffix);
  }
  // Count and value in one text, so that a missing entry, "0:", differs from an entry set to zero,
  // "1:0". The ifnull is needed because max over no rows is null, and joining a null would make
  // the whole text null.
  const auto behind = [](EntityManager& opened) {
    return QueryText(
        SessionOf(opened),
        std::string("SELECT count(*) || ':' || ifnull(max(value), '') FROM config WHERE key = '") +
            kSearchTextsBehindKey + "'");
  };
  EXPECT_EQ(behind(*manager), "1:1");
  // The copy goes first, while the original is still open and its row unwritten. For the original
  // the manager is then reset, which closes it in the regular way. Both files must end up with the
  // same text and the mark taken back.
  for (const std::string& file : {killed, folder.File("search.knb")}) {
    if (file != killed) manager.reset();
    DestroyingPtr<EntityManager> opened = OpenNotebook(file);
    EXPECT_EQ(behind(*opened), "1:0") << file;
    EXPECT_EQ(QueryText(SessionOf(*opened), FormatSql("SELECT text FROM search_note_data WHERE "
                                                      "note_id = '%s'",
                                                      UuidToStdString(noteId))),
              "alpha zebra")
        << file;
  }
}

// A change of the note's text indexes its attachments as well; a file that stayed the same is
// not read again, one whose bytes changed is.
TEST_F(SearchStorageTest, AnAttachmentIsReadAgainOnlyWhenItChanged) {
  manager->GetIndexService()->SetAttachmentTextExtractor(CountingExtractor);
  Note* note = Add(kSection, "With file");
  Resource* file = AddResource("report", "pdf", "first report");
  SetResources(note, SystemAttribute::Attachments, {file});
  // Cleared after the setup, so the numbers in the table count only what the steps cause.
  countedExtractions = 0;
  struct Step {
    const char* markup;  // null keeps the note's markup
    const char* file;    // null keeps the file's bytes
    int extractions;
    const char* attachments;
  };
  // The counts run on from step to step. The first run reads the file once; new markup leaves the
  // count at 1; new bytes raise it to 2; and the last change of markup leaves it there. The column
  // is right in every step, so a file that is not read again keeps its text.
  const Step steps[] = {
      {"<body><p>one</p></body>", nullptr, 1, "first report"},
      {"<body><p>two</p></body>", nullptr, 1, "first report"},
      {nullptr, "second report", 2, "second report"},
      {"<body><p>three</p></body>", nullptr, 2, "second report"},
  };
  for (const Step& step : steps) {
    if (step.markup != nullptr) SetContent(note, step.markup);
    if (step.file != nullptr)
      file->SetData(
          PocoLargeObject(reinterpret_cast<const uint8_t*>(step.file), std::strlen(step.file)));
    // Both changes are saved before indexing, so the run sees stored markup and stored bytes.
    CommitOrFail(*manager);
    Index(note);
    EXPECT_EQ(countedExtractions, step.extractions) << step.attachments;
    EXPECT_EQ(Column(note, "attachments"), step.attachments);
  }
  // A rebuild reads every file again: it is the way to retry a converter that failed.
  manager->GetIndexService()->RebuildIndex();
  // One attachment in the notebook, so one more reading: from 2 to 3, although its bytes are the
  // same as before.
  EXPECT_EQ(countedExtractions, 3);
  manager->GetIndexService()->SetAttachmentTextExtractor(nullptr);
}

// Covers what a rebuild takes in and leaves out, and then what remains when one fails on the way.
TEST_F(SearchStorageTest, RebuildingIndexesEveryNoteButTheTemplates) {
  Add(kSection, "one");
  Note* two = Add(kOther, "two");
  CommitOrFail(*manager);
  Poco::Data::Session& session = SessionOf(*manager);
  // A template's row from before goes too.
  Execute(session, FormatSql("INSERT INTO search_note_data SELECT id, 'stale', '', '', '', '', '', "
                             "'', '', '', '', '', '' FROM note WHERE section_id = '%s' LIMIT 1",
                             UuidToStdString(GetTemplatesSectionId())));
  // The two notes have no rows yet, so the one row counted is the stale one. If the notebook had
  // no template to take an id from, the insert would add nothing and the check after the rebuild
  // would prove little; this stops the test in that case.
  ASSERT_EQ(QueryInteger(session, "SELECT count(*) FROM search_note_data"), 1);
  manager->GetIndexService()->RebuildIndex();
  // The inner query sorts before the titles are joined, so the result does not depend on the order
  // in which the rows were written. "stale" must not be among them.
  EXPECT_EQ(QueryText(session,
                      "SELECT group_concat(title, ',') FROM (SELECT title FROM "
                      "search_note_data ORDER BY title)"),
            "one,two");
  // More notes are stored than were indexed, which shows that there were templates to leave out.
  EXPECT_GT(QueryInteger(session, "SELECT count(*) FROM note"), 2);

  // A failure half way leaves the index as it was.
  manager->GetIndexService()->SetAttachmentTextExtractor(FailingExtractor);
  // Gives the rebuild a file it has to pass to the extractor, which then raises.
  SetResources(two, SystemAttribute::Attachments, {AddResource("scan", "pdf", "%PDF")});
  CommitOrFail(*manager);
  EXPECT_ANY_THROW(manager->GetIndexService()->RebuildIndex());
  EXPECT_EQ(QueryInteger(session, "SELECT count(*) FROM search_note_data"), 2);
  // A rebuild works without the table's triggers, so a failed one has to bring them back as well
  // as the rows. Without them later changes of the table would no longer reach the full-text
  // index.
  EXPECT_EQ(QueryInteger(session,
                         "SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND "
                         "tbl_name = 'search_note_data'"),
            4);
  // The failed rebuild must also have ended its transaction; an open one would take in the next
  // changes made here.
  EXPECT_FALSE(manager->IsTransaction());
}

// The rebuild tells its count as it goes; a stop leaves the index as it was, and a rebuild told
// nothing to stop ends as the plain one does.
TEST_F(SearchStorageTest, ARebuildTellsItsProgressAndAStopKeepsTheIndex) {
  // More notes than the 400 after which the first rebuild is stopped, so the stop comes while
  // there is still work left.
  for (int i = 0; i < 450; ++i) Add(kSection, "note " + std::to_string(i));
  CommitOrFail(*manager);
  Poco::Data::Session& session = SessionOf(*manager);
  Execute(session, "DELETE FROM search_note_data WHERE title = 'note 7'");
  const int64_t before = QueryInteger(session, "SELECT count(*) FROM search_note_data");
  // Keeps each number it is told, and asks for a stop by returning true. The telling starts at 1,
  // so a stopAt of 0 never matches and lets the rebuild run to its end.
  struct Progress final : IndexRebuildProgress {
    std::vector<uint64_t> told;
    uint64_t stopAt = 0;
    bool NotesIndexed(uint64_t done) override {
      told.push_back(done);
      return done == stopAt;
    }
  } progress;
  progress.stopAt = 400;
  EXPECT_FALSE(manager->GetIndexService()->RebuildIndexReporting(&progress));
  // As many calls as the last number told: the count goes up by one with each note, and after the
  // call that asked for the stop there is no other.
  EXPECT_EQ(progress.told.size(), 400u);
  EXPECT_EQ(progress.told.back(), 400u);
  // The rows written for the 400 notes went back with the transaction, so the table has the size
  // it had before.
  EXPECT_EQ(QueryInteger(session, "SELECT count(*) FROM search_note_data"), before);
  EXPECT_FALSE(manager->IsTransaction());

  progress.told.clear();
  progress.stopAt = 0;
  // The return value tells a finished rebuild from a stopped one, which gave false above.
  EXPECT_TRUE(manager->GetIndexService()->RebuildIndexReporting(&progress));
  EXPECT_GE(progress.told.size(), 450u);
  EXPECT_EQ(QueryInteger(session, "SELECT count(*) FROM search_note_data WHERE title = 'note 7'"),
            1);
  // Progress is optional: a null pointer means that nobody listens and nobody stops it.
  EXPECT_TRUE(manager->GetIndexService()->RebuildIndexReporting(nullptr));
  EXPECT_FALSE(manager->IsTransaction());
}

// A rebuild writes its rows without the table's triggers and indexes and builds the full-text
// index once at the end: the rows, their order and every answer are those of indexing each note
// in turn, whether the table could be made afresh or a statement under way kept it, and the
// table, its indexes and its triggers are back as they were for the notes indexed afterwards.
TEST_F(SearchStorageTest, RebuildingStoresWhatIndexingEachNoteStoresAndRestoresTheTable) {
  Note* first = Add(kSection, "Café plans");
  SetContent(first, "<p>Ship the <b>roadmap</b> soon</p>");
  SetTags(first, {"Work/Plans", "home"});
  Note* second = Add(kSection, "Kitchen", first);
  SetResources(second, SystemAttribute::Attachments, {AddResource("menu", "txt", "soup roadmap")});
  Add(kOther, "Garden notes");
  Add(kBin, "Thrown away roadmap");
  CommitOrFail(*manager);
  Poco::Data::Session& session = SessionOf(*manager);
  // The row id is part of each line, so the comparison covers the order in which the rows were
  // written as well as their contents.
  const auto rows = [&] {
    return Testing::QueryColumn(session,
                                "SELECT rowid || '|' || note_id || '|' || title || '|' "
                                "|| tags || '|' || has || '|' || text || '|' || "
                                "attachments || '|' || filename FROM search_note_data "
                                "ORDER BY rowid");
  };
  // Asks the full-text table directly, with a plain word, a column filter, an OR and a phrase. The
  // snippet comes with each hit, so a hit whose row id led to the wrong text would differ too.
  const auto answers = [&] {
    std::vector<std::string> all;
    for (const char* match : {"roadmap", "title:cafe", "soup OR garden", "\"ship the\""}) {
      for (const std::string& hit : Testing::QueryColumn(
               session, std::string("SELECT rowid || ':' || snippet(search_note_vtable, 8, '[', "
                                    "']', '...', 10) FROM search_note_vtable WHERE "
                                    "search_note_vtable MATCH '") +
                            match + "' ORDER BY rowid"))
        all.push_back(match + std::string(" ") + hit);
    }
    return all;
  };
  // Sorted inside, so the joined text is the same for the same schema. The ifnull covers indexes
  // that SQLite makes itself, which have no SQL; a null there would drop that entry from the list.
  const std::string schema =
      "SELECT group_concat(type || ' ' || name || ' ' || ifnull(sql, ''), ';') FROM (SELECT * "
      "FROM sqlite_master WHERE tbl_name = 'search_note_data' ORDER BY type, name)";
  const std::string schemaBefore = QueryText(session, schema);
  // Makes sure that the remembered schema really names the table's index. Two texts that both
  // lacked it would compare as equal below.
  ASSERT_NE(schemaBefore.find("index search_note_data_note_id"), std::string::npos);

  // What the index holds after indexing each note in the order a rebuild takes them.
  Execute(session, "DELETE FROM search_note_data");
  // The table was emptied just before, and the walk takes the notes in the rebuild's order. Only
  // so can the row ids of the two ways be compared, and not just the contents.
  DestroyingPtr<Enumerator<Note*>> notes(
      manager->GetNoteRepository()->GetNotesWithoutTemplateName());
  while (notes->MoveNext()) Index(notes->GetCurrent());
  const std::vector<std::string> expectedRows = rows();
  const std::vector<std::string> expectedAnswers = answers();
  ASSERT_GE(expectedRows.size(), 4u);
  ASSERT_FALSE(expectedAnswers.empty());

  for (const bool readingMeanwhile : {false, true}) {
    SCOPED_TRACE(readingMeanwhile ? "a statement under way" : "nothing else under way");
    // Reads another table than the index, on the same connection. Not yet stepped, it holds
    // nothing up, so the first round runs as if it were not there.
    PreparedStatement reading(session, "SELECT id FROM note");
    if (readingMeanwhile) {
      // One step leaves the read half done. SQLite refuses to drop a table while a statement of
      // the connection is under way, so the rebuild has to manage with the table it has.
      ASSERT_TRUE(reading.Step());
    }
    manager->GetIndexService()->RebuildIndex();
    // Ends the read, so the checks that follow run on a connection with nothing left open.
    reading.Reset();
    EXPECT_EQ(rows(), expectedRows);
    EXPECT_EQ(answers(), expectedAnswers);
    EXPECT_EQ(QueryText(session, schema), schemaBefore);
    // Given a rank of 1, FTS5 compares its index with the content table too, and not just the
    // index with itself. A difference raises an error, so the absence of an exception is the
    // result looked for.
    EXPECT_NO_THROW(Execute(session,
                            "INSERT INTO search_note_vtable(search_note_vtable, rank) "
                            "VALUES('integrity-check', 1)"));
  }

  // The triggers keep the index following the table again.
  first->SetTitle(StringImpl("Renamed"));
  CommitOrFail(*manager);
  Index(first);
  // Both directions count: the new title was added to the index and the words of the old one were
  // taken out of it.
  EXPECT_EQ(Search("title:renamed", kSection), std::vector<std::string>{"Renamed"});
  EXPECT_TRUE(Search("title:cafe", kSection).empty());
  EXPECT_NO_THROW(Execute(session,
                          "INSERT INTO search_note_vtable(search_note_vtable, rank) "
                          "VALUES('integrity-check', 1)"));
}

// A rebuild reads the stored notes from one walk of their value rows, making no note for them:
// its rows are those that indexing each note, read on its own, gives, whatever values the notes
// hold, whichever section they are in, whether loaded before or not, and across its batches.
// Where the I-th of the many notes goes: a third in another section, some in the bin.
const std::string& ManyNotesSection(int i) {
  // The division by three is asked first and wins: 7 and 38 go to the bin, but 69, which also
  // leaves 7 when divided by 31, is a multiple of three and goes to the other section.
  if (i % 3 == 0) return kOther;
  return i % 31 == 7 ? kBin : kSection;
}

// Handed over out of order, while the index is expected to hold "Large, medium, small"; the test
// checks for that text. The list owns the strings it is given and frees them with itself.
DestroyingPtr<Value> SomeSizes() {
  VectorList<String*, DestroyReleasePolicy> chosen;
  for (const char* size : {"small", "Large", "medium"}) chosen.Add(new StringImpl(size));
  return DestroyingPtr<Value>(CreateTextCollectionValue(chosen));
}

TEST_F(SearchStorageTest, ARebuildOfManyStoredNotesStoresWhatIndexingEachNoteReadAloneStores) {
  const auto addAttribute = [&](AttributeType type, const char* name) {
    const StringImpl title(name);
    Attribute* attribute = CreateAttribute(type, AttributeEditable::Editable, &title, nullptr);
    manager->GetAttributeRepository()->Add(attribute);
    return attribute;
  };
  Attribute* colour = addAttribute(AttributeType::Text, "Colour");
  Attribute* shape = addAttribute(AttributeType::Text, "Shape");
  Attribute* sizes = addAttribute(AttributeType::MultiSelectList, "Sizes");
  Attribute* weight = addAttribute(AttributeType::Number, "Weight");
  const DestroyingPtr<DestroyableList<Note*>> templates(
      manager->GetNoteRepository()->GetTemplateNotes());
  ASSERT_FALSE(templates->IsEmpty());
  // The id is copied for use in the loop, so nothing there depends on the list of templates.
  const PocoUuid templateId(templates->Get(0)->GetId());
  // The note's number is added to each title, so no title is quite empty: the first one becomes "
  // 0". The number also makes every title different, and a row written for the wrong note stands
  // out.
  const std::vector<std::string> titles = {"",
                                           "Note café",
                                           "line\nbreak and\ttab",
                                           "quotes ' \" and <b>markup</b>",
                                           "emoji 🙂 and e\xCC\x81 combined",
                                           std::string(300, 'w') + " long"};
  const auto text = [](const std::string& value) {
    return DestroyingPtr<Value>(CreateTextValue(StringImpl(value)));
  };
  // Two batches and more.
  constexpr int kNotes = 1100;
  // Ids and not pointers, because the notebook is closed and opened several times below and its
  // notes go each time.
  std::vector<PocoUuid> ids;
  std::vector<PocoUuid> templateNamed;
  std::vector<PocoUuid> emptied;
  // Each kind of value has its own divisor, so the kinds meet in ever new combinations. Note 7,
  // for one, has a content, the tags "Work/Plans" and "away", a colour and a URL, no comment, and
  // lies in the bin.
  for (int i = 0; i < kNotes; ++i) {
    const std::string& section = ManyNotesSection(i);
    const std::string number = std::to_string(i);
    Note* note = Add(section, titles[static_cast<size_t>(i) % titles.size()] + " " + number);
    AttributeValueMap& values = note->GetAttributeValueMap();
    // Three cases in one: odd numbers have no comment, multiples of 8 have a stored but empty one,
    // and the other even numbers have a text.
    if (i % 2 == 0) note->SetComment(StringImpl(i % 8 == 0 ? "" : "comment " + number));
    if (i % 3 == 1) SetContent(note, "<p>words of <b>note</b> " + number + "</p>");
    if (i % 5 == 2) SetTags(note, {"Work/Plans", i % 10 == 2 ? "home" : "away"});
    if (i % 4 == 3) values.SetValue(*text("red " + number), colour->GetId());
    if (i % 6 == 3) values.SetValue(*text("round " + number), shape->GetId());
    if (i % 7 == 4) values.SetValue(*SomeSizes(), sizes->GetId());
    if (i % 9 == 5)
      values.SetValue(*DestroyingPtr<Value>(CreateNumberValue(i * 0.5)), weight->GetId());
    // The names are given against the alphabet, so an order that one way of reading takes from the
    // names and the other from the list would come apart in the filename column.
    if (i % 11 == 6)
      SetResources(
          note, SystemAttribute::Attachments,
          {AddResource("b-menu", "txt", "soup " + number), AddResource("a-list", "csv", "x")});
    if (i % 12 == 7)
      values.SetSystemValue(*text("https://example.org/" + number), SystemAttribute::Url);
    if (i % 13 == 8) note->SetTemplateId(templateId);
    if (i % 14 == 9)
      values.SetSystemValue(*DestroyingPtr<Value>(CreateNumberValue(i % 40)),
                            SystemAttribute::Icon);
    // These notes become templates, the first being number 10. The jump to the next round keeps
    // them out of ids, so they are not expected to have a row.
    if (i % 97 == 10) {
      note->SetTemplateName(StringImpl("Meeting"));
      templateNamed.emplace_back(note->GetId());
      continue;
    }
    // These notes are in both lists: they lose all their value rows below, yet still count as
    // notes and must get an index row.
    if (i % 89 == 11) emptied.emplace_back(note->GetId());
    ids.emplace_back(note->GetId());
  }
  CommitOrFail(*manager);
  {
    Poco::Data::Session& session = SessionOf(*manager);
    const std::string title = UuidToStdString(SystemAttributeIdAt(SystemAttribute::Title));
    const std::string templateName =
        UuidToStdString(SystemAttributeIdAt(SystemAttribute::TemplateName));
    // Done in the table and not through the notes, which still hold their values in memory. The
    // change is seen after the notebook has been opened again.
    for (const PocoUuid& id : emptied)
      Execute(session,
              FormatSql("DELETE FROM attribute_value WHERE note_id = '%s'", UuidToStdString(id)));
    // Rows as a damaged or older file may hold them: a title with a zero byte, which reads up
    // to it; a second title row without any value empties the title, one with a number but no
    // text is passed over; and a template name row without a text makes no template.
    Execute(session, FormatSql("UPDATE attribute_value SET text_value = 'zero' || char(0) || "
                               "'byte' WHERE note_id = '%s' AND attribute_id = '%s'",
                               UuidToStdString(ids[4]), title));
    // The number comes as text, so that "NULL" can be passed for a row without any value. The
    // first note left out of ids is number 10, so ids[1] to ids[4] are simply the notes 1 to 4.
    const auto addRow = [&](const PocoUuid& id, const std::string& attribute, const char* number) {
      Execute(session, FormatSql("INSERT INTO attribute_value (attribute_id, note_id, "
                                 "number_value) VALUES ('%s', '%s', %s)",
                                 attribute, UuidToStdString(id), std::string(number)));
    };
    addRow(ids[1], title, "NULL");
    addRow(ids[2], title, "5");
    addRow(ids[3], templateName, "1");
  }
  // The reset has to come first. An assignment alone would open the file a second time before the
  // old manager was gone. The session belongs to the manager, so the new one is handed back and
  // any older pointer is dead.
  const auto reopened = [&] {
    manager.reset();
    manager = OpenNotebook(folder.File("search.knb"));
    return &SessionOf(*manager);
  };
  // Sorted by note and without the row id: here the notes are indexed in the order of their
  // numbers, so only the contents are to be compared and not the order of writing.
  const auto rows = [&](Poco::Data::Session& session) {
    return Testing::QueryColumn(
        session,
        "SELECT note_id || '|' || title || '|' || tags || '|' || template || '|' || comment || "
        "'|' || url || '|' || custom || '|' || has || '|' || text || '|' || attachments || '|' "
        "|| filename || '|' || filetype FROM search_note_data ORDER BY note_id");
  };

  Poco::Data::Session* session = reopened();
  Execute(*session, "DELETE FROM search_note_data");
  // Find reads each note on its own in the freshly opened notebook. The rows this gives are the
  // standard for the rebuilds below.
  for (const PocoUuid& id : ids) Index(manager->GetNoteRepository()->Find(id));
  const std::vector<std::string> expected = rows(*session);
  // One row for each id, so the notes whose values were deleted have theirs as well.
  ASSERT_EQ(expected.size(), ids.size());
  // The cases the fixture means to hold are there.
  const auto holding = [&](const std::string& part) {
    // Counts the rows that contain a piece of text. The checks below want more than one each, so
    // that the comparison of the two ways is not passed on rows without these values.
    return std::count_if(expected.begin(), expected.end(), [&](const std::string& row) {
      return row.find(part) != std::string::npos;
    });
  };
  EXPECT_GT(holding("soup"), 1);
  EXPECT_GT(holding("Large, medium, small"), 1);
  EXPECT_GT(holding("https://example.org/"), 1);
  EXPECT_GT(holding("Bookmark"), 1);
  EXPECT_GT(holding("break and\ttab"), 1);

  for (const bool someLoaded : {false, true}) {
    SCOPED_TRACE(someLoaded ? "some notes loaded before" : "no note loaded");
    session = reopened();
    if (someLoaded) {
      // Every fifth note is in memory when the rebuild begins, so loaded notes and those known
      // only from their rows take turns within each batch.
      for (size_t i = 0; i < ids.size(); i += 5) manager->GetNoteRepository()->Find(ids[i]);
    }
    manager->GetIndexService()->RebuildIndex();
    const std::vector<std::string> rebuilt = rows(*session);
    // An assertion, because the loop below indexes both lists with the same number.
    ASSERT_EQ(rebuilt.size(), expected.size());
    // Row by row: the whole lists would bury the one that differs.
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(rebuilt[i], expected[i]);
  }
  ASSERT_FALSE(templateNamed.empty());
  for (const PocoUuid& id : templateNamed) {
    EXPECT_EQ(QueryInteger(*session, FormatSql("SELECT count(*) FROM search_note_data WHERE "
                                               "note_id = '%s'",
                                               UuidToStdString(id))),
              0);
  }
}

// A rebuild in a notebook just opened reads the stored contents from their rows; a content
// changed since the last commit is indexed as it now is, not as it was stored.
TEST_F(SearchStorageTest, RebuildingAfterOpeningIndexesStoredAndPendingContents) {
  // Only the id is kept, as the note itself does not outlive the reopening.
  const PocoUuid storedId(Add(kSection, "stored")->GetId());
  SetContent(manager->GetNoteRepository()->Find(storedId), "<p>kept words</p>");
  const PocoUuid changedId(Add(kSection, "changed")->GetId());
  SetContent(manager->GetNoteRepository()->Find(changedId), "<p>old words</p>");
  CommitOrFail(*manager);
  manager.reset();
  manager = OpenNotebook(folder.File("search.knb"));

  Note* changed = manager->GetNoteRepository()->Find(changedId);
  ASSERT_NE(changed, nullptr);
  // Left uncommitted on purpose: the stored row still says "old words" when the rebuild starts.
  SetContent(changed, "<p>new words</p>");
  manager->GetIndexService()->RebuildIndex();
  // The test loads this note only now, after the rebuild, so the rebuild had to take its content
  // from the stored rows.
  EXPECT_EQ(Column(manager->GetNoteRepository()->Find(storedId), "text"), "kept words");
  EXPECT_EQ(Column(changed, "text"), "new words");
  EXPECT_EQ(Search("kept", kSection), std::vector<std::string>{"stored"});
  EXPECT_TRUE(Search("old", kSection).empty());
}

// Follows one hit through all its fields, then compares the forms of the search with each other,
// and ends with queries that find nothing and a search that fails.
TEST_F(SearchStorageTest, SearchItemsGiveTheHitsOfTheirScopeWithExcerpts) {
  Note* first = Add(kSection, "Alpha");
  SetContent(first,
             "<body><p>The alpha release ships on Monday with every fix that the "
             "team finished during the long winter</p></body>");
  const DestroyingPtr<Value> icon(CreateNumberValue(7));
  first->GetAttributeValueMap().SetSystemValue(*icon, SystemAttribute::Icon);
  Note* second = Add(kSection, "Alpha two");
  Note* elsewhere = Add(kOther, "Alpha elsewhere");
  Note* binned = Add(kBin, "Alpha binned");
  CommitOrFail(*manager);
  for (Note* note : {first, second, elsewhere, binned}) Index(note);

  NoteRepository& notes = *manager->GetNoteRepository();
  DestroyingPtr<Enumerator<const SearchItem*>> items(
      notes.SearchItems(StringImpl("release"), PocoUuid(kSection)));
  // The walk starts before its first hit, and the current item is null until MoveNext has returned
  // true.
  EXPECT_EQ(items->GetCurrent(), nullptr);
  ASSERT_TRUE(items->MoveNext());
  const SearchItem* item = items->GetCurrent();
  EXPECT_EQ(UuidToStdString(item->GetNoteId()), UuidToStdString(first->GetId()));
  EXPECT_EQ(UuidToStdString(item->GetSectionId()), kSection);
  EXPECT_STREQ(item->GetTitle().c_str(), "Alpha");
  EXPECT_EQ(item->GetIcon(), 7);
  EXPECT_EQ(item->GetUpdated(), first->GetUpdated());
  // The excerpt has ten words, from "The" to "that". It begins where the text begins, so the dots
  // that mark a cut stand at its end only.
  EXPECT_STREQ(item->GetExcerpt().c_str(),
               "The alpha release ships on Monday with every fix that...");
  EXPECT_FALSE(items->MoveNext());

  // Without excerpts: the same hits of the same scopes, each with an empty excerpt, and without
  // dates each with Updated 0, with or without excerpts.
  for (const std::string& scope : {std::string(kSection), NullUuid().ToStdString()}) {
    // Takes over the enumerator, reads it to the end and writes each hit as a line: note, section,
    // title, icon, date and the excerpt in brackets. Whole results can then be compared at once,
    // order included.
    const auto rows = [&](Enumerator<const SearchItem*>* found) {
      DestroyingPtr<Enumerator<const SearchItem*>> walk(found);
      std::vector<std::string> seen;
      while (walk->MoveNext()) {
        const SearchItem& hit = *walk->GetCurrent();
        seen.push_back(UuidToStdString(hit.GetNoteId()) + " " +
                       UuidToStdString(hit.GetSectionId()) + " " + hit.GetTitle().c_str() + " " +
                       std::to_string(hit.GetIcon()) + " " + std::to_string(hit.GetUpdated()) +
                       " [" + hit.GetExcerpt().c_str() + "]");
      }
      return seen;
    };
    const std::vector<std::string> excerpted =
        rows(notes.SearchItems(StringImpl("alpha"), PocoUuid(scope)));
    const std::vector<std::string> without =
        rows(notes.SearchItemsWithoutExcerpts(StringImpl("alpha"), PocoUuid(scope), -1, true));
    // Two in the section; with the null id as scope the note of the other section joins them. The
    // binned note is in neither result although it was indexed.
    ASSERT_EQ(excerpted.size(), scope == kSection ? 2u : 3u);
    std::vector<std::string> with = excerpted;
    // Empties the brackets and keeps the rest, which is what a search without excerpts should
    // give. None of the titles contains " [", so the first one found opens the excerpt.
    for (std::string& row : with) row = row.substr(0, row.find(" [")) + " []";
    EXPECT_EQ(without, with);
    // Updated is the last figure before the excerpt.
    const auto undated = [](std::vector<std::string> dated) {
      // Looks for the excerpt and then for the last space before it, and puts 0 between the two:
      // "Alpha 7 1234 [x]" becomes "Alpha 7 0 [x]".
      for (std::string& row : dated) {
        const size_t excerpt = row.find(" [");
        const size_t updated = row.rfind(' ', excerpt - 1);
        row = row.substr(0, updated) + " 0" + row.substr(excerpt);
      }
      return dated;
    };
    EXPECT_EQ(
        rows(notes.SearchItemsWithoutExcerpts(StringImpl("alpha"), PocoUuid(scope), -1, false)),
        undated(with));
    EXPECT_EQ(rows(notes.SearchItems(StringImpl("alpha"), PocoUuid(scope), -1, false)),
              undated(excerpted));
    EXPECT_EQ(rows(notes.SearchItems(StringImpl("alpha"), PocoUuid(scope), -1, true)), excerpted);
  }
  // The suffix search, which has no MATCH.
  DestroyingPtr<Enumerator<const SearchItem*>> suffix(
      notes.SearchItemsWithoutExcerpts(StringImpl("*pha"), PocoUuid(kSection), -1, false));
  // "Alpha" ends in "pha". "Alpha two" contains the same word but goes on after it, so it is no
  // hit.
  ASSERT_TRUE(suffix->MoveNext());
  EXPECT_STREQ(suffix->GetCurrent()->GetTitle().c_str(), "Alpha");
  EXPECT_FALSE(suffix->MoveNext());

  EXPECT_EQ(Search("alpha", kSection), (std::vector<std::string>{"Alpha", "Alpha two"}));
  EXPECT_EQ(Search("alpha", NullUuid().ToStdString()).size(), 3u);
  EXPECT_EQ(Search("alpha", NullUuid().ToStdString(), 1).size(), 1u);
  EXPECT_EQ(Search("*pha", kSection), std::vector<std::string>{"Alpha"});
  // A lone quote leaves nothing to look for, and the next query gives a date field a word that is
  // no date. Both answer no hits and raise nothing.
  EXPECT_TRUE(Search("\"", kSection).empty());
  EXPECT_TRUE(Search("due:someday", kSection).empty());

  // A failing search answers no hits and says why in the core log.
  Testing::RecordedLog log;
  // Takes the full-text table away under its name, so the search's statement can no longer run.
  Execute(SessionOf(*manager), "ALTER TABLE search_note_vtable RENAME TO search_note_gone");
  DestroyingPtr<Enumerator<const SearchItem*>> broken(
      notes.SearchItems(StringImpl("alpha"), PocoUuid(kSection)));
  // Asked twice: a failed walk stays without hits when asked again and does not let an exception
  // out. The log is then expected to hold two entries.
  EXPECT_FALSE(broken->MoveNext());
  EXPECT_FALSE(broken->MoveNext());
  ASSERT_EQ(log.texts.size(), 2u);
  EXPECT_EQ(log.texts[0].rfind("SearchItemEnumerator MoveNext exception: ", 0), 0u) << log.texts[0];
}

// A walk reads the notebook's icons at its start while few notes have one, and joins them
// otherwise: either way every hit has its own note's icon, and a note given two icons (which no
// editor makes) is found as often as the join finds it, in every scope and kind of walk.
TEST_F(SearchStorageTest, SearchItemsGiveEachHitItsNotesIconHoweverManyNotesHaveOne) {
  Note* plain = Add(kSection, "Gamma plain");
  Note* red = Add(kSection, "Gamma red");
  Note* blue = Add(kOther, "Gamma blue");
  // The notes with icons 3 and 5 are the hits to look at; "Gamma plain" has none and must be given
  // as 0.
  for (const auto& [note, number] : {std::pair{red, 3}, std::pair{blue, 5}}) {
    const DestroyingPtr<Value> icon(CreateNumberValue(number));
    note->GetAttributeValueMap().SetSystemValue(*icon, SystemAttribute::Icon);
  }
  CommitOrFail(*manager);
  for (Note* note : {plain, red, blue}) Index(note);
  Poco::Data::Session& session = SessionOf(*manager);
  const std::string iconId = UuidToStdString(SystemAttributeIdAt(SystemAttribute::Icon));
  // Notes that are no hits, each with an icon.
  int made = 0;
  // The counter runs on over all calls, so ids and positions are never used twice. One transaction
  // around the loop saves a commit for each of the hundreds of inserts.
  const auto addIconNotes = [&](int count) {
    Execute(session, "BEGIN");
    for (int n = 0; n < count; ++n, ++made) {
      // The counter fills the last twelve digits, so number 7 ends in 000000000007, and the common
      // beginning lets a single LIKE find all these notes again.
      const std::string id = FormatSql("1c000000-0000-4000-8000-%012d", made);
      Execute(session, FormatSql("INSERT INTO note (id, section_id, position) VALUES ('%s', "
                                 "'%s', %d)",
                                 id, kOther, 100 + made));
      Execute(session, FormatSql("INSERT INTO attribute_value (attribute_id, note_id, "
                                 "number_value) VALUES ('%s', '%s', 9)",
                                 iconId, id));
    }
    Execute(session, "COMMIT");
  };
  NoteRepository& notes = *manager->GetNoteRepository();
  // Sorted, because the question here is which icon belongs to which title and not the order of
  // the hits.
  const auto icons = [&](const std::string& scope, bool excerpts, bool dated) {
    DestroyingPtr<Enumerator<const SearchItem*>> walk(
        excerpts
            ? notes.SearchItems(StringImpl("gamma"), PocoUuid(scope), -1, dated)
            : notes.SearchItemsWithoutExcerpts(StringImpl("gamma"), PocoUuid(scope), -1, dated));
    std::vector<std::string> seen;
    while (walk->MoveNext()) {
      seen.push_back(std::string(walk->GetCurrent()->GetTitle().c_str()) + " " +
                     std::to_string(walk->GetCurrent()->GetIcon()));
    }
    std::sort(seen.begin(), seen.end());
    return seen;
  };
  // Each case changes the notebook that the one before it left.
  struct Case {
    const char* what;
    int addIconNotes;
    bool removeIconNotes;
    bool secondIcon;
    // The hits over all sections. Those of kSection are worked out from them by leaving out "Gamma
    // blue", the one hit in the other section.
    std::vector<std::string> everywhere;
  };
  // The third case adds the second icon, and it stays for the fourth, where the 300 notes go
  // again. The note with two icons is thus seen both with many icons in the notebook and with few.
  const std::vector<Case> cases = {
      {"few icons", 0, false, false, {"Gamma blue 5", "Gamma plain 0", "Gamma red 3"}},
      {"many icons", 300, false, false, {"Gamma blue 5", "Gamma plain 0", "Gamma red 3"}},
      {"many icons, a note with two",
       0,
       false,
       true,
       {"Gamma blue 5", "Gamma plain 0", "Gamma red 3", "Gamma red 4"}},
      {"few icons, a note with two",
       0,
       true,
       false,
       {"Gamma blue 5", "Gamma plain 0", "Gamma red 3", "Gamma red 4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    addIconNotes(c.addIconNotes);
    if (c.removeIconNotes) Execute(session, "DELETE FROM note WHERE id LIKE '1c000000-%'");
    if (c.secondIcon) {
      // A second row for the same note and attribute, so a join finds the note twice. That is why
      // "Gamma red" is expected once with 3 and once with 4.
      Execute(session, FormatSql("INSERT INTO attribute_value (attribute_id, note_id, "
                                 "number_value) VALUES ('%s', '%s', 4)",
                                 iconId, UuidToStdString(red->GetId())));
    }
    std::vector<std::string> inSection;
    for (const std::string& row : c.everywhere) {
      if (row.rfind("Gamma blue", 0) != 0) inSection.push_back(row);
    }
    for (const bool excerpts : {false, true}) {
      for (const bool dated : {false, true}) {
        EXPECT_EQ(icons(NullUuid().ToStdString(), excerpts, dated), c.everywhere);
        EXPECT_EQ(icons(kSection, excerpts, dated), inSection);
      }
    }
  }
}

// One note's excerpt, for a list that makes them as it shows its rows, is the one its hit has in
// the whole search, for every kind of query: MATCH, suffix search, date field.
TEST_F(SearchStorageTest, TheExcerptOfOneNoteIsTheOneItsHitHas) {
  Note* first = Add(kSection, "Alpha");
  SetContent(first,
             "<body><p>Early in the week the whole team met to agree on the alpha release, "
             "which ships on Monday with every fix finished during the long winter</p></body>");
  Note* second = Add(kSection, "Alpha two");
  SetContent(second, "<body><p>alpha at the start of a short text</p></body>");
  Note* other = Add(kSection, "Beta");
  SetContent(other, "<body><p>nothing to see here</p></body>");
  Note* binned = Add(kBin, "Alpha binned");
  SetContent(binned, "<body><p>alpha in the bin</p></body>");
  CommitOrFail(*manager);
  for (Note* note : {first, second, other, binned}) Index(note);

  NoteRepository& notes = *manager->GetNoteRepository();
  // Returns a copy of the text; the String from the repository is destroyed as the lambda ends.
  const auto excerpt = [&](const std::string& query, const std::string& scope, const Note* note) {
    const DestroyingPtr<String> text(
        notes.GetSearchExcerpt(StringImpl(query), PocoUuid(scope), note->GetId()));
    return std::string(text->c_str());
  };
  // The forms differ in how they find their hits: words, an ending, a word together with a date
  // field, and a word with an exclusion. The excerpt for a single note has to agree with the full
  // search in all of them.
  for (const char* query : {"alpha", "release", "*pha", "alpha due:none", "alpha -monday"}) {
    for (const std::string& scope : {std::string(kSection), NullUuid().ToStdString()}) {
      SCOPED_TRACE(std::string(query) + " in " + scope);
      DestroyingPtr<Enumerator<const SearchItem*>> hits(
          notes.SearchItems(StringImpl(query), PocoUuid(scope)));
      std::vector<std::string> excerpts;
      while (hits->MoveNext()) {
        const SearchItem& hit = *hits->GetCurrent();
        excerpts.push_back(hit.GetExcerpt().c_str());
        const DestroyingPtr<String> one(
            notes.GetSearchExcerpt(StringImpl(query), PocoUuid(scope), hit.GetNoteId()));
        EXPECT_STREQ(one->c_str(), hit.GetExcerpt().c_str());
      }
      // Asked of some hits only, past hits not asked and notes of the deleted items.
      DestroyingPtr<Enumerator<const SearchItem*>> again(
          notes.SearchItems(StringImpl(query), PocoUuid(scope)));
      // A second walk of the same search, in which the even rows are never asked for an excerpt.
      // The odd ones must still give the texts noted in the first walk.
      for (size_t row = 0; again->MoveNext(); ++row) {
        if (row % 2 == 1) {
          EXPECT_EQ(again->GetCurrent()->GetExcerpt().c_str(), excerpts.at(row));
        }
      }
      // Hits, and excerpts that are more than empty texts.
      EXPECT_FALSE(std::all_of(excerpts.begin(), excerpts.end(),
                               [](const std::string& e) { return e.empty(); }));
      // A note that is no hit gives an empty text and not a null pointer, which is why the lambda
      // can read it without a check. The binned note holds the word in its text and is still
      // treated as no hit.
      EXPECT_EQ(excerpt(query, scope, other), "");
      EXPECT_EQ(excerpt(query, scope, binned), "");
    }
  }
  // Ten words again, from "agree" to "with", but taken from the middle of the text, so both ends
  // are marked with dots.
  EXPECT_EQ(excerpt("release", kSection, first),
            "...agree on the alpha release, which ships on Monday with...");
  // This note mentions Monday, so the exclusion rules it out and it has no excerpt; the second
  // note does not and keeps its own.
  EXPECT_EQ(excerpt("alpha -monday", kSection, first), "");
  EXPECT_EQ(excerpt("alpha -monday", kSection, second), "alpha at the start of a short text");
}

// A list may ask for the excerpts of some rows only, in runs, once or twice, or none: each row
// it asks for has its own hit's excerpt, also after the last row.
TEST_F(SearchStorageTest, ExcerptsAskedOfSomeRowsAreEachTheirOwnHits) {
  std::vector<Note*> added;
  for (int n = 0; n < 7; ++n) {
    added.push_back(Add(kSection, "Alpha " + std::to_string(n)));
    // The number in the text is that of the title, so an excerpt that belongs to another row is
    // recognised at once.
    SetContent(added.back(), "<body><p>word" + std::to_string(n) + " alpha</p></body>");
  }
  CommitOrFail(*manager);
  for (Note* note : added) Index(note);
  NoteRepository& notes = *manager->GetNoteRepository();
  // The rows asked for, by the pattern's letter at each row: a row asked for twice is "2".
  for (const std::string pattern :
       {"yyyyyyy", "-------", "------y", "y-y-y-y", "-yy--yy", "yy---yy", "2-2y--y", "y------"}) {
    SCOPED_TRACE(pattern);
    DestroyingPtr<Enumerator<const SearchItem*>> hits(
        notes.SearchItems(StringImpl("alpha"), PocoUuid(kSection)));
    size_t row = 0;
    std::string lastTitle;
    const SearchItem* last = nullptr;
    for (; hits->MoveNext(); ++row) {
      const SearchItem& hit = *hits->GetCurrent();
      // Guards the pattern: an eighth hit would read past its end.
      ASSERT_LT(row, pattern.size());
      lastTitle = hit.GetTitle().c_str();
      // Kept beyond the loop. The last item stays readable after MoveNext has returned false, and
      // its excerpt may be asked for even then, whether or not it was asked for before.
      last = &hit;
      if (pattern[row] == '-') continue;
      // Cuts "Alpha " off the title, six characters, and expects "word3 alpha" for "Alpha 3".
      const std::string expected = "word" + lastTitle.substr(6) + " alpha";
      EXPECT_EQ(hit.GetExcerpt().c_str(), expected) << row;
      if (pattern[row] == '2') {
        EXPECT_EQ(hit.GetExcerpt().c_str(), expected) << row;
      }
    }
    EXPECT_EQ(row, pattern.size());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetExcerpt().c_str(), "word" + lastTitle.substr(6) + " alpha");
  }
}

// Searches of one shape share their compiled statements: two open at once, each read as far as
// the other, and one after them, all give every hit with its excerpt.
TEST_F(SearchStorageTest, SearchesOfOneShapeOpenTogetherEachGiveEveryHit) {
  std::vector<Note*> added;
  std::vector<std::string> expected;
  for (int n = 0; n < 4; ++n) {
    added.push_back(Add(kSection, "Alpha " + std::to_string(n)));
    SetContent(added.back(), "<body><p>word " + std::to_string(n) + " alpha</p></body>");
    expected.push_back("Alpha " + std::to_string(n) + ": word " + std::to_string(n) + " alpha");
  }
  CommitOrFail(*manager);
  for (Note* note : added) Index(note);
  NoteRepository& notes = *manager->GetNoteRepository();
  // Moves one step and notes the hit as title and excerpt. At the end it returns false and adds
  // nothing, so it can be called on after that.
  const auto next = [](Enumerator<const SearchItem*>& hits, std::vector<std::string>& seen) {
    if (!hits.MoveNext()) return false;
    seen.push_back(std::string(hits.GetCurrent()->GetTitle().c_str()) + ": " +
                   hits.GetCurrent()->GetExcerpt().c_str());
    return true;
  };
  const auto sorted = [](std::vector<std::string> rows) {
    std::sort(rows.begin(), rows.end());
    return rows;
  };
  // The second round begins after both walks of the first have been destroyed, so it can take up
  // the statements they gave back.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    DestroyingPtr<Enumerator<const SearchItem*>> first(
        notes.SearchItems(StringImpl("alpha"), PocoUuid(kSection)));
    DestroyingPtr<Enumerator<const SearchItem*>> second(
        notes.SearchItems(StringImpl("alpha"), PocoUuid(kSection)));
    std::vector<std::string> seenFirst;
    std::vector<std::string> seenSecond;
    bool more = true;
    while (more) {
      more = next(*first, seenFirst);
      // The call stands on the left on purpose. With the two sides exchanged, the second walk
      // would not be moved as long as the first had hits, and the two would no longer advance
      // together.
      more = next(*second, seenSecond) || more;
    }
    EXPECT_EQ(sorted(seenFirst), expected);
    // Also the same order, since both are compared as they came.
    EXPECT_EQ(seenSecond, seenFirst);
  }
  // Ended before its last hit, its statement is taken up again from the start.
  {
    // Destroyed at the closing brace with three hits still to come, so its statement is given back
    // in the middle of a run.
    DestroyingPtr<Enumerator<const SearchItem*>> partial(
        notes.SearchItems(StringImpl("alpha"), PocoUuid(kSection)));
    std::vector<std::string> seen;
    ASSERT_TRUE(next(*partial, seen));
  }
  DestroyingPtr<Enumerator<const SearchItem*>> after(
      notes.SearchItems(StringImpl("alpha"), PocoUuid(kSection)));
  std::vector<std::string> seen;
  while (next(*after, seen)) {
  }
  EXPECT_EQ(sorted(seen), expected);
}

// Goes through the other result objects: a filter session, the headings of a section and the note
// list, the last with and without a grouping.
TEST_F(SearchStorageTest, FilterSessionsAndNoteListsComeFromTheRepositories) {
  Note* b = Add(kSection, "Beta");
  Note* a = Add(kSection, "Alpha", b);
  Add(kOther, "Alpha elsewhere");
  CommitOrFail(*manager);
  manager->GetIndexService()->RebuildIndex();

  NoteResultFactories& results = *Testing::RegistryOf(*manager).Services().noteResults;
  // Column kind 2 selects kDefaultColumns[1], "title". Terms are not kept as typed, so the
  // expander works on them before the match, and "alp" is enough to find "Alpha".
  DestroyingPtr<FilterSession> filter(
      results.CreateFilterSession("alp", 2, false, PocoUuid(kSection), "pane"));
  EXPECT_TRUE(filter->ContainsNote(a->GetId()));
  EXPECT_FALSE(filter->ContainsNote(b->GetId()));

  DestroyingPtr<Enumerator<const HeadingItem*>> headings(
      manager->GetNoteRepository()->GetHeadingItems(PocoUuid(kSection)));
  std::vector<std::string> seen;
  while (headings->MoveNext()) {
    const HeadingItem& heading = *headings->GetCurrent();
    // Marks a heading that has a parent with "^", so one text shows both the title and the
    // nesting.
    seen.push_back(std::string(heading.GetTitle().c_str()) + (heading.HasParent() ? "^" : ""));
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"Alpha^", "Beta"}));

  DestroyingPtr<Perspective> perspective(CreatePerspective(PerspectiveType::List));
  const DestroyingPtr<OrderSpec> byTitle(
      CreateOrderSpec(SystemAttributeIdAt(SystemAttribute::Title), ValueType::Text, 1));
  perspective->SetGroupSpec(byTitle.get());
  DestroyingPtr<Enumerator<const FilteredItem*>> filtered(
      manager->GetNoteRepository()->GetFilteredItems(PocoUuid(kSection), *perspective));
  std::vector<std::string> groups;
  while (filtered->MoveNext()) {
    const Value* group = filtered->GetCurrent()->GetGroupValue();
    // Checked before it is used in the next line. With a group spec every listed note is expected
    // to carry a value.
    ASSERT_NE(group, nullptr);
    // The text made here is a temporary that lives to the end of the statement, long enough for
    // the characters to be copied into the list.
    groups.push_back(DestroyingPtr<String>(group->ToString())->c_str());
  }
  EXPECT_EQ(groups, (std::vector<std::string>{"Beta", "Alpha"}));

  // Without a grouping there is no group value; the null section lists every section.
  DestroyingPtr<Perspective> plain(CreatePerspective(PerspectiveType::List));
  // The old walk is destroyed here, before its perspective, which is declared further up and lives
  // on to the end of the test.
  filtered.reset(manager->GetNoteRepository()->GetFilteredItems(NullUuid(), *plain));
  EXPECT_EQ(filtered->GetCurrent(), nullptr);
  std::vector<std::string> everywhere;
  while (filtered->MoveNext()) {
    EXPECT_EQ(filtered->GetCurrent()->GetGroupValue(), nullptr);
    everywhere.push_back(UuidToStdString(filtered->GetCurrent()->GetNoteId()));
  }
  EXPECT_EQ(std::count(everywhere.begin(), everywhere.end(), UuidToStdString(a->GetId())), 1);
  // A lower bound, because the null section covers the whole notebook and the test fixes only its
  // own three notes.
  EXPECT_GE(everywhere.size(), 3u);
}

// The words of a text as the index splits them: runs of ASCII letters and digits, lower-cased.
std::vector<std::string> WordsOf(const std::string& text) {
  // Begins with one empty word that the letters are added to. A separator opens the next word only
  // when the current one has letters, so several in a row make no empty words, and an empty one
  // left at the end is taken off. A text without letters or digits gives an empty list.
  std::vector<std::string> words(1);
  for (char c : text) {
    // The cast is needed because isalnum and tolower are undefined for negative values, which a
    // plain char can have for bytes above 127.
    if (std::isalnum(static_cast<unsigned char>(c))) {
      words.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

// Whether the words hold the phrase's words in a row, the last one as a prefix for a prefix
// phrase.
bool HoldsPhrase(const std::vector<std::string>& words, const PhraseImpl& phrase) {
  const std::vector<std::string> wanted = WordsOf(phrase.Text());
  // A phrase of nothing but punctuation holds for no note. Without this line the loop below would
  // find it at once in any text, as there would be no word to compare.
  if (wanted.empty()) return false;
  const bool prefix = phrase.GetWildcardPosition() == WildcardPosition::Trailing ||
                      phrase.GetWildcardPosition() == WildcardPosition::Both;
  // Written as a sum, since the difference of the two sizes would wrap around to a huge number for
  // a phrase longer than the text.
  for (size_t start = 0; start + wanted.size() <= words.size(); ++start) {
    bool all = true;
    for (size_t i = 0; all && i < wanted.size(); ++i) {
      const std::string& word = words[start + i];
      // The condition before the question mark is "prefix phrase and last word". For the words
      // "semi dol" as a prefix phrase, "semi" must be equal and "dollar" need only begin with
      // "dol".
      all = prefix && i + 1 == wanted.size() ? word.rfind(wanted[i], 0) == 0 : word == wanted[i];
    }
    if (all) return true;
  }
  return false;
}

// The tree's meaning for a note whose only searchable words are the given ones.
bool Evaluate(const SearchQueryNode& node, const std::vector<std::string>& words) {
  // Recursion is fine here, since the queries of the test have seven tokens at the most and their
  // trees stay shallow. This is a second, plain reading of the tree that shares no code with the
  // search itself.
  if (const auto* term = dynamic_cast<const SearchTerm*>(&node)) {
    // Decided without the note's words: the list passed in holds only the text, while the token
    // stands in a column of its own.
    if (term->GetField() == AlwaysTrueColumn) return term->GetPhrase().Text() == AlwaysTrueToken;
    return HoldsPhrase(words, term->GetPhrase());
  }
  if (const auto* unary = dynamic_cast<const UnarySearchQuery*>(&node))
    return !Evaluate(unary->Operand(), words);
  if (const auto* group = dynamic_cast<const SearchNearGroup*>(&node)) {
    // The notes are shorter than NEAR's reach, so near is together.
    for (const auto& each : group->Terms())
      if (!Evaluate(*each, words)) return false;
    return true;
  }
  // A cast to a reference raises for a node of any other type, so a kind of node added later makes
  // the test fail here instead of being read wrongly.
  const auto& query = dynamic_cast<const SearchQuery&>(node);
  // One loop serves both operators. OR ends with true at the first child that holds, AND ends with
  // false at the first that does not, and when no child decides, the result is the opposite: false
  // for OR, true for AND.
  const bool any = query.GetOperator() == SearchQueryOperator::Or;
  for (const auto& child : query.Children()) {
    if (Evaluate(*child, words) == any) return any;
  }
  return !any;
}

// Makes up notes and queries at random and compares what the search finds with what the parsed
// tree says about each note's words.
TEST_F(SearchStorageTest, SearchItemsAnswerWhatTheQueryTreeMeans) {
  // The names of three operators are among the words in small letters, so notes contain them and
  // queries ask for them as ordinary words.
  const std::vector<std::string> vocabulary = {"plain", "semi", "dollar", "kernel", "python",
                                               "music", "or",   "not",    "near"};
  // A fixed start makes the same notes and queries in each run of the same build, so a failure can
  // be repeated.
  std::mt19937 random(20261216);
  // From 0 to count - 1, both included. The count must not be 0, for which the upper end would
  // wrap around.
  const auto pick = [&](size_t count) {
    return std::uniform_int_distribution<size_t>(0, count - 1)(random);
  };
  std::map<std::string, std::vector<std::string>> notes;
  for (int n = 1; n <= 12; ++n) {
    std::string text;
    // One to five words a note.
    for (size_t words = 1 + pick(5); words > 0; --words)
      text += (text.empty() ? "" : " ") + vocabulary[pick(vocabulary.size())];
    // None of the titles contains a word that the queries ask for, nor begins with one of their
    // prefixes, so a hit always comes from the text and Evaluate needs to know only that.
    const std::string title = "n" + std::to_string(n);
    Note* note = Add(kSection, title);
    SetContent(note, "<body><p>" + text + "</p></body>");
    notes[title] = WordsOf(text);
  }
  CommitOrFail(*manager);
  manager->GetIndexService()->RebuildIndex();

  // "OR" is listed twice and so comes up in two of five draws.
  const std::vector<std::string> operators = {"OR", "AND", "NOT", "NEAR", "OR"};
  const std::vector<std::string> quoted = {"\"OR\"",     "\"NOT\"",         "\"NEAR\"",
                                           "\"^plain\"", "\"semi dollar\"", "\"music\""};
  for (int round = 0; round < 300; ++round) {
    std::string query;
    // One to seven tokens in any order. An operator may stand at the beginning, at the end or
    // beside another, and the parse must still give a tree.
    for (size_t tokens = 1 + pick(7); tokens > 0; --tokens) {
      std::string token;
      // Two of the six draws, 4 and 5, fall to the default, so plain words are the most frequent
      // kind.
      switch (pick(6)) {
        case 0:
          token = operators[pick(operators.size())];
          break;
        case 1:
          token = "-" + vocabulary[pick(vocabulary.size())];
          break;
        case 2:
          token = quoted[pick(quoted.size())];
          break;
        case 3:
          // The first three letters as a prefix: "plain" becomes "pla*". A word of two letters is
          // used whole, as in "or*".
          token = vocabulary[pick(vocabulary.size())].substr(0, 3) + "*";
          break;
        default:
          token = vocabulary[pick(vocabulary.size())];
      }
      query += (query.empty() ? "" : " ") + token;
    }
    SCOPED_TRACE(query);
    // Parsed with the same function the search uses. The comparison is therefore about how a tree
    // is turned into a search, not about how a text is parsed.
    const std::unique_ptr<SearchQueryBase> tree = ParseForSearch(query);
    ASSERT_NE(tree, nullptr);
    std::vector<std::string> expected;
    for (const auto& [title, words] : notes)
      if (Evaluate(*tree, words)) expected.push_back(title);
    std::vector<std::string> found = Search(query, kSection);
    // The expected titles come from a map and are in text order, "n10" before "n2"; the hits are
    // put into the same order.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected) << tree->ToString();
  }
}

// Criteria on the note content become full-text queries, and a text with quotes, or with no word
// in it, must not break them.
TEST_F(SearchStorageTest, NoteContentWithoutATextOrWithQuotesMakesValidQueries) {
  Note* quoted = Add(kSection, "quoted");
  SetContent(quoted, "<body><p>say \"hi\" there</p></body>");
  Note* plain = Add(kSection, "plain");
  SetContent(plain, "<body><p>nothing said</p></body>");
  CommitOrFail(*manager);
  manager->GetIndexService()->RebuildIndex();
  NoteRepository& notes = *manager->GetNoteRepository();
  const Uuid& content = SystemAttributeIdAt(SystemAttribute::NoteContent);
  const auto count = [&](Condition condition, const char* text) {
    const DestroyingPtr<CriteriaList> list(CreateCriteriaList());
    // The criterion is a temporary that is gone after this statement; the list is used afterwards
    // without it.
    list->Add(*DestroyingPtr<Criterion>(CreateTextCriterion(content, condition, text)));
    return notes.CountNotesMatching(*list);
  };
  // Only the two notes are indexed; the rest of the notebook has no text row to take from.
  struct Case {
    Condition condition;
    const char* text;
    uint32_t expected;
  };
  // A text without a single word, the lone quote or the empty one, is contained in no note, so
  // "does not contain" gives both and "contains" gives none. The word "said" is in one note, and
  // "say" in the other does not count as it.
  const Case cases[] = {
      {Condition::Contains, "\"hi\"", 1},   {Condition::DoesNotContain, "\"hi\"", 1},
      {Condition::DoesNotContain, "\"", 2}, {Condition::DoesNotContain, "", 2},
      {Condition::Contains, "", 0},         {Condition::DoesNotContain, "said", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(count(c.condition, c.text), c.expected) << c.text;
}

// CJK scripts write no spaces between words: one letter of a word finds it, a word finds its
// letters side by side, in titles and texts, in any query form.
TEST_F(SearchStorageTest, OneCjkLetterFindsTheNotesThatHoldIt) {
  SetContent(Add(kSection, "Tokyo"), "<body><p>\xE6\x9D\xB1\xE4\xBA\xAC tower</p></body>");
  SetContent(Add(kSection, "Kyoto"), "<body><p>\xE4\xBA\xAC\xE9\x83\xBD</p></body>");
  // Only a title and no content, so this note can be found through its title alone.
  Add(kSection, "\xE5\x8C\x97\xE4\xBA\xAC\xE5\xA4\xA7\xE5\xAD\xA6");  // 北京大学
  CommitOrFail(*manager);
  manager->GetIndexService()->RebuildIndex();
  using Titles = std::vector<std::string>;
  // The letters of a word must stand in its order: the two of Tokyo exchanged find nothing. The
  // letter that Tokyo and Kyoto share finds both, and the exclusion of "tower" leaves Kyoto.
  struct Case {
    const char* query;
    Titles titles;
  } cases[] = {
      {"\xE6\x9D\xB1", {"Tokyo"}},                  // 東
      {"\xE6\x9D\xB1\xE4\xBA\xAC", {"Tokyo"}},      // 東京
      {"\"\xE6\x9D\xB1\xE4\xBA\xAC\"", {"Tokyo"}},  // "東京"
      {"\xE4\xBA\xAC\xE6\x9D\xB1", {}},             // 京東
      {"text:\xE4\xBA\xAC -tower", {"Kyoto"}},      // text:京 -tower
      {"title:\xE5\xA4\xA7\xE5\xAD\xA6", {"\xE5\x8C\x97\xE4\xBA\xAC\xE5\xA4\xA7\xE5\xAD\xA6"}},
      {"\xE9\x83\xBD OR tower", {"Kyoto", "Tokyo"}},
      {"tow*", {"Tokyo"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> found = Search(c.query, kSection);
    // Hits come in the order of the search, so they are sorted to match the titles of the table,
    // which are written in text order.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.titles) << c.query;
  }
}

// The editor saves HTML (line breaks, rules and pictures unclosed); broken markup is read as
// repaired. Both are found by their words.
TEST_F(SearchStorageTest, NotesSavedAsHtmlOrBrokenAreFoundByTheirWords) {
  Note* html = Add(kSection, "Html");
  SetContent(html,
             "<p>Lighthouse keepers<br>sleep <img src=\"0e000000-0000-4000-8000-000000000001.png\" "
             "alt=\"pic\"> rarely</p><hr><p>tide <input type=checkbox checked> tables</p>");
  Note* broken = Add(kSection, "Broken");
  SetContent(broken, "<p>Stray</p>end</p><p><b>harbour charts</p>");
  CommitOrFail(*manager);
  Index(html);
  Index(broken);
  EXPECT_EQ(Column(html, "text"), "Lighthouse keepers\nsleep\nrarely\ntide\ntables");
  // A space is put at both ends of the column so that the token is matched whole, wherever it
  // stands, and not as a part of a longer one.
  EXPECT_NE(
      (" " + Column(html, "has") + " ").find(std::string(" ") + HasTokenConstants::Image + " "),
      std::string::npos)
      << Column(html, "has");
  for (const char* word : {"lighthouse", "rarely", "tide", "tables"}) {
    EXPECT_EQ(Search(word, kSection), std::vector<std::string>{"Html"}) << word;
  }
  for (const char* word : {"stray", "harbour", "charts"}) {
    EXPECT_EQ(Search(word, kSection), std::vector<std::string>{"Broken"}) << word;
  }
}

// A notebook as an older reader of note markup left it: the index rows of its notes saved as HTML
// hold no text, their picture lists are gone, and its settings do not say that the notes were
// read again. One opening finds the notes again, attachment texts kept though no extractor is
// set while a notebook opens; the opening after that leaves the index alone.
TEST(SearchRepairTest, ANotebookWhoseIndexTextWasEmptiedFindsItsNotesAfterOneOpening) {
  Testing::TemporaryFolder folder;
  const std::string file = folder.File("emptied.knb");
  // Takes the manager as an argument because this test opens the same file three times, each time
  // with a new one.
  const auto search = [](EntityManager& manager, const char* query) {
    DestroyingPtr<Enumerator<const SearchItem*>> items(
        manager.GetNoteRepository()->SearchItems(StringImpl(query), PocoUuid(kSection)));
    std::vector<std::string> titles;
    while (items->MoveNext()) titles.push_back(items->GetCurrent()->GetTitle().c_str());
    return titles;
  };
  const Uuid& content = SystemAttributeIdAt(SystemAttribute::NoteContent);
  // Gives 1 when the setting is there with the value 1, and 0 both when it is missing and when it
  // has another value.
  const std::string repairDone = FormatSql(
      "SELECT count(*) FROM config WHERE key = '%s' AND value = 1", SqlKey{kHtmlMarkupRepairKey});
  // Kept as texts outside the blocks, because each block closes its notebook at the brace and
  // takes the objects along.
  std::string noteId;
  std::string pictureId;
  {
    DestroyingPtr<EntityManager> manager = OpenNotebook(file);
    ASSERT_NE(manager, nullptr);
    Poco::Data::Session& session = SessionOf(*manager);
    EXPECT_EQ(QueryInteger(session, repairDone), 1);  // a new notebook needs no repair
    Testing::InsertSectionRows(session, kSection);
    const auto resource = [&](const char* extension) {
      const std::string bytes = "bytes";
      Resource* created = CreateResource(
          StringImpl("r"), StringImpl(extension), StringImpl(""),
          PocoLargeObject(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
      manager->GetResourceRepository()->Add(created);
      return created;
    };
    Resource* picture = resource("png");
    pictureId = UuidToStdString(picture->GetId());
    Note* note = manager->GetOutline(PocoUuid(kSection))->AddTopLevelNote();
    note->SetTitle(StringImpl("Harbour"));
    noteId = UuidToStdString(note->GetId());
    Ids scans;
    scans.Add(const_cast<Uuid*>(&resource("pdf")->GetId()));
    note->GetAttributeValueMap().SetSystemValue(
        *DestroyingPtr<Value>(CreateResourceCollectionValue(scans)), SystemAttribute::Attachments);
    // The picture is named by its id in the markup. After the list of pictures has been removed
    // below, this is the place the repair can get the id back from.
    manager->GetNoteService()->SetAttributeText(
        note, StringImpl("<p>Lighthouse<br>keepers <img src=\"" + pictureId + ".png\"></p>"),
        content);
    CommitOrFail(*manager);
    // Set on this manager only. The later ones have no extractor, so an attachment text found
    // there can only be the one stored now.
    manager->GetIndexService()->SetAttachmentTextExtractor(ScanExtractor);
    const IndexOptions everything;
    manager->GetIndexService()->IndexNote(note, &everything);
    EXPECT_EQ(search(*manager, "lighthouse"), std::vector<std::string>{"Harbour"});

    // Leaves the attachments column alone, since its text could not be made again during an
    // opening.
    Execute(session, "UPDATE search_note_data SET text = '', has = ''");
    note->GetAttributeValueMap().RemoveSystemValue(SystemAttribute::NoteContentResources);
    CommitOrFail(*manager);
    Execute(session,
            FormatSql("DELETE FROM config WHERE key = '%s'", SqlKey{kHtmlMarkupRepairKey}));
    // Confirms that the damage took effect, so that a hit after the next opening is the work of
    // that opening.
    EXPECT_TRUE(search(*manager, "lighthouse").empty());
  }
  {
    DestroyingPtr<EntityManager> manager = OpenNotebook(file);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(search(*manager, "lighthouse"), std::vector<std::string>{"Harbour"});
    // The word comes from the text that the extractor gave for the pdf, so it shows that the
    // repair wrote the note's text without emptying the attachment column.
    EXPECT_EQ(search(*manager, "scanned"), std::vector<std::string>{"Harbour"});
    Note* note = manager->GetNoteRepository()->Find(PocoUuid(noteId));
    ASSERT_NE(note, nullptr);
    const auto* pictures = dynamic_cast<const ResourceCollectionValue*>(
        note->GetAttributeValueMap().GetSystemValue(SystemAttribute::NoteContentResources));
    ASSERT_NE(pictures, nullptr);
    DestroyingPtr<Enumerator<Uuid*>> ids(pictures->GetValue().GetEnumerator());
    ASSERT_TRUE(ids->MoveNext());
    EXPECT_EQ(UuidToStdString(*ids->GetCurrent()), pictureId);
    // Exactly one picture: the list was made again from the markup without repeats.
    EXPECT_FALSE(ids->MoveNext());
    Poco::Data::Session& session = SessionOf(*manager);
    EXPECT_EQ(QueryInteger(session, repairDone), 1);
    // Empties the text a second time, but now with the repair recorded as done. The third opening
    // must therefore find nothing, which shows that it did not go over the notes again.
    Execute(session, "UPDATE search_note_data SET text = ''");
  }
  DestroyingPtr<EntityManager> manager = OpenNotebook(file);
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(search(*manager, "lighthouse").empty());
}

// Another program may write a notebook of the current version from its schema without the
// full-text tables. The index is derived from the notes, so such a file opens with its tables
// made again and every note found; with the one-time repair still due as well as done.
TEST(SearchRepairTest, ANotebookWrittenWithoutTheIndexTablesOpensAndFindsItsNotes) {
  for (const bool repairDue : {false, true}) {
    SCOPED_TRACE(repairDue ? "repair due" : "repair done");
    // A new folder for each round, so the second does not meet the file of the first.
    Testing::TemporaryFolder folder;
    const std::string file = folder.File("no-index.knb");
    {
      DestroyingPtr<EntityManager> manager = OpenNotebook(file);
      ASSERT_NE(manager, nullptr);
      Poco::Data::Session& session = SessionOf(*manager);
      Testing::InsertSectionRows(session, kSection);
      Note* note = manager->GetOutline(PocoUuid(kSection))->AddTopLevelNote();
      note->SetTitle(StringImpl("Harbour"));
      manager->GetNoteService()->SetAttributeText(
          note, StringImpl("<p>Lighthouse keepers</p>"),
          SystemAttributeIdAt(SystemAttribute::NoteContent));
      CommitOrFail(*manager);
      // The full-text table goes before the table that its content comes from.
      Execute(session, "DROP TABLE search_note_vtable");
      Execute(session, "DROP TABLE search_note_data");
      if (repairDue)
        Execute(session,
                FormatSql("DELETE FROM config WHERE key = '%s'", SqlKey{kHtmlMarkupRepairKey}));
    }
    DestroyingPtr<EntityManager> manager = OpenNotebook(file);
    ASSERT_NE(manager, nullptr);
    // One word from the content and one from the title, so both have to be in the new index.
    for (const char* query : {"lighthouse", "harbour"}) {
      DestroyingPtr<Enumerator<const SearchItem*>> items(
          manager->GetNoteRepository()->SearchItems(StringImpl(query), PocoUuid(kSection)));
      ASSERT_TRUE(items->MoveNext()) << query;
      EXPECT_STREQ(items->GetCurrent()->GetTitle().c_str(), "Harbour");
      EXPECT_FALSE(items->MoveNext());
    }
  }
}

// The limit counts words, and going beyond it is an error that reaches the caller, unlike a query
// that merely has nothing to look for.
TEST_F(SearchStorageTest, ASearchBeyondItsWordLimitSaysSo) {
  Note* note = Add(kSection, "Alpha");
  CommitOrFail(*manager);
  Index(note);
  // "alpha" and the words w1 up to kMaxSearchWords - 1 make exactly the allowed number. The ORs
  // between them are operators and are not counted, or this query would already be refused.
  std::string atLimit = "alpha";
  for (size_t i = 1; i < kMaxSearchWords; ++i) atLimit += " OR w" + std::to_string(i);
  EXPECT_EQ(Search(atLimit, kSection), std::vector<std::string>{"Alpha"});
  EXPECT_TRUE(IsValidSearchQuery(StringImpl(atLimit)));

  std::string page;
  for (int i = 0; i < 100000; ++i) page += "word ";
  // One word too many, then 100000 words in a single phrase, then the same words on their own. The
  // phrase is a single term and the loose words make a tree with a level for each, so the limit
  // has to hold for both shapes.
  for (const std::string& text : {atLimit + " w", "\"" + page + "\"", page}) {
    EXPECT_ANY_THROW(Search(text, kSection));
    // The check answers false for the same texts and lets no exception out, so a caller can ask
    // before it searches.
    EXPECT_FALSE(IsValidSearchQuery(StringImpl(text)));
  }
}

// A notebook that the previous file format wrote, plain or encrypted: its first opening builds
// the index again with the word tokenizer. Every search answers as before, in the same order,
// with the same titles and excerpts, and one CJK letter now finds the notes that hold it.
class SearchUpgradeTest : public testing::TestWithParam<const char*> {
 protected:
  // A member, so it stays in force for the whole test and covers both the making of the file and
  // the second opening.
  Testing::CheapKeyDerivation cheapKeys_;
};

TEST_P(SearchUpgradeTest, APreviousFormatsNotebookAnswersAsBeforeAndFindsOneCjkLetter) {
  Testing::TemporaryFolder folder;
  const std::string file = folder.File("previous.knb");
  const std::string password = GetParam();
  const auto search = [](EntityManager& manager, const std::string& query) {
    DestroyingPtr<Enumerator<const SearchItem*>> items(
        manager.GetNoteRepository()->SearchItems(StringImpl(query), NullUuid()));
    std::vector<std::string> hits;
    while (items->MoveNext()) {
      hits.push_back(std::string(items->GetCurrent()->GetTitle().c_str()) + "|" +
                     items->GetCurrent()->GetExcerpt().c_str());
    }
    return hits;
  };
  const std::vector<std::string> queries = {
      "lighthouse",  "keep*", "\"tide tables\"", "harbour OR tide", "harbour -tide",
      "title:coast", "cafe",  "na\xC3\xAFve",    "snake_case"};
  // 東 and 東京: the previous index held only the whole run.
  const std::vector<std::string> cjk = {"\xE6\x9D\xB1", "\xE6\x9D\xB1\xE4\xBA\xAC"};
  // The answers of the old format by query, each a list in the order of the hits, to hold against
  // the answers after the upgrade.
  std::map<std::string, std::vector<std::string>> before;
  {
    DestroyingPtr<EntityManager> manager = OpenNotebook(file, password);
    ASSERT_NE(manager, nullptr);
    Testing::InsertSectionRows(SessionOf(*manager), kSection);
    Outline& outline = *manager->GetOutline(PocoUuid(kSection));
    const Uuid& content = GetSystemAttributeId(SystemAttribute::NoteContent);
    // In the third note the two letters asked for later are part of a longer run without spaces,
    // which the previous index held as one word.
    const std::pair<const char*, const char*> notes[] = {
        {"Coast", "<p>Lighthouse keepers sleep; tide tables and harbour charts.</p>"},
        {"Kitchen", "<p>A na\xC3\xAFve caf\xC3\xA9 keeps snake_case menus by the tide.</p>"},
        {"Trip",
         "<p>\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x82\xBF\xE3\x83\xAF\xE3\x83\xBC and the "
         "harbour</p>"},
    };
    for (const auto& [title, markup] : notes) {
      Note* note = outline.AddTopLevelNote();
      note->SetTitle(StringImpl(title));
      manager->GetNoteService()->SetAttributeText(note, StringImpl(markup), content);
    }
    CommitOrFail(*manager);
    manager->GetIndexService()->RebuildIndex();
    // The file is made with the present format and then taken back. The version number is set as
    // well, because the next opening goes by it to decide whether there is something to upgrade.
    Testing::RevertSchemaToVersion(SessionOf(*manager), 4306);
    Execute(SessionOf(*manager), "PRAGMA user_version = 4306");
    // Recorded after the step back, so these are the answers of the old tokenizer and not those of
    // the rebuild above.
    for (const std::string& query : queries) before[query] = search(*manager, query);
    for (const std::string& query : cjk) EXPECT_TRUE(search(*manager, query).empty()) << query;
  }
  DestroyingPtr<EntityManager> manager = OpenNotebook(file, password);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(QueryInteger(SessionOf(*manager), "PRAGMA user_version"), 4308);
  for (const std::string& query : queries) {
    // Each query must have had a hit before, otherwise two empty lists would count as agreement.
    EXPECT_FALSE(before[query].empty()) << query;
    // Compares whole lists, so titles, excerpts and the order of the hits all have to be
    // unchanged.
    EXPECT_EQ(search(*manager, query), before[query]) << query;
  }
  for (const std::string& query : cjk) {
    const std::vector<std::string> found = search(*manager, query);
    ASSERT_EQ(found.size(), 1u) << query;
    // Looks at the title only, the part before the bar; what the excerpt shows for a single letter
    // is left open.
    EXPECT_EQ(found[0].substr(0, found[0].find('|')), "Trip") << query;
  }
}

// The password has a quote in it, which would end an SQL text early wherever it was written into
// one without being escaped.
INSTANTIATE_TEST_SUITE_P(PlainAndEncrypted, SearchUpgradeTest, testing::Values("", "se'cret"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           // Tests the first character, which is the closing zero for an empty
                           // text. The name has to be made up like this because googletest allows
                           // only letters, digits and underscores in it, and the password itself
                           // contains a quote.
                           return *info.param ? "Encrypted" : "Plain";
                         });

}  // namespace
}  // namespace KestrinCore
