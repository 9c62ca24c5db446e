/*
 * Writes sample topics of several format versions to disk, imports them and checks the notes,
 * values, forms and view state that result. The fixture holds what the imports share: a recording
 * user interface, an icon mapper, the target section, and the outline and view sessions. A test
 * builds its topic, passes it through WriteTopic and Import, then looks notes up by title or by
 * older id. Import commits just the successful runs, so a test can also check that a failed one
 * leaves its section empty.
 */
#include "import/legacy/kestrin3_topic_importer.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/form.h"
#include "api/form_repository.h"
#include "api/perspective.h"
#include "api/perspective_repository.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "api/system_attributes.h"
#include "base/localization_hook.h"
#include "import/importers/import_test_frame.h"
#include "import/importers/transacted_import.h"
#include "import/legacy/legacy_test_support.h"
#include "interop/core_strings.h"
#include "sessions/app_link_utils.h"
#include "sessions/core_lookups.h"

namespace Kestrin {
namespace {

// NewImporter, Find, GroupOf and Section read section_ at the time of the call, so assigning a new
// section redirects them together. An importer gets its section at construction, so make a new one
// after such a change.
class Version3ImportTest : public ImportTargetTest {
 protected:
  void SetUp() override {
    ImportTargetTest::SetUp();
    InstallResStringHook();
    section_ = MakeSection(QStringLiteral("Topic"), KestrinCore::PerspectiveType::Tree, {});
  }
  // Calls with the default name write to the same path, so a later topic takes the place of an
  // earlier one. The check is an EXPECT because gtest's ASSERT macros return without a value and
  // don't compile in a function that returns one.
  QString WriteTopic(const Version3Topic& topic,
                     const QString& name = QStringLiteral("Project.kio")) {
    const QString path = FilePath(name);
    EXPECT_TRUE(WriteVersion3Topic(path, topic));
    return path;
  }
  std::unique_ptr<Kestrin3TopicImporter> NewImporter() {
    return std::make_unique<Kestrin3TopicImporter>(ui_, session_.get(), section_.Get(), &outline_,
                                                   &view_, false, &mapper_);
  }
  // Any result but kImported abandons the transaction, which undoes what the importer wrote before
  // it stopped. The check for an empty outline after a corrupted topic rests on this.
  Legacy3Result Import(Kestrin3TopicImporter& importer, const QString& path) {
    ScopedTransaction transaction(session_.get());
    const Legacy3Result result = importer.ImportTopic(path);
    if (result == Legacy3Result::kImported)
      transaction.Commit();
    else
      transaction.Abandon();
    return result;
  }
  // The facades stay valid until the next Outline, which clears the cache.
  NoteFacade Find(const QString& title) {
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> items(
        manager_->GetNoteRepository()->GetTreeItems(section_.Get(), *GetNullUuid()));
    while (items->MoveNext()) {
      NoteFacade note = NoteFacade::FromNoteId(*manager_, items->GetCurrent()->GetId());
      // The first match wins, so of the three notes titled Third this returns the one the
      // enumerator reaches first.
      if (note.GetTitle() == title) return note;
    }
    return NoteFacade(nullptr, manager_);
  }
  KestrinCore::Attribute* Attribute(const char* title) {
    return manager_->GetAttributeRepository()->FindByTitle(*ToCoreString(QString::fromUtf8(title)));
  }
  // The clone group of the note with that older id.
  AutoUuid GroupOf(int32_t legacyId, int cloneGroupIndex) {
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> items(
        manager_->GetNoteRepository()->GetTreeItems(section_.Get(), *GetNullUuid()));
    while (items->MoveNext()) {
      const NoteFacade note = NoteFacade::FromNoteId(*manager_, items->GetCurrent()->GetId());
      // A note without the attribute reads as 0, so it can't match the ids from 17 on that the
      // tests ask for.
      if (note.GetInteger(GetSystemAttributeId(SystemAttributeIndex::kLegacyId), 0) == legacyId)
        return note.GetUuid(GetSystemAttributeId(cloneGroupIndex));
    }
    return AutoUuid();
  }
  // Looked up by id on each call, since section_ changes within a test and Outline clears the
  // cache that an earlier pointer came from.
  KestrinCore::Section* Section() { return manager_->GetSectionRepository()->Find(section_.Get()); }

