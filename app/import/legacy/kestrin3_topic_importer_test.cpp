#include "import/legacy/kestrin3_topic_importer.h"

#include <gtest/gtest.h>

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
#include "bridge/core_strings.h"
#include "import/importers/transacted_import.h"
#include "import/importers/import_test_frame.h"
#include "import/legacy/legacy_test_support.h"
#include "sessions/app_link_utils.h"
#include "sessions/core_lookups.h"

namespace Kestrin {
namespace {

struct Version3Node {
  int level;
  int32_t id;
  int32_t icon;
  QString url;
  QString values;
  QString content;
  QString embeddedFile;  // the ".original" entry holds "file bytes" when set
  bool withFont = false;
};

struct Version3Topic {
  int version = 50;
  std::vector<Version3Node> nodes;
  // Per group: the head's index, then the member ids.
  std::vector<std::vector<int32_t>> clones;
  std::vector<QString> formFields;
  int active = 0;
};

// Columns: Created (-3), Due Date (-17), Tags (-15), a several-choices column "Colors" and a
// number column "Amount"; the view settings with every group present.
QByteArray Version3Structure(const Version3Topic& topic) {
  const bool ansi = topic.version < 50;
  EntryWriter w;
  auto text = [&](const QString& value) -> EntryWriter& {
    return ansi ? w.Latin1(value) : w.Utf8(value);
  };
  w.Ints({static_cast<int32_t>(topic.nodes.size()), 6, 0x10000 + 250});
  w.Int(-3).Ints({120, 0, 1});
  w.Int(-17).Ints({100, 0, 1});
  w.Int(-15).Ints({100, 0, 1});
  w.Int(5);
  text(QStringLiteral("red\ngreen\nblue"));
  text(QStringLiteral("Colors"));
  w.Ints({70, 0, 1});
  w.Int(1).Int(0x100);
  text(QStringLiteral("Amount"));
  w.Ints({50, 0, 0});
  w.Ints({1, 0, 0, 0});           // state icons, default width, vertical panes
  w.Ints({1, 1});                 // multiline titles
  w.Ints({1, 0, 0, 0, 0, 0});     // five unused
  w.Ints({1, 22});                // colour, clamped
  w.Ints({1, 0});                 // one unused
  if (topic.formFields.empty()) {
    w.Int(0);
  } else {
    w.Int(1).Int(1).Int(static_cast<int32_t>(topic.formFields.size()));
    for (const QString& field : topic.formFields) w.Utf8(field);
    w.Int(0);
  }
  for (const Version3Node& n : topic.nodes) {
    w.Ints({n.level, n.id, n.icon});
    text(n.url);
    text(QString());
    w.Int(0x0000FF);
    if (n.withFont) {
      w.Int(0);
      text(QStringLiteral("Courier New"));
      w.Ints({12, 0x1FFFFFFF, 1, -1, 0, -1, 0});
    } else {
      w.Int(1);
    }
    text(n.values);
    text(n.content);
    if (n.embeddedFile.isEmpty()) {
      w.Int(0);
    } else {
      w.Int(1).Int(1);
      text(n.embeddedFile);
      w.Int(1).Ints({0, 0, 1}).Wide("u").Wide("c").Wide("v").Wide("f").Int(0);
    }
  }
  for (size_t i = 0; i < topic.nodes.size(); ++i) w.Int(i == 0 ? 1 : 0);
  w.Int(topic.active);
  for (const std::vector<int32_t>& group : topic.clones) {
    w.Int(group[0]).Int(static_cast<int32_t>(group.size()) - 1);
    if (topic.version >= 31)
      for (size_t i = 1; i < group.size(); ++i) w.Int(group[i]);
  }
  return w.bytes;
}

QByteArray Properties(int version, int protection = 0) {
  EntryWriter w;
  w.Ints({version, protection});
  return w.bytes;
}

class Version3ImportTest : public ImportTargetTest {
 protected:
  void SetUp() override {
    ImportTargetTest::SetUp();
    InstallResStringHook();
    section_ = MakeSection(QStringLiteral("Topic"), KestrinCore::PerspectiveType::Tree, {});
  }
  QString WriteTopic(const Version3Topic& topic, const QString& name = QStringLiteral("Project.kio")) {
    const QString path = FilePath(name);
    std::map<QString, QByteArray> entries{{QStringLiteral("properties"), Properties(topic.version)},
                                          {QStringLiteral("structure"), Version3Structure(topic)}};
    for (const Version3Node& n : topic.nodes) {
      if (!n.embeddedFile.isEmpty())
        entries[QString::number(n.id) + QStringLiteral(".original")] = "file bytes";
      if (!n.content.isEmpty()) entries[n.content] = "-8 1 3\r\n";
    }
    EXPECT_TRUE(WriteZipArchive(path, entries));
    return path;
  }
  std::unique_ptr<Kestrin3TopicImporter> NewImporter() {
    return std::make_unique<Kestrin3TopicImporter>(session_.get(), section_.Get(), &outline_,
                                                   &view_, false, &mapper_);
  }
  int Import(Kestrin3TopicImporter& importer, const QString& path) {
    ScopedTransaction transaction(session_.get());
    const int result = importer.ImportTopic(path);
    if (result == 0)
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
      if (note.GetInteger(GetSystemAttributeId(SystemAttributeIndex::kLegacyId), 0) == legacyId)
        return note.GetUuid(GetSystemAttributeId(cloneGroupIndex));
    }
    return AutoUuid();
  }
  KestrinCore::Section* Section() { return manager_->GetSectionRepository()->Find(section_.Get()); }

