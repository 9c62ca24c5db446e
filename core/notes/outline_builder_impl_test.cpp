/*
 * Checks which value steps the outline builder asks for, in which order and with which template,
 * by putting a recording note service into a notebook fixture. The outline and the notes come from
 * the fixture, so the last checks can also show that they outlive the builder. Each test reads the
 * recorded calls after adding its notes.
 */
#include "notes/outline_builder_impl.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/object_deleter.h"
#include "api/outline.h"
#include "notes/test_support_notes.h"

namespace KestrinCore {
namespace {

// Records what the builder asks of the note service, in order.
class RecordingNoteService : public Testing::StubNoteService {
 public:
  ErrorCode ApplyDefaultValues(Note* note) override {
    calls.push_back("defaults " + Title(note));
    // Both steps report failure, so the tests also show that the builder carries on: the template
    // is still asked for after failed defaults, and the note is still returned.
    return ErrorCode::InvalidArgument;
  }
  ErrorCode ApplyTemplate(Note* note, const Uuid& templateId) override {
    calls.push_back("template " + Title(note) + " " + UuidToStdString(templateId));
    return ErrorCode::NoUser;
  }
  static std::string Title(Note* note) { return note->GetTitle().c_str(); }

  std::vector<std::string> calls;
};

class OutlineBuilderTest : public ::testing::Test {
 protected:
  OutlineBuilderTest() { fixture.EntityManager().SetNoteService(&service); }
  // Fetched anew at each use; the comparison with the builder's outline holds only if the manager
  // hands out the same object again.
  Outline* SectionOutline() { return fixture.EntityManager().GetOutline(fixture.sectionId); }

  Testing::NotebookFixture fixture;
  RecordingNoteService service;
  const PocoUuid templateId{"0e000000-0000-4000-8000-0000000000aa"};
};

TEST_F(OutlineBuilderTest, EveryNewNoteGetsTheDefaultsAndOnlyAGivenTemplate) {
  // A null template id given as the default is no template.
  DestroyingPtr<OutlineBuilder> plain(
      CreateOutlineBuilderWithDefaultTemplate(SectionOutline(), NullUuid()));
  ASSERT_NE(plain, nullptr);
  Note* first = plain->AddTopLevelNote();
  plain->AddAfter(first);
  plain->AddLastChild(first, templateId);
  // Three notes give three defaults, and only the last, added with an explicit template, gives a
  // template call. New notes have no title, hence the space after "defaults" and the two after
  // "template".
  EXPECT_EQ(service.calls, (std::vector<std::string>{"defaults ", "defaults ", "defaults ",
                                                     "template  " + templateId.ToStdString()}));
  EXPECT_TRUE(plain->GetTemplateId().IsNull());
  EXPECT_EQ(plain->GetOutline(), SectionOutline());
}

TEST_F(OutlineBuilderTest, TheBuildersTemplateGoesWhereNoneIsGiven) {
  const std::string own = templateId.ToStdString();
  const PocoUuid other("0e000000-0000-4000-8000-0000000000bb");
  DestroyingPtr<OutlineBuilder> builder(
      CreateOutlineBuilderWithDefaultTemplate(SectionOutline(), templateId));
  Note* top = builder->AddTopLevelNote();
  fixture.Commit();
  builder->AddFirstChild(top);
  // The template given with the call replaces the builder's own for this one note.
  builder->AddBefore(top, other);
  // Each note records its defaults and then its template, so three notes fill places 0 to 5 and
  // the templates stand at 1, 3 and 5.
  const std::vector<std::string> templates{service.calls[1], service.calls[3], service.calls[5]};
  EXPECT_EQ(templates, (std::vector<std::string>{"template  " + own, "template  " + own,
                                                 "template  " + other.ToStdString()}));
  // Destroying the builder leaves the outline and its notes.
  builder.reset();
  fixture.Commit();
  EXPECT_NE(fixture.Mapper().Find(top->GetId()), nullptr);
  EXPECT_NE(SectionOutline()->GetRoot(), nullptr);
}

// A missing outline is answered with null by the creation function, not with an exception.
TEST(OutlineBuilderCreationTest, NeedsAnOutline) {
  EXPECT_EQ(CreateOutlineBuilder(nullptr), nullptr);
}

}  // namespace
}  // namespace KestrinCore
