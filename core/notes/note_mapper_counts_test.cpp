/*
 * Checks the two note lists that join notes with their attribute values: templates in title order,
 * and notes that refer to a resource. Each test inserts note rows, gives some of them value rows,
 * and compares the titles of the list the mapper returns. Titles takes ownership of that list, so
 * a mapper call can be passed to it directly.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/note.h"
#include "api/object_deleter.h"
#include "api/section.h"
#include "notes/test_support_notes.h"
#include "schema/system_attributes.h"
#include "sql/format_sql.h"

namespace KestrinCore {
namespace {

using Testing::Execute;
using Testing::NotebookFixture;
using Testing::NoteId;

class NoteListsTest : public ::testing::Test {
 protected:
  // The titles of the listed notes, "-" for an untitled one, in list order.
  static std::vector<std::string> Titles(VectorList<Note*, NoReleasePolicy>* list) {
    // Frees the list on return, which is why the titles are copied into strings of their own.
    DestroyingPtr<VectorList<Note*, NoReleasePolicy>> owned(list);
    std::vector<std::string> titles;
    for (int32_t i = 0; i < owned->GetCount(); ++i) {
      const std::string title = owned->Get(i)->GetTitle().c_str();
      titles.push_back(title.empty() ? "-" : title);
    }
    return titles;
  }
  void Title(int n, const std::string& title) {
    fixture.Mapper().InsertValueRow(UuidToStdString(GetSystemAttributeId(SystemAttribute::Title)),
                                    NoteId(n), title, {}, {}, {}, {});
  }

  NotebookFixture fixture;
};

TEST_F(NoteListsTest, TemplatesComeByTitleUntitledFirst) {
  // With no template notes the mapper must still return a list, an empty one, since Titles
  // dereferences it.
  EXPECT_TRUE(Titles(fixture.Mapper().GetTemplateNotes()).empty());
  const PocoUuid templates(GetTemplatesSectionId());
  Execute(fixture.Session(),
          FormatSql("INSERT INTO section (id, section_group_id, origin, position, title, created, "
                    "updated, color_code) VALUES ('%s', '00000000-0000-4000-8000-0000000000a0', "
                    "0, 1, 'Templates', 0, 0, 16)",
                    templates.ToStdString()));
  fixture.InsertNoteRow(NoteId(1), templates, "", 1);
  fixture.InsertNoteRow(NoteId(2), templates, "", 2);
  fixture.InsertNoteRow(NoteId(3), templates, "", 3);
  // This note lies outside the templates section. Its title, Aardvark, would sort ahead of Alpha,
  // so a missing section filter would show up in the result.
  fixture.InsertNoteRow(NoteId(4), fixture.sectionId, "", 1);
  Title(1, "beta");
  Title(3, "Alpha");
  Title(4, "Aardvark");
  // Note 2 has no title row, so its joined title is NULL and comes first.
  EXPECT_EQ(Titles(fixture.Mapper().GetTemplateNotes()),
            (std::vector<std::string>{"-", "Alpha", "beta"}));
}

TEST_F(NoteListsTest, NotesWithAResourceAreListedOncePerValueRow) {
  const PocoUuid picture("a0000000-0000-4000-8000-000000000001");
  const PocoUuid files("a0000000-0000-4000-8000-000000000002");
  fixture.DefineAttribute(picture, ValueType::Resource);
  fixture.DefineAttribute(files, ValueType::ResourceCollection);
  const std::string resource = "e0000000-0000-4000-8000-000000000001";
  Execute(fixture.Session(),
          "INSERT INTO resource (id, data_size, data_sha1, created, updated, name, extension, "
          "source_url) VALUES ('" +
              resource + "', 0, '', 0, 0, 'n', 'png', '')");
  // Note 3 gets no value row and must not be listed.
  for (int n = 1; n <= 3; ++n) fixture.InsertNoteRow(NoteId(n), fixture.sectionId, "", n);
  Title(1, "one");
  Title(2, "two");
  fixture.Mapper().InsertValueRow(picture.ToStdString(), NoteId(1), {}, {}, {}, resource, {});
  // The second value row of note 1 for the same resource, under another attribute, is what makes
  // "one" appear twice.
  fixture.Mapper().InsertValueRow(files.ToStdString(), NoteId(1), {}, {}, {}, resource, {});
  fixture.Mapper().InsertValueRow(files.ToStdString(), NoteId(2), {}, {}, {}, resource, {});
  std::vector<std::string> titles =
      Titles(fixture.Mapper().GetNotesWithResource(PocoUuid(resource)));
  // The query has no ORDER BY, so the titles are sorted before comparing.
  std::sort(titles.begin(), titles.end());
  EXPECT_EQ(titles, (std::vector<std::string>{"one", "one", "two"}));
  // A resource id that no value row holds gives an empty list.
  EXPECT_TRUE(Titles(fixture.Mapper().GetNotesWithResource(
                         PocoUuid("e0000000-0000-4000-8000-00000000000f")))
                  .empty());
}

}  // namespace
}  // namespace KestrinCore
