/*
 * Runs the note value functions against a notebook session, checking that what a setter reads from
 * a text comes back through the formatters, the variants and the facade. Each test gets its own
 * session with one top-level note, inside a transaction the fixture opens before the first change
 * and ends before the session goes. Tests add attributes of the type they need, or look up
 * built-in and computed ones, and hand them over as facades. Texts that cannot be read matter as
 * much as good ones, because depending on the attribute's type they keep, clear or ignore what is
 * stored.
 */
#include "sessions/note_value_texts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/digests.h"
#include "api/exceptions.h"
#include "api/outline.h"
#include "api/system_attributes.h"
#include "base/exceptions.h"
#include "base/fixed_captions.h"
#include "base/localization_hook.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "platform/res_string.h"
#include "sessions/core_lookups.h"
#include "sessions/date_time_text.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"

namespace Kestrin {
namespace {

using KestrinCore::AttributeType;

class NoteValueTextsTest : public SessionsTest {
 protected:
  // The loader is saved before the hook replaces it, so that TearDown can put it back. The
  // transaction has to be open before the note is added, since AddTopLevelNote expects the
  // caller's.
  void SetUp() override {
    SessionsTest::SetUp();
    previousLoader_ = GetLoadResStringFunc();
    InstallResStringHook();
    session_ = OpenSession(QStringLiteral("Values.knb"));
    ASSERT_TRUE(session_);
    manager_ = session_->GetEntityManager();
    transaction_ = std::make_unique<ScopedTransaction>(session_.get());
    section_ = FirstSection(*manager_);
    note_ = NoteFacade(AddTopLevelNote(*manager_, section_->GetId()), manager_);
  }
  // The transaction is ended while its session still lives, and nothing has committed it. When
  // SetUp stopped early it is null, which reset accepts.
  void TearDown() override {
    transaction_.reset();
    SetLoadResStringFunc(previousLoader_);
  }

  // Puts a new editable attribute into the notebook's repository, so the facades and the setters
  // work on one that the notebook knows. The pointer stays usable for the test, which does not
  // delete it.
  KestrinCore::Attribute* Add(AttributeType type, const QString& title) {
    KestrinCore::Attribute* attribute =
        CreateAttribute(type, KestrinCore::AttributeEditable::Editable, ToCoreString(title).get(),
                        ToCoreString(QString()).get());
    manager_->GetAttributeRepository()->Add(attribute);
    return attribute;
  }
  AttributeFacade SystemAttribute(int index) {
    return AttributeFacade(GetSystemAttribute(*manager_, index));
  }