  // Messages pile up over the imports of one test, so clear the list before comparing it as a
  // whole.
  RecordingLegacyUi ui_;
  StandardLegacyStateIconMapper mapper_;
  AutoUuid section_;
  OutlineSession outline_;
  ViewSession view_;
};

TEST_F(Version3ImportTest, NotesValuesColumnsAndTheSectionsViewOptions) {
  // The versions lie on both sides of the limits used in the checks below: 30 is under 31, where
  // clone groups name no members; 43 is the lowest for which dates are expected; 50 is the last
  // before 51 changes the tag separator; 54 is past all of them.
  for (const int version : {30, 43, 50, 54}) {
    SCOPED_TRACE(version);
    // A section per version keeps the outline check exact. In a shared one the second pass would
    // find ten notes instead of five, and Find could return a note of the previous version.
    section_ =
        MakeSection(QStringLiteral("V%1").arg(version), KestrinCore::PerspectiveType::Tree, {});
    const DateTime before = DateTime::Now();
    auto importer = NewImporter();
    ASSERT_EQ(Import(*importer, WriteTopic(SampleTopic(version))), Legacy3Result::kImported);
    EXPECT_EQ(Outline(section_), (Lines{"First", " Second", "Third", "Third", "Third"}));

    const NoteFacade first = Find(QStringLiteral("First"));
    EXPECT_EQ(first.GetInteger(GetSystemAttributeId(SystemAttributeIndex::kLegacyId), 0), 17);
    // For version 30 the note is expected to carry the time of the import. The values count days,
    // so 1.0 / 86400 lets it lie up to one second before the time taken above.
    if (version >= 43)
      EXPECT_DOUBLE_EQ(first.GetCreated().Value(), 46000.5);
    else
      EXPECT_GE(first.GetCreated().Value(), before.Value() - 1.0 / 86400);
    EXPECT_FALSE(first.HasDueDate());
    // Below 51 tags were separated by blanks.
    EXPECT_EQ(first.GetTagsText(),
              version < 51 ? QStringLiteral("home, work") : QStringLiteral("work home"));
    EXPECT_EQ(first.GetTexts(Attribute("Colors")->GetId()), (QStringList{"blue", "green", "red"}));
    EXPECT_DOUBLE_EQ(first.GetNumber(Attribute("Amount")->GetId()), 1.5);
    EXPECT_EQ(first.GetExternalContentName(), QStringLiteral("doc.txt"));
    EXPECT_TRUE(first.GetFormatting().HasBackgroundColor());

    const NoteFacade second = Find(QStringLiteral("Second"));
    EXPECT_EQ(second.GetIcon(), 0);  // an older user image
    if (version >= 51) {
      EXPECT_EQ(second.GetTagsText(), QStringLiteral("home, work"));
    }
    EXPECT_FALSE(second.HasValue(Attribute("Amount")->GetId()));
    const NoteFacade third = Find(QStringLiteral("Third"));
    EXPECT_EQ(third.GetUrl(), QStringLiteral("https://example.org"));
    if (version >= 43) {
      EXPECT_DOUBLE_EQ(third.GetDueDate().Value(), 46100);
    }

    // The clone group of three; the later group naming a seen note changes nothing. Below 31
    // groups name no members.
    const int cloneGroup = SystemAttributeIndex::kCloneGroup;
    // The indexes follow the ids: groups[0] is 17 and groups[2] is 19. From version 31 on, 19, 20
    // and 21 must share one group; in version 30 note 19 still has a group, but 20 and 21 must not
    // share it.
    std::vector<AutoUuid> groups;
    for (const int32_t id : {17, 18, 19, 20, 21}) groups.push_back(GroupOf(id, cloneGroup));
    EXPECT_TRUE(groups[0].Get().IsNull());
    EXPECT_TRUE(groups[1].Get().IsNull());
    EXPECT_FALSE(groups[2].Get().IsNull());
    EXPECT_EQ(UuidEquals(groups[3].Get(), groups[2].Get()), version >= 31);
    EXPECT_EQ(UuidEquals(groups[4].Get(), groups[2].Get()), version >= 31);

    KestrinCore::Section* section = Section();
    EXPECT_TRUE(section->GetShowStateyIcons());
    EXPECT_TRUE(section->GetMultilineNoteTitles());
    EXPECT_EQ(section->GetNoteListOrientation(), 1);
    EXPECT_EQ(section->GetColorCode(), 16);
    KestrinCore::Perspective* perspective =
        manager_->GetPerspectiveRepository()->FindById(section->GetDefaultPerspectiveId());
    EXPECT_TRUE(IsPerspectiveAttributeVisible(perspective, Attribute("Colors")->GetId()));
    EXPECT_FALSE(IsPerspectiveAttributeVisible(perspective, Attribute("Amount")->GetId()));
    EXPECT_EQ(view_.GetNoteListWidth(), 330);
    EXPECT_TRUE(UuidEquals(view_.GetActiveNoteId(), second.GetId()));
    EXPECT_TRUE(outline_.GetHeading(first.GetId()).IsExpanded());
    const PerspectiveSession& columns =
        session_->GetNotebookSession()
            ->GetSectionSession(section_.Get())
            .GetPerspectiveSession(section->GetDefaultPerspectiveId());
    // An ASSERT, because the next check indexes the first column and an empty list would make that
    // undefined.
    ASSERT_FALSE(columns.GetColumns().empty());
    EXPECT_EQ(columns.GetColumns()[0].GetWidth().GetValue(), 250);  // the low 16 bits

    // Older links into the topic name its notes; links elsewhere stay.
    const QString link = importer->ConvertLink(QStringLiteral("item:*17"));
    EXPECT_EQ(link, CreateInternalAppLinkText(first.GetId(), QString(), QString()));
    EXPECT_EQ(importer->ConvertLink(QStringLiteral("kestrin://other.kio*17")),
              QStringLiteral("kestrin://other.kio*17"));
  }
}

// The same topic in the containers of other zip writers: Zip64 records from Info-ZIP, and
// Python's zipfile with stored and deflated entries, with and without Zip64 extra fields.
TEST_F(Version3ImportTest, TopicsInEveryZipWritersContainerImportAlike) {
  const struct {
    ZipWriter writer;
    const char* name;
  } writers[] = {{ZipWriter::InfoZip64, "infozip64"},
                 {ZipWriter::PythonZipfile, "zipfile"},
                 {ZipWriter::PythonZip64, "zipfile64"}};
  for (const auto& w : writers) {
    SCOPED_TRACE(w.name);
    // Each writer gets its own section and file, so notes imported from one container can't
    // satisfy the checks of the next.
    section_ = MakeSection(QString::fromLatin1(w.name), KestrinCore::PerspectiveType::Tree, {});
    const QString path = FilePath(QString::fromLatin1(w.name) + QStringLiteral(".kio"));
    ASSERT_TRUE(WriteVersion3Topic(path, SampleTopic(54), w.writer));
    ASSERT_EQ(Import(*NewImporter(), path), Legacy3Result::kImported);
    EXPECT_EQ(Outline(section_), (Lines{"First", " Second", "Third", "Third", "Third"}));
    const NoteFacade first = Find(QStringLiteral("First"));
    EXPECT_DOUBLE_EQ(first.GetCreated().Value(), 46000.5);
    // The attachment is read back too, since correct titles and dates would not reveal file
    // content that was unpacked wrongly.
    const std::unique_ptr<QBuffer> file = first.OpenExternalContentStream();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->data(), QByteArray("file bytes"));
  }
}

// Three imports go into one section. The first creates the form, the second finds it with the same
// three fields and uses it again, and the third brings one different field and so must add a
// second form under another title.
TEST_F(Version3ImportTest, FormsAreReusedWhenTheirFieldsAgreeElseNamedAnew) {
  Version3Topic topic = SampleTopic(50);
  topic.formFields = {QStringLiteral("Comment"), QStringLiteral("Colors"),
                      QStringLiteral("Due Date")};
  const QString path = WriteTopic(topic);
  ASSERT_EQ(Import(*NewImporter(), path), Legacy3Result::kImported);
  KestrinCore::FormRepository* forms = manager_->GetFormRepository();
  KestrinCore::Form* form = forms->FindByTitle(*ToCoreString("Project"));
  ASSERT_TRUE(form);
  EXPECT_EQ(form->GetFields().GetCount(), 3);
  const AutoUuid formId(form->GetId());
  EXPECT_TRUE(UuidEquals(Find(QStringLiteral("First")).GetFormId(), formId.Get()));

  // Pointers fetched earlier, such as form, are not used after the cache is cleared here. The
  // filter matches substrings, so a newly named form counts as long as its title still contains
  // Project.
  auto projectForms = [&] {
    manager_->ClearCache();
    const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Form*>> all(
        forms->GetAll());
    QStringList titles;
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Form*>> each(
        all->GetEnumerator());
    while (each->MoveNext()) titles << ToUnicodeString(each->GetCurrent()->GetTitle());
    return titles.filter(QStringLiteral("Project"));
  };
  ASSERT_EQ(Import(*NewImporter(), path), Legacy3Result::kImported);
  EXPECT_EQ(projectForms().size(), 1);

  topic.formFields = {QStringLiteral("Tags")};
  ASSERT_EQ(Import(*NewImporter(), WriteTopic(topic)), Legacy3Result::kImported);
  const QStringList titles = projectForms();
  ASSERT_EQ(titles.size(), 2);
  EXPECT_NE(titles[0], titles[1]);
}

// An unreadable text does not fail the import: the result stays kImported and a single message
// lists the note by its title. nodes[1] is the note titled Second, which is why the message ends
// with that word.
TEST_F(Version3ImportTest, NotesWhoseTextCannotBeReadAreListed) {
  Version3Topic topic = SampleTopic(50);
  topic.nodes[1].content = QStringLiteral("text18");
  ASSERT_EQ(Import(*NewImporter(), WriteTopic(topic)), Legacy3Result::kImported);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_TRUE(ui_.messages[0].startsWith(
      QStringLiteral("The text of the following notes could not be included")));
  EXPECT_TRUE(ui_.messages[0].endsWith(QStringLiteral("Second")));
}

TEST_F(Version3ImportTest, UnsupportedEmptyAndBrokenFiles) {
  {
    // A file of zero bytes is accepted as a topic: the section ends up with one note, and the view
    // has an active note.
    const QString empty = FilePath(QStringLiteral("empty.kio"));
    QFile file(empty);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_EQ(Import(*NewImporter(), empty), Legacy3Result::kImported);
    ASSERT_EQ(Outline(section_).size(), 1u);
    EXPECT_FALSE(view_.GetActiveNoteId().IsNull());
  }
  section_ = MakeSection(QStringLiteral("Broken"), KestrinCore::PerspectiveType::Tree, {});
  // Version 44 is turned down although 43 and 50 import in the first test, so the supported
  // versions don't form one unbroken range. The message is compared by its first 40 characters.
  EXPECT_EQ(Import(*NewImporter(), WriteTopic(SampleTopic(44))), Legacy3Result::kCancelled);
  EXPECT_EQ(ui_.messages.back().left(40),
            QStringLiteral("This file uses a file format, which is n"));

  const QString path = FilePath(QStringLiteral("cut.kio"));
  QByteArray cut = Version3Structure(SampleTopic(50));
  // The structure entry alone loses its last 40 bytes. The archive around it is written whole, so
  // the damage shows while the topic is read and not while the container is opened.
  cut.chop(40);
  ASSERT_TRUE(WriteZipArchive(
      path, {{QStringLiteral("properties"), Properties(50)}, {QStringLiteral("structure"), cut}}));
  ui_.messages.clear();
  EXPECT_EQ(Import(*NewImporter(), path), Legacy3Result::kCorrupted);
  EXPECT_EQ(ui_.messages,
            std::vector<QString>{QStringLiteral("The topic is corrupted and can't be opened.")});
  EXPECT_TRUE(Outline(section_).empty());

  // Silent: nothing is shown.
  ui_.messages.clear();
  // The true stands where NewImporter passes false. The result must still be kCorrupted, so a
  // caller learns of the failure even though the user sees no message.
  Kestrin3TopicImporter silent(ui_, session_.get(), section_.Get(), &outline_, &view_, true,
                               &mapper_);
  EXPECT_EQ(Import(silent, path), Legacy3Result::kCorrupted);
  EXPECT_TRUE(ui_.messages.empty());
}

// A title must match character by character: the leading blanks of Tags Preview belong to it, and
// comment in lower case is unknown. Unknown titles give a null id, which tells them apart from
// mapped ones.
TEST(LegacyColumnTitlesTest, TheMapKnowsNineteenTitlesExactly) {
  EXPECT_TRUE(UuidEquals(FindLegacyColumnTitleAttribute(QStringLiteral("Comment")),
                         GetSystemAttributeId(SystemAttributeIndex::kComment)));
  EXPECT_FALSE(FindLegacyColumnTitleAttribute(QStringLiteral("           Tags Preview")).IsNull());
  EXPECT_TRUE(FindLegacyColumnTitleAttribute(QStringLiteral("comment")).IsNull());
  EXPECT_TRUE(FindLegacyColumnTitleAttribute(QStringLiteral("ID")).IsNull());
  EXPECT_TRUE(FindLegacyColumnTitleAttribute(QStringLiteral("Text Size (bytes)")).IsNull());
}

}  // namespace
}  // namespace Kestrin
