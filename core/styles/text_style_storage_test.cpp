// Text styles through the entity manager the factory opens: the built-in styles of a new
// notebook, their rows, lookups and unique names, base styles, the service's CSS and removal.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/character_formatting.h"
#include "api/entity_manager.h"
#include "api/fallible.h"
#include "api/formatting.h"
#include "api/keyboard_shortcut.h"
#include "api/note.h"
#include "api/note_service.h"
#include "api/object_deleter.h"
#include "api/outline.h"
#include "api/paragraph_formatting.h"
#include "api/text_style.h"
#include "api/text_style_repository.h"
#include "api/text_style_service.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "entity_manager/test_support_notebooks.h"
#include "schema/system_attributes.h"
#include "sql/format_sql.h"
#include "storage/test_support_entities.h"
#include "styles/text_style_repository_impl.h"

namespace KestrinCore {
namespace {

using Testing::QueryColumn;
using Testing::QueryInteger;
using Testing::QueryText;
using Testing::SessionOf;
using Testing::TakeText;

class TextStyleStorageTest : public ::testing::TestWithParam<const char*> {
 protected:
  // A fatal assertion here keeps the test body from running, so the tests use the manager, the
  // repository and the service without checking them again.
  void SetUp() override {
    // The folder is new for each test, so every test starts from a new notebook that holds just
    // the built-in styles.
    manager_ = Testing::OpenNotebook(folder_.File("styles.knb"), GetParam());
    ASSERT_NE(manager_, nullptr);
    styles_ = manager_->GetTextStyleRepository();
    service_ = manager_->GetTextStyleService();
    ASSERT_NE(styles_, nullptr);
    ASSERT_NE(service_, nullptr);
  }
  // EXPECT_NE reports a missing style but does not end the test, so the caller may still get null.
  TextStyle* Named(const char* name) {
    TextStyle* style = styles_->FindByName(StringImpl(name));
    EXPECT_NE(style, nullptr) << name;
    return style;
  }
  // The style stays pending: it has no row until a commit, or until a repository query flushes.
  // Tests that need it unstored must make no such query in between.
  TextStyle* AddUserStyle(const char* name, const char* tag, const Uuid& base,
                          const char* definition) {
    TextStyle* style = CreateTextStyle(StringImpl(name), StringImpl(tag), base);
    style->SetDefinition(StringImpl(definition));
    styles_->Add(style);
    return style;
  }
  void Commit() { Testing::CommitOrFail(*manager_); }

