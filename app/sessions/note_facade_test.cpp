/*
 * Drives NoteFacade against a notebook opened from a file, checking what it stores by reading it
 * back through the facade. The fixture opens a session, starts a transaction and adds a blank
 * top-level note; a test then wraps that note in a facade and writes inside the still open
 * transaction. Facades hold no state of their own, so several made over the same note see the same
 * values. The size tests depend on the notebook's limits, and one of them makes a second notebook
 * with its own transaction.
 */
#include "sessions/note_facade.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cmath>
#include <limits>

#include "api/core_values.h"
#include "api/entity_limits.h"
#include "api/entity_manager_factory.h"
#include "api/note_repository.h"
#include "api/system_attributes.h"
#include "api/tag.h"
#include "api/tag_service.h"
#include "base/test_files.h"
#include "interop/core_conversions.h"
#include "sessions/core_lookups.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"

namespace Kestrin {
namespace {

using KestrinCore::AttributeType;

// The largest note of the notebooks the program opens.
constexpr uint64_t kMaxNoteSize = 209'715'200;

// Members are destroyed in reverse order, so transaction_ has to stay declared after session_: it
// was made from that session and must end first. manager_ and note_ are borrowed from the open
// session and are not freed here.
class NoteFacadeTest : public SessionsTest {
 protected:
  // A failed ASSERT returns from SetUp and GoogleTest then skips the test body, so no test meets a
  // null manager or note. The transaction starts before the note is added, because neither this
  // write nor those of the facade begin one themselves.
  void SetUp() override {
    SessionsTest::SetUp();
    session_ = OpenSession(QStringLiteral("Facade.knb"));
    ASSERT_TRUE(session_);
    manager_ = session_->GetEntityManager();
    transaction_ = std::make_unique<ScopedTransaction>(session_.get());
    note_ = AddTopLevelNote(*manager_, FirstSection(*manager_)->GetId());
  }
  // Ends the transaction while the session is still open. After a SetUp that stopped early the
  // pointer is null and the reset does nothing.
  void TearDown() override { transaction_.reset(); }

  // Returned by value: a facade is two pointers, so a test can make one whenever it needs it.
  NoteFacade Facade() const { return NoteFacade(note_, manager_); }
  // Gives the notebook a new attribute of the wanted type and returns its id. The reference comes
  // from the attribute, so the attribute must stay in the notebook while a test uses the id. The
  // temporary core strings live until the creating statement ends.
  const KestrinCore::Uuid& Attribute(AttributeType type, const QString& title) {
    KestrinCore::Attribute* attribute =
        CreateAttribute(type, KestrinCore::AttributeEditable::Editable, ToCoreString(title).get(),
                        ToCoreString(QString()).get());
    manager_->GetAttributeRepository()->Add(attribute);
    return attribute->GetId();
  }
  // Fills the caller's buffer with size bytes and hands the same buffer back, so that the call can
  // stand as an argument. QBuffer cannot be copied, which is why the caller declares it and keeps
  // it alive.
  static QBuffer& Bytes(QBuffer& buffer, qsizetype size) {
    buffer.buffer().fill('x', size);
    buffer.open(QIODevice::ReadOnly);
    return buffer;
  }

