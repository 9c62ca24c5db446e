/*
 * Drives the note passes against an in-memory note service, so a test can compare the stored text
 * byte by byte. ParagraphMarker stands for a pass that either changes paragraphs or just looks,
 * and the fixture owns the notes that the passes and the service refer to by pointer. The tests
 * cover what stays untouched, how a rewritten note is printed, and which notes are never stored.
 */
#include "markup/note_nodus_visitor.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/note.h"
#include "api/note_service.h"
#include "api/object_deleter.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/string_impl.h"
#include "base/test_support_services.h"
#include "base/vector_list.h"
#include "markup/nodus_elements.h"

namespace KestrinCore {
namespace {

// Holds each note's markup and records what is written back; every other operation is inert.
class MarkupNoteService : public Testing::InertNoteService {
 public:
  // Gives a new String that the caller has to release. An unknown note yields an empty text and
  // not null, so it counts as empty and not as unread.
  String* GetAttributeText(const Note* note, const Uuid&) override {
    ++reads;
    auto it = texts.find(note);
    return new StringImpl(it == texts.end() ? std::string() : it->second);
  }
  // The note is appended on every call, so written shows the order of the stores and would reveal
  // a second one.
  void SetAttributeText(Note* note, const String& text, const Uuid&) override {
    texts[note] = AsStdString(text);
    written.push_back(note);
  }

  std::map<const Note*, std::string> texts;
  std::vector<const Note*> written;
  int reads = 0;
};

// Adds a class to every paragraph, or changes nothing.
class ParagraphMarker : public BaseNodusVisitor {
 public:
  explicit ParagraphMarker(bool change) : change_(change) {}
  bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute*) override {
    ++entered;
    if (change_ && IsParagraphElement(element)) {
      // The visitor interface hands out const elements. The cast is legal because the document
      // being walked is itself not const.
      const_cast<tinyxml2::XMLElement&>(element).SetAttribute("class", "seen");
      modified_ = true;
    }
    return true;
  }
  void Reset() override {
    ++resets;
    // The flag must fall here, or one changed note would have the notes after it written back too.
    modified_ = false;
  }
  bool IsModified() const override { return modified_; }
  int entered = 0;
  int resets = 0;

 private:
  bool change_;
  bool modified_ = false;
};

class NoteNodusVisitorTest : public ::testing::Test {
 protected:
  Note* AddNote(const std::string& markup) {
    // The fixture keeps ownership and hands out the raw pointer, which stays valid when the vector
    // grows because the notes themselves do not move.
    notes.emplace_back(CreateNoteForTest(StringImpl("")));
    service.texts[notes.back().get()] = markup;
    return notes.back().get();
  }