  // Members are destroyed in reverse order, so declaring the folder before the manager lets the
  // manager go first, while the notebook's folder still exists.
  Testing::TemporaryFolder folder_;
  DestroyingPtr<EntityManager> manager_;
  // This pointer and service_ are borrowed from manager_ and are not destroyed here.
  TextStyleRepository* styles_ = nullptr;
  TextStyleService* service_ = nullptr;
};

TEST_P(TextStyleStorageTest, NewNotebooksHoldTheBuiltInStylesOnTheirBases) {
  Poco::Data::Session& session = SessionOf(*manager_);
  EXPECT_EQ(QueryInteger(session, "SELECT count(*) FROM text_style WHERE origin = 0"), 13);
  // The left join keeps styles without a base. Without coalesce their whole line would be NULL, as
  // joining text with NULL gives NULL in SQL.
  std::vector<std::string> bases =
      QueryColumn(session,
                  "SELECT s.name || ' < ' || coalesce(b.name, '-') FROM text_style s LEFT "
                  "JOIN text_style b ON b.id = s.base_style_id");
  // The query sets no order, so both sides are compared sorted.
  std::sort(bases.begin(), bases.end());
  EXPECT_EQ(bases, (std::vector<std::string>{"Code < -", "Emphasis < -", "Heading 1 < Normal",
                                             "Heading 2 < Normal", "Heading 3 < Normal",
                                             "Heading 4 < Normal", "Heading 5 < Normal",
                                             "Heading 6 < Normal", "Link - Internal < Link",
                                             "Link < -", "Normal < -", "Quote < -", "Strong < -"}));
  // Only the shortcut styles store options.
  EXPECT_EQ(QueryInteger(session, "SELECT count(*) FROM text_style WHERE options IS NULL"), 6);
  // The lower-case spelling finds the style stored as "Heading 1", since the lookup by name
  // ignores case.
  TextStyle* heading = Named("heading 1");
  EXPECT_TRUE(heading->GetOptions().GetModifiers().IsAlt());
  EXPECT_EQ(heading->GetOptions().GetKey(), 0x31);

  // Running the built-in step again adds nothing.
  CreateMissingDefaultTextStyles(*styles_);
  Commit();
  // Still 13, because each built-in row was found by its name.
  EXPECT_EQ(styles_->CountByOrigin(0), 13);
}

TEST_P(TextStyleStorageTest, LookupsAndUniqueNames) {
  // Compares pointers: both lookups must return the same live object, not two copies of one row.
  EXPECT_EQ(styles_->FindByName(StringImpl("normal")), Named("Normal"));
  // Identifiers, unlike names, are matched with their case: "Normal" finds nothing, "normal" finds
  // the style.
  EXPECT_EQ(styles_->FindByIdentifier(StringImpl("Normal")), nullptr);
  EXPECT_EQ(styles_->FindByIdentifier(StringImpl("normal")), Named("Normal"));
  // The apostrophe checks that a quote in a name gets through the SQL of both the write and the
  // lookup. The style is not committed, so the lookup finds it only thanks to the flush.
  TextStyle* quoted = AddUserStyle("O'Brien", "span", NullUuid(), "color: red;");
  EXPECT_EQ(styles_->FindByName(StringImpl("o'brien")), quoted);
  // "O'BRIEN" counts as taken by "O'Brien", yet the result keeps the spelling that was asked for.
  // Numbering starts at 2, as the existing style counts as the first.
  EXPECT_EQ(TakeText(styles_->CreateUniqueName(StringImpl("O'BRIEN"))), "O'BRIEN 2");
  EXPECT_EQ(TakeText(styles_->CreateUniqueName(StringImpl("Fresh"))), "Fresh");
  EXPECT_EQ(TakeText(styles_->CreateUniqueIdentifier(StringImpl("heading-1"))), "heading-1-2");
  // A name without letters or digits gets the identifier "style"; the next check shows this by
  // finding "style" taken.
  AddUserStyle("?", "span", NullUuid(), "");
  EXPECT_EQ(TakeText(styles_->CreateUniqueIdentifier(StringImpl("style"))), "style-2");

  DestroyingPtr<DestroyableList<TextStyle*>> all(styles_->GetAll());
  std::vector<std::string> names;
  for (int32_t i = 0; i < all->GetCount(); ++i) names.emplace_back(all->Get(i)->GetName().c_str());
  // Compares lower-case forms, so the list must be in order regardless of case; equal neighbours
  // would pass too.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const auto& a, const auto& b) {
    return TakeText(StringImpl(a).ToLower()) < TakeText(StringImpl(b).ToLower());
  }));
  // The 13 built-in styles plus the two added above, which GetAll sees before any commit.
  EXPECT_EQ(names.size(), 15u);
}

TEST_P(TextStyleStorageTest, EventsAndStoredRows) {
  // Events reach their listeners at the commit.
  Testing::DomainEventCounter events(
      *manager_, {DomainEventKind::TextStyleAdded, DomainEventKind::TextStyleChanged});
  TextStyle* style = AddUserStyle("Mine", "span", NullUuid(), "color: red;");
  // The style is still new at this point, so the edit becomes part of the addition: the commit
  // reports one added event and no changed event.
  style->SetDefinition(StringImpl("color: blue;"));
  Commit();
  EXPECT_EQ(events.Count(DomainEventKind::TextStyleAdded), 1);
  EXPECT_EQ(events.Count(DomainEventKind::TextStyleChanged), 0);
  // Setting the value it already has is no change, so the next commit raises no event.
  style->SetDefinition(StringImpl("color: blue;"));
  Commit();
  EXPECT_EQ(events.Count(DomainEventKind::TextStyleChanged), 0);
  style->SetName(StringImpl("Yours"));
  Commit();
  EXPECT_EQ(events.Count(DomainEventKind::TextStyleChanged), 1);
  // The identifier stays "mine" after the renaming, so class names in notes keep matching the
  // style. The two coalesce calls keep a NULL column from turning the whole line into NULL.
  EXPECT_EQ(QueryText(SessionOf(*manager_),
                      "SELECT name || '|' || identifier || '|' || definition || '|' || "
                      "coalesce(base_style_id, 'NULL') || '|' || coalesce(options, 'NULL') FROM "
                      "text_style WHERE origin = 1"),
            "Yours|mine|color: blue;|NULL|NULL");
}