  RecordingLegacyUi ui_;
  StandardLegacyStateIconMapper mapper_;
  AutoUuid section_;
  OutlineSession outline_;
  ViewSession view_;
};

Version3Topic SampleTopic(int version) {
  Version3Topic topic;
  topic.version = version;
  const QString created = version >= 43 ? QStringLiteral("46000.5") : QStringLiteral("garbage");
  const QString third = QStringLiteral("Third\n\n46100\n\n\n2\n");
  topic.nodes = {
      {0, 17, 5, "", "First\n" + created + "\nnot a date\nwork home\nred, green,blue\n1,5\n", "", "doc.txt", true},
      {1, 18, 600, "", "Second\ngarbage\n\nwork , home\nred\n0\n", "", ""},
      {0, 19, 7, "https://example.org", third, "", ""},
      {0, 20, 7, "https://example.org", third, "", ""},
      {0, 21, 7, "https://example.org", third, "", ""},
  };
  // A group of three, then one naming a note already seen.
  topic.clones = {{2, 20, 21}, {3, 19}};
  topic.active = 1;
  return topic;
}

TEST_F(Version3ImportTest, NotesValuesColumnsAndTheSectionsViewOptions) {
  for (const int version : {30, 43, 50, 54}) {
    SCOPED_TRACE(version);
    section_ = MakeSection(QStringLiteral("V%1").arg(version), KestrinCore::PerspectiveType::Tree, {});
    const DateTime before = DateTime::Now();
    auto importer = NewImporter();
    ASSERT_EQ(Import(*importer, WriteTopic(SampleTopic(version))), 0);
    EXPECT_EQ(Outline(section_), (Lines{"First", " Second", "Third", "Third", "Third"}));

    const NoteFacade first = Find(QStringLiteral("First"));
    EXPECT_EQ(first.GetInteger(GetSystemAttributeId(SystemAttributeIndex::kLegacyId), 0), 17);
    if (version >= 43)
      EXPECT_DOUBLE_EQ(first.GetCreated().Value(), 46000.5);
    else
      EXPECT_GE(first.GetCreated().Value(), before.Value() - 1.0 / 86400);
    EXPECT_FALSE(first.HasDueDate());
    // Below 51 tags were separated by blanks.
    EXPECT_EQ(first.GetTagsText(), version < 51 ? QStringLiteral("home, work") : QStringLiteral("work home"));
    EXPECT_EQ(first.GetTexts(Attribute("Colors")->GetId()), (QStringList{"blue", "green", "red"}));
    EXPECT_DOUBLE_EQ(first.GetNumber(Attribute("Amount")->GetId()), 1.5);
    EXPECT_EQ(first.GetExternalContentName(), QStringLiteral("doc.txt"));
    EXPECT_TRUE(first.GetFormatting().HasBackgroundColor());

    const NoteFacade second = Find(QStringLiteral("Second"));
    EXPECT_EQ(second.GetIcon(), 0);  // an older user image
    if (version >= 51) EXPECT_EQ(second.GetTagsText(), QStringLiteral("home, work"));
    EXPECT_FALSE(second.HasValue(Attribute("Amount")->GetId()));
    const NoteFacade third = Find(QStringLiteral("Third"));
    EXPECT_EQ(third.GetUrl(), QStringLiteral("https://example.org"));
    if (version >= 43) EXPECT_DOUBLE_EQ(third.GetDueDate().Value(), 46100);

    // The clone group of three; the later group naming a seen note changes nothing. Below 31
    // groups name no members.
    const int cloneGroup = SystemAttributeIndex::kCloneGroup;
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
    const PerspectiveSession& columns = session_->GetNotebookSession()
                                            ->GetSectionSession(section_.Get())
                                            .GetPerspectiveSession(section->GetDefaultPerspectiveId());
    ASSERT_FALSE(columns.GetColumns().empty());
    EXPECT_EQ(columns.GetColumns()[0].GetWidth().GetValue(), 250);  // the low 16 bits

    // Older links into the topic name its notes; links elsewhere stay.
    const QString link = importer->ConvertLink(QStringLiteral("item:*17"));
    EXPECT_EQ(link, CreateInternalAppLinkText(first.GetId(), QString(), QString()));
    EXPECT_EQ(importer->ConvertLink(QStringLiteral("kestrin://other.kio*17")),
              QStringLiteral("kestrin://other.kio*17"));
  }
}

TEST_F(Version3ImportTest, FormsAreReusedWhenTheirFieldsAgreeElseNamedAnew) {
  Version3Topic topic = SampleTopic(50);
  topic.formFields = {QStringLiteral("Comment"), QStringLiteral("Colors"), QStringLiteral("Due Date")};
  const QString path = WriteTopic(topic);
  ASSERT_EQ(Import(*NewImporter(), path), 0);
  KestrinCore::FormRepository* forms = manager_->GetFormRepository();
  KestrinCore::Form* form = forms->FindByTitle(*ToCoreString("Project"));
  ASSERT_TRUE(form);
  EXPECT_EQ(form->GetFields().GetCount(), 3);
  const AutoUuid formId(form->GetId());
  EXPECT_TRUE(UuidEquals(Find(QStringLiteral("First")).GetFormId(), formId.Get()));

  auto projectForms = [&] {
    manager_->ClearCache();
    const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Form*>> all(forms->GetAll());
    QStringList titles;
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Form*>> each(all->GetEnumerator());
    while (each->MoveNext()) titles << ToUnicodeString(each->GetCurrent()->GetTitle());
    return titles.filter(QStringLiteral("Project"));
  };
  ASSERT_EQ(Import(*NewImporter(), path), 0);
  EXPECT_EQ(projectForms().size(), 1);

  topic.formFields = {QStringLiteral("Tags")};
  ASSERT_EQ(Import(*NewImporter(), WriteTopic(topic)), 0);
  const QStringList titles = projectForms();
  ASSERT_EQ(titles.size(), 2);
  EXPECT_NE(titles[0], titles[1]);
}

TEST_F(Version3ImportTest, NotesWhoseTextCannotBeReadAreListed) {
  Version3Topic topic = SampleTopic(50);
  topic.nodes[1].content = QStringLiteral("text18");
  ASSERT_EQ(Import(*NewImporter(), WriteTopic(topic)), 0);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_TRUE(ui_.messages[0].startsWith(QStringLiteral("The text of the following notes could not be included")));
  EXPECT_TRUE(ui_.messages[0].endsWith(QStringLiteral("Second")));
}

TEST_F(Version3ImportTest, UnsupportedEmptyAndBrokenFiles) {
  {
    const QString empty = FilePath(QStringLiteral("empty.kio"));
    QFile file(empty);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_EQ(Import(*NewImporter(), empty), 0);
    ASSERT_EQ(Outline(section_).size(), 1u);
    EXPECT_FALSE(view_.GetActiveNoteId().IsNull());
  }
  section_ = MakeSection(QStringLiteral("Broken"), KestrinCore::PerspectiveType::Tree, {});
  EXPECT_EQ(Import(*NewImporter(), WriteTopic(SampleTopic(44))), Legacy3Result::kCancelled);
  EXPECT_EQ(ui_.messages.back().left(40), QStringLiteral("This file uses a file format, which is n"));

  const QString path = FilePath(QStringLiteral("cut.kio"));
  QByteArray cut = Version3Structure(SampleTopic(50));
  cut.chop(40);
  ASSERT_TRUE(WriteZipArchive(path, {{QStringLiteral("properties"), Properties(50)},
                                     {QStringLiteral("structure"), cut}}));
  ui_.messages.clear();
  EXPECT_EQ(Import(*NewImporter(), path), Legacy3Result::kCorrupted);
  EXPECT_EQ(ui_.messages, std::vector<QString>{QStringLiteral("The topic is corrupted and can't be opened.")});
  EXPECT_TRUE(Outline(section_).empty());

  // Silent: nothing is shown.
  ui_.messages.clear();
  Kestrin3TopicImporter silent(session_.get(), section_.Get(), &outline_, &view_, true, &mapper_);
  EXPECT_EQ(Import(silent, path), Legacy3Result::kCorrupted);
  EXPECT_TRUE(ui_.messages.empty());
}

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