  std::unique_ptr<CoreSessionImpl> session_;
  KestrinCore::EntityManager* manager_ = nullptr;
  std::unique_ptr<ScopedTransaction> transaction_;
  KestrinCore::Note* note_ = nullptr;
};

TEST_F(NoteFacadeTest, WithoutANoteEveryGetterGivesItsDefaultAndSettersDoNothing) {
  const CoreUuidPtr unknown(CreateRandomUuid());
  const NoteFacade facade = NoteFacade::FromNoteId(*manager_, *unknown);
  ASSERT_EQ(facade.GetNote(), nullptr);
  EXPECT_TRUE(facade.GetId().IsNull());
  EXPECT_EQ(facade.GetText(GetSystemAttributeId(SystemAttributeIndex::kComment)), QString());
  EXPECT_TRUE(facade.GetDueDate().IsEmpty());
  EXPECT_EQ(facade.GetBackgroundColorCode(), 16);
  EXPECT_EQ(facade.GetPriority(), 1);
  EXPECT_EQ(facade.GetLevel(), 0);
  EXPECT_FALSE(facade.IsTask());
  // Without a note even zero bytes do not fit.
  EXPECT_FALSE(facade.CanAddBytes(0));
  EXPECT_FALSE(facade.HasFormatting());
  // These calls must simply return; the title read afterwards shows that nothing was kept.
  facade.SetComment(QStringLiteral("ignored"));
  facade.SetPriority(5);
  facade.SetTitle(QStringLiteral("ignored"));
  facade.SetTags(QStringLiteral("ignored"));
  EXPECT_EQ(facade.GetTitle(), QString());
  QBuffer bytes;
  const AddResourceResult added =
      facade.AddResource(SystemAttributeIndex::kAttachments, Bytes(bytes, 3), "a", "txt", "");
  EXPECT_EQ(added.resource, nullptr);
  EXPECT_EQ(added.status, 4);
  EXPECT_EQ(facade.OpenContentStream()->size(), 0);
}

TEST_F(NoteFacadeTest, SettersGivenTheirDefaultRemoveTheValue) {
  const NoteFacade facade = Facade();
  // The default of Priority is 1, not 0. So 3 is stored, 1 removes the entry while the getter
  // still answers 1, and 0 is an ordinary value that gets an entry.
  const KestrinCore::Uuid& priority = GetSystemAttributeId(SystemAttributeIndex::kPriority);
  facade.SetPriority(3);
  EXPECT_EQ(facade.GetPriority(), 3);
  facade.SetPriority(1);
  EXPECT_FALSE(facade.ContainsValue(priority));
  EXPECT_EQ(facade.GetPriority(), 1);
  facade.SetPriority(0);
  EXPECT_TRUE(facade.ContainsValue(priority));
  EXPECT_EQ(facade.GetPriority(), 0);

  facade.SetComment(QStringLiteral(" "));
  EXPECT_TRUE(facade.HasComment());
  EXPECT_EQ(facade.GetComment(), QStringLiteral(" "));
  facade.SetComment(QString());
  EXPECT_FALSE(facade.HasComment());

  facade.SetDueDate(DateTime::FromDateAndTime(QDate(2026, 5, 1), QTime(9, 30)));
  EXPECT_TRUE(facade.HasDueDate());
  EXPECT_EQ(facade.GetDueDate(), DateTime::FromDateAndTime(QDate(2026, 5, 1), QTime(9, 30)));
  facade.SetDueDate(DateTime::Empty());
  EXPECT_FALSE(facade.HasDueDate());

  facade.SetBackgroundColorCode(3);
  EXPECT_TRUE(facade.HasBackground());
  EXPECT_EQ(facade.GetBackgroundColorCode(), 3);
  facade.SetBackgroundColorCode(16);
  EXPECT_FALSE(facade.HasBackground());

  facade.SetLocked(true);
  EXPECT_TRUE(facade.IsLocked());
  facade.SetLocked(false);
  EXPECT_FALSE(facade.IsLocked());

  // An empty list counts as the default of a list attribute, so storing it removes the entry
  // instead of leaving an empty one.
  const KestrinCore::Uuid& list =
      Attribute(AttributeType::MultiSelectList, QStringLiteral("Choices"));
  EXPECT_TRUE(facade.GetTexts(list).isEmpty());
  facade.SetTexts({QStringLiteral("a"), QStringLiteral("b")}, list);
  EXPECT_EQ(facade.GetTexts(list).size(), 2);
  facade.SetTexts({}, list);
  EXPECT_FALSE(facade.ContainsValue(list));
}

TEST_F(NoteFacadeTest, IntegersAreTruncatedTowardZeroAndKeptInRange) {
  const NoteFacade facade = Facade();
  const KestrinCore::Uuid& number = Attribute(AttributeType::Number, QStringLiteral("Amount"));
  // Flooring would turn -2.9 into -3; truncation gives -2. NaN and 1e12 have no int value, and
  // casting them directly is undefined in C++, so they need their own handling before the cast.
  const struct {
    double stored;
    int expected;
  } cases[] = {
      {2.9, 2},
      {-2.9, -2},
      {std::nan(""), 0},
      {1e12, std::numeric_limits<int>::max()},
      {-1e12, std::numeric_limits<int>::min()},
  };
  for (const auto& c : cases) {
    facade.SetDouble(c.stored, number);
    // The fallback 7 is none of the expected results, so a stored value mistaken for a missing one
    // shows up. NaN is such a case: it is present and gives 0, not 7.
    EXPECT_EQ(facade.GetInteger(number, 7), c.expected) << c.stored;
  }
  facade.RemoveValue(number);
  EXPECT_EQ(facade.GetInteger(number, 7), 7);
}

TEST_F(NoteFacadeTest, CompletionAndEmptyEntries) {
  const NoteFacade facade = Facade();
  // Makes an entry that holds a null value. HasCompletedAt accepts the bare entry, while
  // IsCompleted and the date getter treat it as no date.
  facade.AddEmptySystemValue(4);
  EXPECT_TRUE(facade.HasCompletedAt());
  EXPECT_FALSE(facade.IsCompleted());
  EXPECT_TRUE(facade.GetCompletedAt().IsEmpty());
  facade.SetCompletedAt(DateTime::FromDateAndTime(QDate(2026, 1, 2), QTime(8, 0)));
  EXPECT_TRUE(facade.IsCompleted());
  EXPECT_EQ(facade.GetPercentCompleted(), 100);

  const KestrinCore::Uuid& duration = Attribute(AttributeType::Duration, QStringLiteral("Effort"));
  facade.SetDurationFromText(QStringLiteral("1h 30m"), duration);
  EXPECT_TRUE(facade.HasValue(duration));
  EXPECT_FALSE(facade.GetDurationText(duration).isEmpty());
  for (const QString& none : {QStringLiteral("soon"), QStringLiteral("0")}) {
    // A real duration is stored first in each round, so the missing entry afterwards proves a
    // removal and not just that nothing was written.
    facade.SetDurationFromText(QStringLiteral("2h"), duration);
    facade.SetDurationFromText(none, duration);
    EXPECT_FALSE(facade.ContainsValue(duration)) << none.toStdString();
  }
}

TEST_F(NoteFacadeTest, ANoteIsATaskThroughItsTemplateNote) {
  KestrinCore::Note* templateNote = AddTopLevelNote(*manager_, FirstSection(*manager_)->GetId());
  const NoteFacade facade = Facade();
  // An ordinary note serves as the template here. It has no dates yet, so the link alone does not
  // make a task.
  note_->SetTemplateId(templateNote->GetId());
  EXPECT_FALSE(facade.IsTask());
  // The date goes on the template note only. The note's own HasDueDate stays false, yet IsTask
  // looks through the template id and finds it.
  NoteFacade(templateNote, manager_).SetDueDate(DateTime::Today());
  EXPECT_FALSE(facade.HasDueDate());
  EXPECT_TRUE(facade.IsTask());
  // Replaces the link to the dated note, so the answer now comes from the task template itself.
  note_->SetTemplateId(GetSystemTemplateId(3));
  EXPECT_TRUE(facade.HasTaskTemplate());
  EXPECT_TRUE(facade.IsTask());
}

TEST_F(NoteFacadeTest, FontFormattingSetsOnlyTheNamedProperties) {
  const NoteFacade facade = Facade();
  FontFormatting named;
  named.SetName(QStringLiteral("Serif"));
  named.SetStyle(FontStyle::Bold, true);
  facade.ApplyFontFormatting(named);
  EXPECT_TRUE(facade.HasFormatting());
  // A font state can leave bold unnamed, name it on or name it off. This one names it off and
  // leaves the font name out, so the earlier name must survive.
  FontFormatting boldOff;
  boldOff.SetStyle(FontStyle::Bold, false);
  facade.ApplyFontFormatting(boldOff);
  EXPECT_EQ(ToUnicodeString(facade.GetFormatting().GetFontName()), QStringLiteral("Serif"));
  // Bold is now set to false, which differs from not being set. The check is fatal because the
  // next line reads the value.
  ASSERT_TRUE(facade.GetFormatting().HasBold());
  EXPECT_FALSE(facade.GetFormatting().GetBold().GetValue());
  facade.ClearFormatting();
  EXPECT_FALSE(facade.HasFormatting());
  // Clearing a note that has no formatting is allowed and changes nothing.
  facade.ClearFormatting();
  EXPECT_TRUE(facade.HasNoFormatting());
}

TEST_F(NoteFacadeTest, TitleIgnoresBlanksAndDropsLineBreaks) {
  const NoteFacade facade = Facade();
  facade.SetTitle(QStringLiteral("Plan"));
  facade.SetTitle(QStringLiteral("  "));
  EXPECT_EQ(facade.GetTitle(), QStringLiteral("Plan"));
  // The line break goes without a space in its place, and the outer blanks stay.
  facade.SetTitle(QStringLiteral(" first\r\nsecond "));
  EXPECT_EQ(facade.GetTitle(), QStringLiteral(" firstsecond "));
  EXPECT_EQ(facade.GetDisplayTitle(), QStringLiteral(" firstsecond "));
}

// The title's rules hold on each road a title takes into the note, the Title attribute set as
// a plain text value (an imported column) among them.
TEST_F(NoteFacadeTest, EveryRoadToTheTitleKeepsItsRules) {
  using Setter = void (*)(const NoteFacade&, const QString&);
  // The lambdas capture nothing, so they convert to plain function pointers and can share one
  // table. A new way of setting a title belongs here as a further row.
  const std::pair<const char*, Setter> roads[] = {
      {"SetTitle", [](const NoteFacade& note, const QString& text) { note.SetTitle(text); }},
      {"SetText",
       [](const NoteFacade& note, const QString& text) {
         note.SetText(text, GetSystemAttributeId(SystemAttributeIndex::kTitle));
       }},
  };
  const QString kept = QStringLiteral("Kept");
  // Guards against a length limit: 4000 characters must come back uncut.
  const QString longTitle = QString(4000, u'w');
  struct Case {
    QString text;
    QString stored;
  };
  const Case cases[] = {
      {QString(), kept},
      {QStringLiteral("   "), kept},
      {QStringLiteral(" \t\r\n"), kept},
      {QStringLiteral("one\ntwo"), QStringLiteral("onetwo")},
      {QStringLiteral("one\r\ntwo"), QStringLiteral("onetwo")},
      {QStringLiteral("one\rtwo"), QStringLiteral("onetwo")},
      {QStringLiteral("one\n\ntwo\n"), QStringLiteral("onetwo")},
      {longTitle, longTitle},
  };
  const NoteFacade facade = Facade();
  for (const auto& [name, set] : roads) {
    for (const Case& c : cases) {
      // Names the road and the start of the text in a failure message; the cut at 20 characters
      // keeps the long title out of it.
      SCOPED_TRACE(std::string(name) + ": " + c.text.left(20).toStdString());
      // Resets the title before each case. An ignored text then shows as "Kept", and no result can
      // be left over from the case before.
      facade.SetTitle(kept);
      set(facade, c.text);
      EXPECT_EQ(facade.GetTitle(), c.stored);
    }
  }
}

TEST_F(NoteFacadeTest, TagsCreateTheirParentsAndTheEmptyTextClears) {
  const NoteFacade facade = Facade();
  // Creates the tags a, a/b and c, but the note carries just a/b and c. The parent a exists in the
  // notebook and does not appear in the note's tag text.
  facade.SetTags(QStringLiteral("a/b, c"));
  KestrinCore::TagService* tags = manager_->GetTagService();
  EXPECT_NE(tags->FindByLineage(*ToCoreString(QStringLiteral("a"))), nullptr);
  EXPECT_NE(tags->FindByLineage(*ToCoreString(QStringLiteral("a/b"))), nullptr);
  EXPECT_EQ(facade.GetTagsText(), QStringLiteral("a/b, c"));
  facade.RemoveTag(tags->FindByLineage(*ToCoreString(QStringLiteral("c")))->GetId());
  EXPECT_EQ(facade.GetTagsText(), QStringLiteral("a/b"));
  facade.AddTags({QStringLiteral("d")});
  EXPECT_EQ(facade.GetTagsText(), QStringLiteral("a/b, d"));
  facade.SetTags(QString());
  EXPECT_FALSE(facade.HasTags());
  EXPECT_EQ(facade.GetTagsText(), QString());
}

TEST_F(NoteFacadeTest, ContentIsStoredAndReadBackAsStreams) {
  const NoteFacade facade = Facade();
  EXPECT_EQ(facade.OpenContentStream()->readAll(), QByteArray());
  EXPECT_TRUE(facade.GetContentResourceId().Get().IsNull());
  // The two escaped bytes are one character in UTF-8, so the comparison covers text beyond ASCII.
  // The second escape ends at "<", which is no hex digit.
  const QByteArray text("<p>Caf\xc3\xa9</p>");
  facade.SetContentUtf8(text);
  EXPECT_TRUE(facade.HasContent());
  EXPECT_EQ(facade.GetContentUtf8(), text);
  EXPECT_EQ(facade.OpenContentStream()->readAll(), text);
  EXPECT_FALSE(facade.GetContentResourceId().Get().IsNull());
  // Commits before looking the note up again by id, so the content is read through a new facade
  // and not the one that wrote it.
  transaction_->Commit();
  EXPECT_EQ(NoteFacade::FromNoteId(*manager_, note_->GetId()).GetContentUtf8(), text);
}

TEST_F(NoteFacadeTest, TheSizeLimitCountsEveryResourceWithoutOverflow) {
  const NoteFacade facade = Facade();
  // The sums below use the constant, so the test stops here if the notebook's limit differs.
  ASSERT_EQ(manager_->GetLimits()->GetMaxNoteSize(), kMaxNoteSize);
  {
    // The inner scope frees this buffer of nearly the maximum size before the test goes on.
    QBuffer bytes;
    ASSERT_EQ(facade
                  .AddResource(SystemAttributeIndex::kAttachments, Bytes(bytes, kMaxNoteSize - 200),
                               "big", "bin", "")
                  .status,
              1);
  }
  // The note holds 209,715,000 bytes of its 209,715,200, so 200 more fill it exactly and 201 are
  // one too many.
  EXPECT_TRUE(facade.CanAddBytes(200));
  EXPECT_FALSE(facade.CanAddBytes(201));
  // Added to the bytes in use, this count would wrap around to 209,714,999 and seem to fit. The
  // test must therefore compare without forming that sum.
  EXPECT_FALSE(facade.CanAddBytes(std::numeric_limits<uint64_t>::max()));
  EXPECT_FALSE(facade.CanAddBytes(kMaxNoteSize + 1));
  QBuffer more;
  const AddResourceResult refused =
      facade.AddResource(SystemAttributeIndex::kAttachments, Bytes(more, 201), "more", "bin", "");
  EXPECT_EQ(refused.resource, nullptr);
  EXPECT_EQ(refused.status, 12);
  EXPECT_TRUE(facade.CanResizeExternalContent(0));
}

// The rule does not depend on the maximum; the restricted profile's smaller one keeps it quick.
TEST_F(NoteFacadeTest, NewContentOfTheMaximumReplacesTheOld) {
  const KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::EntityManager>> made(
      GetEntityManagerFactory()->CreateFromFile(
          *ToCoreString(FilePath(QStringLiteral("Small.knb"))),
          KestrinCore::kRestrictedEntityManagerProfile));
  // Both the pointer and the outcome it holds are checked before the manager is taken out.
  ASSERT_TRUE(made && made->IsValid());
  const KestrinCore::DestroyingPtr<KestrinCore::EntityManager> small(made->GetValue());
  const qsizetype maximum = small->GetLimits()->GetMaxNoteSize();
  // The fixture's transaction belongs to another notebook, so this one needs its own, rolled back
  // at the end.
  small->BeginTransaction();
  const NoteFacade facade(AddTopLevelNote(*small, FirstSection(*small)->GetId()), small.get());
  facade.SetContentUtf8(QByteArray(1000, 'a'));
  // One byte over the maximum is refused and the old 1000 bytes stay. Exactly the maximum is
  // accepted although 1000 bytes are still stored at that moment, because the old content is
  // discounted; a plain sum would come out 1000 too high.
  EXPECT_FALSE(facade.TrySetContentUtf8(QByteArray(maximum + 1, 'b')));
  EXPECT_EQ(facade.GetContentUtf8().size(), 1000);
  EXPECT_TRUE(facade.TrySetContentUtf8(QByteArray(maximum, 'c')));
  EXPECT_EQ(facade.GetContentUtf8().size(), maximum);
  small->Rollback();
}

TEST_F(NoteFacadeTest, AttachmentsFromFilesListInCaselessNameOrder) {
  const NoteFacade facade = Facade();
  // Added out of name order, so the list cannot pass by keeping the order of adding. Each file
  // holds its own name as its content.
  for (const char* name : {"b.txt", "A.txt", "c.txt"}) {
    const QString path = FilePath(QString::fromLatin1(name));
    Write(path, QByteArray(name));
    ASSERT_NE(facade.AddAttachmentFromFile(path), nullptr) << name;
  }
  QStringList names;
  for (KestrinCore::Resource* resource : facade.GetAttachments()) {
    names << ToUnicodeString(resource->GetFileName());
  }
  EXPECT_EQ(names, (QStringList{"A.txt", "b.txt", "c.txt"}));
  // "A.txt" is five characters, so its file is five bytes long. The full path is kept as the
  // source, apart from the bare file name.
  EXPECT_EQ(facade.GetAttachments().front()->GetDataSize(), 5u);
  EXPECT_EQ(ToUnicodeString(facade.GetAttachments().front()->GetSourceUrl()),
            FilePath(QStringLiteral("A.txt")));

  // A folder cannot be read as a file, and a missing file is no file.
  QDir(folder_.path()).mkdir(QStringLiteral("folder"));
  EXPECT_EQ(facade.AddAttachmentFromFile(FilePath(QStringLiteral("folder"))), nullptr);
  EXPECT_EQ(facade.AddAttachmentFromFile(FilePath(QStringLiteral("missing.txt"))), nullptr);
  EXPECT_EQ(facade.GetAttachments().size(), 3u);

  // GetAttachments builds a new list on each call, so the count afterwards reflects the removal.
  facade.RemoveAttachment(facade.GetAttachments().front());
  EXPECT_EQ(facade.GetAttachments().size(), 2u);
}

TEST_F(NoteFacadeTest, ExternalContentIsReplacedInPlace) {
  const NoteFacade facade = Facade();
  const QString path = FilePath(QStringLiteral("report.pdf"));
  Write(path, QByteArray("%PDF-1"));
  KestrinCore::Resource* first = facade.SetExternalContentFromFile(path);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(facade.GetExternalContentName(), QStringLiteral("report.pdf"));
  EXPECT_EQ(facade.GetExternalContentSize(), 6u);
  EXPECT_TRUE(facade.CanResizeExternalContent(3));
  QBuffer longer;
  // The data is set before opening, since QBuffer ignores setData while it is open.
  longer.setData("%PDF-1.7 more");
  longer.open(QIODevice::ReadOnly);
  // The same resource comes back with new bytes, so pointers to it stay good. The path passed here
  // matters only when content is first added: the name remains report.pdf.
  EXPECT_EQ(facade.SetExternalContent(longer, QStringLiteral("other.doc"), QString()), first);
  EXPECT_EQ(facade.GetExternalContentName(), QStringLiteral("report.pdf"));
  EXPECT_EQ(facade.OpenExternalContentStream()->readAll(), QByteArray("%PDF-1.7 more"));
  facade.RemoveExternalContent();
  EXPECT_FALSE(facade.HasExternalContent());
  EXPECT_EQ(facade.OpenExternalContentStream()->size(), 0);
}

}  // namespace
}  // namespace Kestrin