TEST_P(TextStyleStorageTest, BaseStylesStayFreeOfCycles) {
  TextStyle* normal = Named("Normal");
  TextStyle* heading1 = Named("Heading 1");
  TextStyle* heading2 = Named("Heading 2");
  Testing::DomainEventCounter events(*manager_, {DomainEventKind::TextStyleChanged});
  EXPECT_EQ(service_->SetBaseStyle(heading1, heading1->GetId()), ErrorCode::InvalidArgument);
  EXPECT_EQ(service_->SetBaseStyle(nullptr, normal->GetId()), ErrorCode::InvalidArgument);
  // Heading 1 is already based on Normal, so this would close a ring.
  EXPECT_EQ(service_->SetBaseStyle(normal, heading1->GetId()), ErrorCode::BaseStyleCycle);
  // Normal is already the base of Heading 1: the call succeeds and changes nothing. With the three
  // refusals before it, the commit must therefore raise no event.
  EXPECT_EQ(service_->SetBaseStyle(heading1, normal->GetId()), ErrorCode::Success);
  Commit();
  EXPECT_EQ(events.Count(DomainEventKind::TextStyleChanged), 0);
  EXPECT_EQ(service_->SetBaseStyle(heading2, heading1->GetId()), ErrorCode::Success);
  // A null id removes the base. Heading 2 stays based on Heading 1, which now has no base of its
  // own.
  EXPECT_EQ(service_->SetBaseStyle(heading1, NullUuid()), ErrorCode::Success);
  EXPECT_TRUE(heading1->GetBaseStyleId().IsNull());
  Commit();
  // One event each for Heading 1 and Heading 2.
  EXPECT_EQ(events.Count(DomainEventKind::TextStyleChanged), 2);
}

TEST_P(TextStyleStorageTest, FormattingThroughTheCascade) {
  TextStyle* heading1 = Named("Heading 1");
  DestroyingPtr<CharacterFormatting> own(service_->CharacterFormattingFrom(*heading1));
  // Size and weight are in Heading 1's own definition, so they need no cascade.
  EXPECT_EQ(own->GetFontSize().GetValue(), 18);
  EXPECT_TRUE(own->GetBold().GetValue());
  EXPECT_FALSE(own->HasItalic());
  DestroyingPtr<ParagraphFormatting> paragraph(
      service_->CascadedParagraphFormattingFrom(*heading1));
  // Heading 1 sets no line height; 1.3 comes from its base Normal. No style in this chain sets an
  // alignment, so that stays null.
  EXPECT_FLOAT_EQ(paragraph->GetLineHeight().GetValue(), 1.3f);
  EXPECT_TRUE(paragraph->GetAlignment().IsNull());

  // The size in em has no fixed value in points, which matters for the font size check after the
  // commit.
  TextStyle* red = AddUserStyle("Red", "span", heading1->GetId(), "color: #f00; font-size: 2em;");
  // Not stored yet: the cascade over the stored rows has nothing to read.
  DestroyingPtr<CharacterFormatting> unstored(service_->CascadedCharacterFormattingFrom(*red));
  EXPECT_FALSE(unstored->HasAnyFormatting());
  Commit();
  DestroyingPtr<CharacterFormatting> cascaded(service_->CascadedCharacterFormattingFrom(*red));
  // Red sets no weight, so bold comes from Heading 1.
  EXPECT_TRUE(cascaded->GetBold().GetValue());
  // The nearest value wins even when it cannot be read as a size: 2em hides the 18pt of Heading 1,
  // and the result has no font size at all.
  EXPECT_FALSE(cascaded->HasFontSize());

  // Heading 1 already has 18pt, so only the color is new. The text then lists color first,
  // although it was merged last.
  service_->MergeDefinition(heading1, StringImpl("font-size: 18pt; color: red;"));
  EXPECT_STREQ(heading1->GetDefinition().c_str(),
               "color: red; font-size: 18pt; font-weight: bold;");
  DestroyingPtr<CharacterFormatting> plain(CreateCharacterFormatting());
  TextStyle* heading5 = Named("Heading 5");
  // A formatting with nothing set removes the character properties; bold was the only one Heading
  // 5 had.
  service_->ApplyCharacterFormatting(*plain, heading5);
  EXPECT_STREQ(heading5->GetDefinition().c_str(), "");

  heading5->SetName(StringImpl("Mine"));
  // Works despite the new name, as the reset goes by the identifier. It restores both the name and
  // the definition emptied above.
  service_->ResetToOriginal(heading5);
  EXPECT_STREQ(heading5->GetName().c_str(), "Heading 5");
  EXPECT_STREQ(heading5->GetDefinition().c_str(), "font-weight: bold;");
  // Red is a user style, so the reset returns without doing anything.
  service_->ResetToOriginal(red);
  EXPECT_STREQ(red->GetName().c_str(), "Red");
}