  MarkupNoteService service;
  PocoUuid contentId;
  std::vector<DestroyingPtr<Note>> notes;
};

TEST_F(NoteNodusVisitorTest, AnUnchangedNoteKeepsEveryByte) {
  // Printing would change this text, for instance the single quotes around x and the blank in the
  // closed br, so equality below shows that the document was never printed back.
  const std::string markup =
      "<?xml version=\"1.0\"?>\n<html>\n  <body style='x'>\n    <p>a&nbsp;b &amp; c</p>"
      "<table><tr><td></td></tr></table><br />\n  </body>\n</html>\n";
  Note* note = AddNote(markup);
  ParagraphMarker reader(false);
  SingleNoteNodusVisitor pass(&service, &contentId, note);
  EXPECT_EQ(pass.Visit(reader), 0);
  // Guards against a pass that leaves the note alone because it never walked it.
  EXPECT_GT(reader.entered, 0);
  EXPECT_TRUE(service.written.empty());
  EXPECT_EQ(service.texts[note], markup);
  // The note is given once.
  EXPECT_EQ(pass.Visit(reader), 0);
  // The second Visit gets null at once and asks the service for nothing, so the one read is from
  // the first.
  EXPECT_EQ(service.reads, 1);
}

TEST_F(NoteNodusVisitorTest, ARewrittenNoteKeepsEntitiesEndTagsAndVoidElements) {
  Note* note = AddNote(
      "<html><body><p>a&nbsp;b&#160;&lt;c&gt;</p><table><tr><td></td><td>x</td></tr></table>"
      "<p></p><br/><img src=\"a.png\"></img><hr/><div/></body></html>");
  ParagraphMarker marker(true);
  SingleNoteNodusVisitor pass(&service, &contentId, note);
  // References stay as they were typed, an img with an end tag becomes a closed one, and an empty
  // div is written with an end tag. Both p elements are marked, the empty one included.
  EXPECT_EQ(pass.Visit(marker), 1);
  EXPECT_EQ(service.texts[note],
            "<html><body><p class=\"seen\">a&nbsp;b&#160;&lt;c&gt;</p><table><tr><td></td>"
            "<td>x</td></tr></table><p class=\"seen\"></p><br/><img src=\"a.png\"/><hr/>"
            "<div></div></body></html>");
}

// A note the editor saved as HTML is stored back in the library's form.
TEST_F(NoteNodusVisitorTest, ARewrittenHtmlNoteIsStoredXmlClosed) {
  Note* note = AddNote("<p>a<br>b <img src=\"a.png\" alt=\"pic\"></p><hr><p><input checked>x</p>");
  ParagraphMarker marker(true);
  SingleNoteNodusVisitor pass(&service, &contentId, note);
  // One write shows that closing br, img, hr and input counts as reading the note as written; a
  // repaired reading would have been left unstored.
  EXPECT_EQ(pass.Visit(marker), 1);
  EXPECT_EQ(service.texts[note],
            "<p class=\"seen\">a<br/>b <img src=\"a.png\" alt=\"pic\"/></p><hr/>"
            "<p class=\"seen\"><input checked=\"\"/>x</p>");
}

TEST_F(NoteNodusVisitorTest, ARewrittenNoteKeepsTheBlanksBetweenTags) {
  Note* note = AddNote(
      "<html>\n  <body>\n    <p><b>bold</b> <i>italic</i>\t<br/>\r\n</p>\n  </body>\n</html>");
  ParagraphMarker marker(true);
  SingleNoteNodusVisitor pass(&service, &contentId, note);
  EXPECT_EQ(pass.Visit(marker), 1);
  // The tab and the carriage return with its line break come back as such, though they stood
  // between tags where the parser keeps no text.
  EXPECT_EQ(service.texts[note],
            "<html>\n  <body>\n    <p class=\"seen\"><b>bold</b> <i>italic</i>\t<br/>\r\n</p>\n"
            "  </body>\n</html>");
}

// Broken markup is visited as repaired, but what a pass changes in it is never stored: the
// repaired document is not the note.
TEST_F(NoteNodusVisitorTest, EnumeratedNotesNeverStoreRepairedMarkup) {
  // The list does not release its notes, since the fixture already owns them.
  VectorList<Note*, NoReleasePolicy> list;
  list.Add(AddNote("<p>one</p>"));
  list.Add(AddNote("<p>unclosed"));
  list.Add(AddNote(""));
  list.Add(AddNote("just text"));
  list.Add(AddNote("<p>two</p>"));
  ParagraphMarker marker(true);
  DestroyingPtr<Enumerator<Note*>> notes(list.GetEnumerator());
  NoteEnumeratorNodusVisitor pass(&service, &contentId, notes.get());
  EXPECT_EQ(pass.Visit(marker), 2);
  // Of five notes the empty one is passed over before the visitors run, which leaves four. Two of
  // those were repaired, so two writes remain.
  EXPECT_EQ(marker.resets, 4);
  // Empty and repaired notes are not unread: the count is for markup that could not be loaded or
  // read.
  EXPECT_EQ(pass.GetUnreadCount(), 0);
  EXPECT_EQ(service.written, (std::vector<const Note*>{list.Get(0), list.Get(4)}));
  EXPECT_EQ(service.texts[list.Get(1)], "<p>unclosed");
  EXPECT_EQ(service.texts[list.Get(3)], "just text");
  EXPECT_EQ(service.texts[list.Get(4)], "<p class=\"seen\">two</p>");
}

}  // namespace
}  // namespace KestrinCore