  LoadResStringFunction previousLoader_ = nullptr;
  std::unique_ptr<CoreSessionImpl> session_;
  // Borrowed from the session, like the section below; neither is deleted here.
  KestrinCore::EntityManager* manager_ = nullptr;
  std::unique_ptr<ScopedTransaction> transaction_;
  KestrinCore::Section* section_ = nullptr;
  // Empty until SetUp has a note to wrap, so it must not be used before that.
  NoteFacade note_{nullptr, nullptr};
};

// Each type treats an unreadable text in its own way: a boolean and a link lose their value, a
// number keeps it.
TEST_F(NoteValueTextsTest, BooleanAndNumberTextsStoreOnlyWhatTheyMean) {
  const AttributeFacade done(Add(AttributeType::Checkbox, QStringLiteral("Done")));
  // Case does not matter: "TRUE" is read as true and shown again as "True".
  SetNoteValueFromText(note_, QStringLiteral("TRUE"), done);
  EXPECT_TRUE(note_.GetBoolean(done.GetId()));
  EXPECT_EQ(FormatNoteValueText(note_, done), QStringLiteral("True"));
  // "yes" is not taken as true, and it leaves no stored false either: the entry itself is gone.
  SetNoteValueFromText(note_, QStringLiteral("yes"), done);
  EXPECT_FALSE(note_.ContainsValue(done.GetId()));
  // Toggling a note without an entry counts the missing value as false, so the first toggle stores
  // true.
  ToggleNoteBoolean(note_, done);
  EXPECT_TRUE(note_.GetBoolean(done.GetId()));

  const AttributeFacade amount(Add(AttributeType::Number, QStringLiteral("Amount")));
  EXPECT_TRUE(NoteValueToVariant(note_, amount).IsUnassigned());
  // Written by the same locale that reads it, since a fixed "2.5" would fail where the decimal
  // sign is a comma.
  SetNoteValueFromText(note_, QLocale::system().toString(2.5), amount);
  EXPECT_EQ(note_.GetNumber(amount.GetId()), 2.5);
  SetNoteValueFromText(note_, QStringLiteral("many"), amount);
  EXPECT_EQ(note_.GetNumber(amount.GetId()), 2.5);
  EXPECT_EQ(NoteValueToVariant(note_, amount), Variant(2.5));
  EXPECT_EQ(FormatNoteValueText(note_, amount), QLocale::system().toString(2.5));
  SetNoteValueFromText(note_, QString(), amount);
  EXPECT_FALSE(note_.ContainsValue(amount.GetId()));

  const AttributeFacade link(Add(AttributeType::Uuid, QStringLiteral("Reference")));
  const KestrinCore::Note* other = AddTopLevelNote(*manager_, section_->GetId());
  // The link is given as the id's text and comes back from the variant as the same text.
  SetNoteValueFromText(note_, UuidToUnicodeString(other->GetId()), link);
  EXPECT_EQ(NoteValueToVariant(note_, link), Variant(UuidToUnicodeString(other->GetId())));
  SetNoteValueFromText(note_, QStringLiteral("no id"), link);
  EXPECT_FALSE(note_.ContainsValue(link.GetId()));
}

// Line breaks are dropped without a space in their place, and a text that is blank after that
// changes nothing.
TEST_F(NoteValueTextsTest, ATitleTextIsStoredOnOneLineAndNeverBlank) {
  const AttributeFacade title = SystemAttribute(SystemAttributeIndex::kTitle);
  note_.SetTitle(QStringLiteral("Kept"));
  // The rows build on each other: the last two are blank and expect "Linebreak", which the third
  // row stored, so their order matters.
  struct Case {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"Monday\n", "Monday"},         {"Second note\nSecond\n", "Second noteSecond"},
      {"Line\r\nbreak", "Linebreak"}, {"", "Linebreak"},
      {" \n ", "Linebreak"},
  };
  for (const Case& c : cases) {
    SetNoteValueFromText(note_, QString::fromUtf8(c.typed), title);
    EXPECT_EQ(note_.GetTitle(), QString::fromUtf8(c.stored)) << c.typed;
  }
}

TEST_F(NoteValueTextsTest, DatesFollowTheUsersLocale) {
  const AttributeFacade due(Add(AttributeType::DateTime, QStringLiteral("Review")));
  const DateTime morning = DateTime::FromDateAndTime(QDate(2026, 3, 4), QTime(9, 15));
  // The text comes from the formatter for the user's locale, so the test holds on a machine with
  // any date format. The time has no seconds that a short format could lose.
  const QString text = DateTimeText(QLocale::system()).ToText(morning);
  SetNoteValueFromText(note_, text, due);
  EXPECT_EQ(GetNoteDateValue(note_, due), morning);
  EXPECT_EQ(FormatNoteValueText(note_, due), text);
  EXPECT_EQ(NoteValueToVariant(note_, due), Variant(morning));
  // As with numbers, a text that is no date leaves the stored one alone.
  SetNoteValueFromText(note_, QStringLiteral("someday"), due);
  EXPECT_EQ(GetNoteDateValue(note_, due), morning);
  EXPECT_TRUE(UnreadableValueMessage(due, text).isEmpty());
  EXPECT_TRUE(
      UnreadableValueMessage(due, QStringLiteral("someday")).contains(u"'someday' is not a date"));
  // An attribute of the wrong type raises instead of giving the empty date, which would look like
  // a note without a value.
  EXPECT_THROW(GetNoteDateValue(note_, AttributeFacade(Add(AttributeType::Text, "Plain"))),
               KestrinCore::InvalidArgumentException);
  EXPECT_TRUE(DateToVariant(DateTime::Empty()).IsUnassigned());
}

// Sends each bad text down both paths: ThrowIfUnreadableValue raises, and SetNoteValueFromText
// quietly does nothing. After all three rows the first values must still be there.
TEST_F(NoteValueTextsTest, AnUnreadableTypedValueKeepsTheStoredOneAndSaysWhy) {
  const AttributeFacade spent(Add(AttributeType::Duration, QStringLiteral("Spent")));
  const AttributeFacade amount(Add(AttributeType::Number, QStringLiteral("Amount")));
  SetNoteValueFromText(note_, QStringLiteral("3 hours"), spent);
  SetNoteValueFromText(note_, QStringLiteral("12"), amount);
  struct Case {
    const AttributeFacade* attribute;
    const char* typed;
    const char* says;
  };
  // "3 hourss" begins like a good duration, so it shows that the whole text must be read and not
  // just its start.
  for (const Case& c : {Case{&spent, "banana", "'banana' is not a duration"},
                        Case{&spent, "3 hourss", "'3 hourss' is not a duration"},
                        Case{&amount, "twelve", "'twelve' is not a number"}}) {
    const QString typed = QString::fromUtf8(c.typed);
    EXPECT_TRUE(UnreadableValueMessage(*c.attribute, typed).startsWith(QString::fromUtf8(c.says)))
        << c.typed;
    EXPECT_THROW(ThrowIfUnreadableValue(*c.attribute, typed), RuntimeException) << c.typed;
    // Called although the check above has just raised, to show that the setter also protects the
    // stored value when a caller skips the check.
    SetNoteValueFromText(note_, typed, *c.attribute);
  }
  EXPECT_EQ(FormatNoteValueText(note_, spent), QStringLiteral("3 hours"));
  EXPECT_EQ(FormatNoteValueText(note_, amount), QStringLiteral("12"));
  // What can be read is no error, and the empty text still removes the value.
  for (const char* typed : {"1h 30m", "2.5", ""}) {
    // A bare number such as "2.5" is a duration too, and the empty text is accepted because it
    // means removal.
    EXPECT_TRUE(UnreadableValueMessage(spent, QString::fromUtf8(typed)).isEmpty()) << typed;
    EXPECT_NO_THROW(ThrowIfUnreadableValue(spent, QString::fromUtf8(typed)));
  }
  // The short form is read but not kept as typed: the text shown is built from the value, so "1h
  // 30m" becomes "1 hour 30 minutes".
  SetNoteValueFromText(note_, QStringLiteral("1h 30m"), spent);
  EXPECT_EQ(FormatNoteValueText(note_, spent), QStringLiteral("1 hour 30 minutes"));
  SetNoteValueFromText(note_, QString(), spent);
  EXPECT_FALSE(note_.ContainsValue(spent.GetId()));
}

TEST_F(NoteValueTextsTest, MultiSelectTextsShowEveryItemTheNoteHolds) {
  KestrinCore::Attribute* colours = Add(AttributeType::MultiSelectList, QStringLiteral("Colours"));
  KestrinCore::List<KestrinCore::String*>& items = AsSelectAttribute(colours)->GetValues();
  for (const char* item : {"red", "green", "blue"}) items.Add(ToCoreString(item).get());
  const AttributeFacade attribute(colours);
  // After the ";" each item is a length, a colon and that many characters: "3:" takes "red", then
  // "4:" takes "blue". "green" stays in the list but is not chosen.
  SetNoteValueFromText(note_, QStringLiteral(";3:red4:blue"), attribute);
  // In the value's order, whatever the order given.
  EXPECT_EQ(FormatMultiSelectValue(note_, attribute), QStringLiteral(";4:blue3:red"));
  // An item gone from the list is still the note's: it shows, so that it can be edited away.
  items.RemoveAt(0);
  // The item removed at index 0 is "red", the first one added, yet it still appears in both the
  // text and the variant.
  EXPECT_EQ(FormatNoteValueText(note_, attribute), QStringLiteral(";4:blue3:red"));
  EXPECT_EQ(NoteValueToVariant(note_, attribute), Variant(QStringLiteral(";4:blue3:red")));
  EXPECT_EQ(GetNoteTextCollection(note_, attribute), QStringLiteral("blue, red"));
  // A plain line is split at the commas, and a repeated tag is kept once.
  EXPECT_EQ(SplitMultiSelectText(QStringLiteral("a, b, a")), (QStringList{"a", "b"}));
  // A blank before the ";" does not hide the length-prefixed form. The length 2 takes "a,", so
  // here an item may hold a comma that a plain line would split at.
  EXPECT_EQ(SplitMultiSelectText(QStringLiteral(" ;2:a,1:b")), (QStringList{"a,", "b"}));
}

TEST_F(NoteValueTextsTest, BuiltInAttributesShowDigitsOrCaptions) {
  const AttributeFacade locked = SystemAttribute(SystemAttributeIndex::kIsLocked);
  const AttributeFacade isClone(manager_->GetAttributeRepository()->Find(
      GetVirtualAttributeId(VirtualAttributeIndex::kIsClone)));
  const AttributeFacade level(manager_->GetAttributeRepository()->Find(
      GetVirtualAttributeId(VirtualAttributeIndex::kLevel)));
  // A flag that was never set on the note gives "0", not the empty text.
  EXPECT_EQ(FormatAttributeValueText(note_, locked), QStringLiteral("0"));
  note_.SetLocked(true);
  EXPECT_EQ(FormatAttributeValueText(note_, locked), QStringLiteral("1"));
  // A stored flag is a boolean value first.
  EXPECT_EQ(FormatNoteValueText(note_, locked), QStringLiteral("True"));
  EXPECT_EQ(FormatNoteValueText(note_, isClone), GetBooleanCaption(false));
  // The check box of Is Clone reads a boolean, for every member of the clone group.
  EXPECT_EQ(NoteValueToVariant(note_, isClone), Variant(false));
  NoteFacade other(AddTopLevelNote(*manager_, section_->GetId()), manager_);
  // Both notes must end up in the same clone group, so the other one is given this note's group id
  // as well.
  note_.GetNote()->AddClone(*other.GetNote());
  other.GetNote()->SetCloneGroupId(note_.GetNote()->GetCloneGroupId());
  EXPECT_EQ(NoteValueToVariant(note_, isClone), Variant(true));
  EXPECT_EQ(NoteValueToVariant(other, isClone), Variant(true));
  // The level counts from 1 at the top, and its variant carries the text "1" rather than a number.
  EXPECT_EQ(FormatNoteValueText(note_, level), QStringLiteral("1"));
  EXPECT_EQ(NoteValueToVariant(note_, level), Variant(QStringLiteral("1")));
  EXPECT_EQ(GetNoteLevel(note_), 1);

  note_.SetTags(QStringLiteral("b, a/c"));
  // Tags come back sorted whatever the order typed, and "a/c" stays one lineage on one line.
  EXPECT_EQ(GetNoteTagLines(note_), (QStringList{"a/c", "b"}));
  EXPECT_EQ(FormatNoteValueText(note_, SystemAttribute(SystemAttributeIndex::kTags)),
            QStringLiteral("a/c, b"));
}

TEST_F(NoteValueTextsTest, LocationNamesNotebookSectionAndAncestors) {
  note_.SetTitle(QStringLiteral("Parent"));
  const QString section = ToUnicodeString(section_->GetTitle());
  // "[Root]" stands where the ancestors would be, as a top-level note has none; the note's own
  // title is not part of the location.
  EXPECT_EQ(FormatNoteLocation(*session_, note_, true), section + QStringLiteral(" » [Root]"));
  // The notebook's name is that of the file opened in SetUp, "Values.knb", without its extension.
  EXPECT_EQ(FormatNoteLocation(*session_, note_, false),
            QStringLiteral("Values » ") + section + QStringLiteral(" » [Root]"));
  const NoteFacade child(manager_->GetOutline(section_->GetId())->AddLastChild(note_.GetNote()),
                         manager_);
  // With a parent, its title takes the place of "[Root]".
  EXPECT_EQ(FormatNoteLocation(*session_, child, true), section + QStringLiteral(" » Parent"));
  EXPECT_TRUE(NoteHasChildren(note_));
  EXPECT_FALSE(NoteHasChildren(child));
  EXPECT_EQ(FormatAttributeValueText(
                child, AttributeFacade(manager_->GetAttributeRepository()->Find(
                           GetVirtualAttributeId(VirtualAttributeIndex::kParentTitle)))),
            QStringLiteral("Parent"));
}

TEST_F(NoteValueTextsTest, ARelativeUrlResolvesOnlyToAFileThatExists) {
  const QString base = FilePath(QStringLiteral("notes"));
  EXPECT_EQ(GetResolvedNoteUrl(note_, base), QString());
  note_.SetUrl(QStringLiteral("../doc.txt"));
  // No such file exists yet, so the URL comes back exactly as stored.
  EXPECT_EQ(GetResolvedNoteUrl(note_, base), QStringLiteral("../doc.txt"));
  QFile file(FilePath(QStringLiteral("doc.txt")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // Compared as canonical paths, because the resolved path and the test's own may be spelled
  // differently.
  EXPECT_EQ(QFileInfo(GetResolvedNoteUrl(note_, base)).canonicalFilePath(),
            QFileInfo(file.fileName()).canonicalFilePath());
  note_.SetUrl(QStringLiteral("https://example.org/a"));
  // A web address names no local path, so the base folder has no part in it.
  EXPECT_EQ(GetResolvedNoteUrl(note_, base), QStringLiteral("https://example.org/a"));
}

TEST_F(NoteValueTextsTest, RemindersTemplatesAndTitles) {
  SnoozeNoteReminder(note_, 10);
  // Ten minutes leave ample room between the snooze and this second reading of the clock.
  EXPECT_GT(note_.GetReminderAt(), DateTime::Now());
  ClearNoteReminder(note_);
  EXPECT_FALSE(note_.HasReminderAt());

  // The due date makes the note a task, which decides the template that ApplyDefaultTemplate
  // picks.
  note_.SetDueDate(DateTime::Today());
  ApplyDefaultTemplate(note_);
  EXPECT_TRUE(note_.HasTaskTemplate());
  ASSERT_NE(GetTemplateNote(note_), nullptr);
  EXPECT_TRUE(GetTemplateNote(note_)->GetId().IsNull() == false);

  EXPECT_TRUE(IsDefaultNoteTitle(QStringLiteral("Note")));
  // The comparison is exact, so a title typed in lower case counts as the user's own.
  EXPECT_FALSE(IsDefaultNoteTitle(QStringLiteral("note")));
  // The note has no external content, which gives the null digest rather than an empty text.
  EXPECT_EQ(GetExternalContentChecksumText(note_), ToUnicodeString(NullSha1Hash()));
}

}  // namespace
}  // namespace Kestrin