// Stored definitions may hold anything; reading one must neither crash nor invent a length.
TEST_P(TextStyleStorageTest, HugeNumbersInADefinitionReadAsUnset) {
  // As a whole number, 100000 digits lie far beyond the range of a double, which ends near
  // 1.8e308.
  const std::string digits(100000, '7');
  // These definitions fail in different ways: the text-indent is only about 1.78 but has 100000
  // decimals, while the others are too large. The c_str() of the temporary string stays valid
  // until the call returns.
  TextStyle* huge =
      AddUserStyle("Huge", "p", NullUuid(),
                   ("margin: " + digits + "pt 1pt 2pt 3pt; line-height: " + digits +
                    ".5; text-indent: 1." + digits + "pt; font-size: " + digits + "px;")
                       .c_str());
  TextStyle* fine = AddUserStyle("Fine", "p", NullUuid(), "margin: 4pt 0 2.5pt 8px;");
  Commit();
  DestroyingPtr<ParagraphFormatting> paragraph(service_->ParagraphFormattingFrom(*huge));
  EXPECT_TRUE(paragraph->GetSpaceBefore().IsNull());
  // The left value, 3pt, is readable by itself; the unreadable top value makes the whole margin
  // count as unset.
  EXPECT_TRUE(paragraph->GetLeftIndent().IsNull());
  EXPECT_TRUE(paragraph->GetLineHeight().IsNull());
  EXPECT_TRUE(paragraph->GetFirstLineIndent().IsNull());
  DestroyingPtr<CharacterFormatting> character(service_->CharacterFormattingFrom(*huge));
  EXPECT_FALSE(character->HasFontSize());
  DestroyingPtr<ParagraphFormatting> read(service_->ParagraphFormattingFrom(*fine));
  // The four margin values go top, right, bottom, left, and become space before, right indent,
  // space after and left indent. The bare 0 needs no unit.
  EXPECT_EQ(read->GetSpaceBefore().GetValue(), 4);
  EXPECT_EQ(read->GetRightIndent().GetValue(), 0);
  // The 2.5pt of the definition reads as the whole number 2.
  EXPECT_EQ(read->GetSpaceAfter().GetValue(), 2);
  // A CSS pixel is three quarters of a point, so 8px gives 6.
  EXPECT_EQ(read->GetLeftIndent().GetValue(), 6);
}

TEST_P(TextStyleStorageTest, StyleSheetOfTheBuiltInStyles) {
  AddUserStyle("Marker", "span", NullUuid(), "background-color: #ff0;");
  Commit();
  // "kx" is the scope class: it shows up in the rules for plain tags, such as ".kx em", but not in
  // those for headings or for the user style.
  DestroyingPtr<Fallible<String>> sheet(service_->CreateStyleDefintionsString(StringImpl("kx")));
  ASSERT_TRUE(sheet->IsValid());
  const DestroyingPtr<String> value(sheet->GetValue());
  // Rules come in the order of the random ids, so they are compared as a set.
  std::vector<std::string> rules;
  const std::string text = value->c_str();
  // Cuts the sheet after each "}" that ends a line. The length end + 1 - start keeps the brace,
  // and end + 2 skips the line break: in "a{}\nb{}\n" the first rule is "a{}" and the next search
  // starts at "b". Text after the last such brace would go unnoticed.
  for (size_t start = 0, end; (end = text.find("}\n", start)) != std::string::npos;
       start = end + 2) {
    rules.push_back(text.substr(start, end + 1 - start));
  }
  std::sort(rules.begin(), rules.end());
  // Seventeen rules: one for each of the 13 built-in styles and Marker, plus the body rule and the
  // two resets for headings and paragraphs. The bodies are cascaded: Heading 5 itself sets only
  // bold and gets its line height from Normal.
  EXPECT_EQ(rules, (std::vector<std::string>{
                       ".heading-1, h1 {\nfont-size: 18pt; font-weight: bold; line-height: 1.3;\n}",
                       ".heading-2, h2 {\nfont-size: 16pt; font-weight: bold; line-height: 1.3;\n}",
                       ".heading-3, h3 {\nfont-size: 14pt; font-weight: bold; line-height: 1.3;\n}",
                       ".heading-4, h4 {\nfont-size: 12pt; font-weight: bold; line-height: 1.3;\n}",
                       ".heading-5, h5 {\nfont-weight: bold; line-height: 1.3;\n}",
                       ".heading-6, h6 {\nfont-style: italic; line-height: 1.3;\n}",
                       ".kx a {\ncolor: #00f; text-decoration: underline;\n}",
                       ".kx a[href^=\"kestrinapp:\"] {\ncolor: #008000; text-decoration: "
                       "underline;\n}",
                       ".kx code {\nfont-family: 'Courier New';\n}",
                       ".kx em {\nfont-style: italic;\n}",
                       ".kx q {\nfont-style: italic;\n}",
                       ".kx strong {\nfont-weight: bold;\n}",
                       ".marker {\nbackground-color: #ff0;\n}",
                       "body.kx, .kx td, .kx th {\nline-height: 1.3;\n}",
                       "h1,h2,h3,h4,h5,h6 {font-weight: normal; margin-block-start: 0; "
                       "margin-block-end: 0;}",
                       "p {text-indent: 0; padding: 0; margin: 0;}",
                       "p, div, .normal {\nline-height: 1.3;\n}",
                   }));
  DestroyingPtr<DestroyableCollection<String*>> identifiers(service_->CreateStyleIdentifiersList());
  // The 13 built-in identifiers and that of Marker.
  EXPECT_EQ(identifiers->GetCount(), 14);
}

TEST_P(TextStyleStorageTest, RemovalRefusesBuiltInsAndBases) {
  TextStyle* base = AddUserStyle("Base", "span", NullUuid(), "color: red;");
  TextStyle* derived = AddUserStyle("Derived", "span", base->GetId(), "");
  EXPECT_EQ(service_->RemoveTextStyle(Named("Strong")), ErrorCode::InvalidArgument);
  // Derived is not committed yet; the count behind this refusal flushes first and so sees it.
  EXPECT_EQ(service_->RemoveTextStyle(base), ErrorCode::TextStyleIsBase);
  EXPECT_EQ(service_->RemoveTextStyle(nullptr), ErrorCode::InvalidArgument);
  Commit();
  // The refused removal left both styles and their link in place through the commit.
  EXPECT_EQ(styles_->CountByBaseStyle(base->GetId()), 1);
  EXPECT_NE(derived, nullptr);
}

TEST_P(TextStyleStorageTest, RemovalTakesTheClassOffEveryNote) {
  TextStyle* marked = AddUserStyle("Marked", "span", NullUuid(), "color: red;");
  Commit();
  // Kept as a string of its own, because the checks need it after the style has been removed.
  const std::string identifier = marked->GetIdentifier().c_str();
  const std::string sectionId = "5ec00000-0000-4000-8000-0000000000d1";
  // The section goes in as rows directly, and the notes below are then added through its outline.
  Testing::InsertSectionRows(SessionOf(*manager_), sectionId);
  NoteService* notes = manager_->GetNoteService();
  ASSERT_NE(notes, nullptr);
  const Uuid& content = GetSystemAttributeId(SystemAttribute::NoteContent);
  auto markup = [&](const Note* note) {
    DestroyingPtr<String> text(notes->GetAttributeText(note, content));
    return std::string(text->c_str());
  };
  std::vector<Note*> written;
  // Three cases: the class alone, the class beside another one, and no class. The third needs the
  // explicit std::string because all elements of a braced list in a range loop must have the same
  // type.
  for (const std::string& body :
       {"<p><span class=\"" + identifier + "\">one</span></p>",
        "<p class=\"keep " + identifier + "\">two</p>", std::string("<p>three</p>")}) {
    Note* note = manager_->GetOutline(PocoUuid(sectionId))->AddTopLevelNote();
    notes->SetAttributeText(note, StringImpl(body), content);
    written.push_back(note);
  }
  // The notes are written before the removal, so it meets them as stored notes.
  Commit();

  EXPECT_EQ(service_->RemoveTextStyle(marked), ErrorCode::Success);
  Commit();
  EXPECT_EQ(styles_->FindByName(StringImpl("Marked")), nullptr);
  // The identifier occurs nowhere in the note texts, so searching the whole markup is enough.
  EXPECT_EQ(markup(written[0]).find(identifier), std::string::npos) << markup(written[0]);
  // The search starts at ">", so the span and its text must survive, whatever is left of its
  // attributes.
  EXPECT_NE(markup(written[0]).find(">one</span>"), std::string::npos);
  EXPECT_EQ(markup(written[1]).find(identifier), std::string::npos) << markup(written[1]);
  // Only the removed style's class goes; the other class in the same attribute stays.
  EXPECT_NE(markup(written[1]).find("keep"), std::string::npos);
  // A note that never used the style must come back exactly as it was written.
  EXPECT_EQ(markup(written[2]), "<p>three</p>");
}

// Each value reaches OpenNotebook through GetParam, so every test above runs twice, each time on a
// notebook of its own.
INSTANTIATE_TEST_SUITE_P(PlainAndEncrypted, TextStyleStorageTest, ::testing::Values("", "s3cret"));

}  // namespace
}  // namespace KestrinCore
