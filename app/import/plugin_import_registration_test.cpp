// Import plug-ins as the import command lists and runs them, over a real notebook: copies of
// the test plug-in in the program's plug-in folder, found by the import modules that the
// folder's registration installs.
#include <gtest/gtest.h>

#include <optional>

#include "api/attribute_repository.h"
#include "api/system_attributes.h"
#include "commands/application_commands.h"
#include "commands/import_modules.h"
#include "import/import_registration.h"
#include "import/importers/import_columns.h"
#include "import/importers/import_test_frame.h"
#include "import/importers/plugin_import.h"
#include "import/plugins/test_support_plugins.h"
#include "panes/note_list_columns.h"
#include "sessions/attribute_facade.h"
#include "sessions/core_lookups.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

using KestrinCore::AttributeType;

constexpr ImportResult kCommitted = ImportResult::kCommitted;
constexpr ImportResult kCancelled = ImportResult::kCancelled;
constexpr ImportResult kFailed = ImportResult::kFailed;

class PluginImportTest : public ImportTargetTest {
 protected:
  void SetUp() override {
    // The notebook opens with the services the import folder adds, as in the program.
    RegisterImport(registry_);
    ImportTargetTest::SetUp();
    CreateOptions();
    registry_.RunStartUp();
    section_ = MakeSection(QStringLiteral("Plugged"), KestrinCore::PerspectiveType::Tree, {});
    frame_ = std::make_unique<ImportFrame>(session_.get(), section_.Get(),
                                           KestrinCore::PerspectiveType::Tree);
    SetColumnAttribute(frame_->tree.CreateColumn(QStringLiteral("Title")),
                       GetSystemAttributeId(SystemAttributeIndex::kTitle));
    // "Status" is taken by a number column, "Owner" is a text column the import reuses.
    AddUserColumn({QStringLiteral("Status"), 1, 1, QString()});
    ownerId_ = AddUserColumn({QStringLiteral("Owner"), 0, 0, QString()});
    SetColumnAttribute(frame_->tree.CreateColumn(QStringLiteral("Priority")),
                       GetSystemAttributeId(SystemAttributeIndex::kPriority));
  }
  void TearDown() override {
    frame_.reset();
    DestroyOptions();
    ImportTargetTest::TearDown();
  }
  AutoUuid AddUserColumn(const ColumnBlueprint& blueprint) {
    const CoreUuidPtr id = FindOrCreateColumnAttribute(*manager_, blueprint, GetCategoryName());
    SetColumnAttribute(frame_->tree.CreateColumn(blueprint.title), *id);
    return AutoUuid(*id);
  }
  // The module of the plug-in whose library has that file name.
  std::optional<ImportModule> Module(const QString& fileName) {
    // As the import command lists them, from what the import folder added.
    for (ImportModule& module : ApplicationCommandPartsOf(registry_).pluginImports())
      if (QFileInfo(module.pluginFile).fileName() == fileName) return module;
    return std::nullopt;
  }
  // Empty without the plug-in.
  std::optional<ImportResult> Run(const QString& fileName, const char* scenario = nullptr) {
    if (scenario != nullptr) TestPluginHome::SetScenario(scenario);
    const std::optional<ImportModule> module = Module(fileName);
    EXPECT_TRUE(module.has_value()) << fileName.toStdString();
    if (!module) return std::nullopt;
    return module->run(*frame_, QStringLiteral("/data/source.tpx"));
  }
  NoteFacade FindNote(const QString& title) {
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> items(
        manager_->GetNoteRepository()->GetTreeItems(section_.Get(), *GetNullUuid()));
    while (items->MoveNext()) {
      const NoteFacade note = NoteFacade::FromNoteId(*manager_, items->GetCurrent()->GetId());
      if (note.GetTitle() == title) return note;
    }
    return NoteFacade(nullptr, manager_);
  }
  AutoUuid AttributeId(AttributeType type, const char* title) {
    KestrinCore::Attribute* attribute = manager_->GetAttributeRepository()->FindByTypeAndTitle(
        static_cast<int32_t>(type), *ToCoreString(QString::fromUtf8(title)));
    return attribute != nullptr ? AutoUuid(attribute->GetId()) : AutoUuid();
  }
  static DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DateTime::FromDateAndTime(QDate(year, month, day), QTime(hour, minute, second));
  }

  TestPluginHome home_;
  AutoUuid section_;
  std::unique_ptr<ImportFrame> frame_;
  AutoUuid ownerId_;
};

TEST_F(PluginImportTest, ThePluginsModuleMakesItsNotesWithColumnsDatesContentAndAttachment) {
  home_.AddPlugin(QStringLiteral("sub/test.so"));
  const std::optional<ImportModule> module = Module(QStringLiteral("test.so"));
  ASSERT_TRUE(module.has_value());
  EXPECT_EQ(module->id, 0);
  EXPECT_EQ(module->caption, QStringLiteral("Test Import"));
  EXPECT_EQ(module->filter, QStringLiteral("Test Plugin Files|*.tpx"));
  EXPECT_EQ(module->kind, 1);
  home_.TakeCalls();
  ScopedTestProgress progress(*frame_);
  ASSERT_EQ(Run(QStringLiteral("test.so")), kCommitted);

  // The module list asked for the plug-in's information once more before the session.
  const QStringList calls =
      home_.TakeCalls().filter(QRegularExpression(QStringLiteral("^(?!GetPluginInfo)")));
  ASSERT_FALSE(calls.isEmpty());
  EXPECT_EQ(calls.first(), QStringLiteral("BeginImportSession /data/source.tpx 1"));
  // The two columns that are not user columns, the title's first.
  const QStringList available = calls.filter(QStringLiteral("GetAvailableCustomColumns"));
  ASSERT_EQ(available.size(), 1);
  EXPECT_TRUE(available.first().endsWith(QStringLiteral(" 2"))) << available.first().toStdString();
  EXPECT_EQ(calls.filter(QStringLiteral("ImportCustomColumn")).size(), 5);
  EXPECT_EQ(calls.filter(QStringLiteral("ImportCustomColumn")).first(),
            QStringLiteral("ImportCustomColumn  60"));
  EXPECT_EQ(calls.filter(QStringLiteral("ImportDocument")).size(), 4);
  // Each document record starts from the import presets.
  EXPECT_EQ(calls.filter(QStringLiteral("ImportDocument")).first(),
            QStringLiteral("ImportDocument Note -1"));
  EXPECT_EQ(calls.last(), QStringLiteral("EndImportSession 4"));
  EXPECT_EQ(progress.texts.size(), 3u);

  manager_->ClearCache();
  EXPECT_EQ(Outline(section_), Lines({QStringLiteral("First \u00fc"), QStringLiteral(" Child"),
                                      QStringLiteral("Oversize")}));
  const NoteFacade first = FindNote(QStringLiteral("First \u00fc"));
  ASSERT_TRUE(first.GetNote() != nullptr);
  EXPECT_EQ(first.GetSensitivity(), 2);
  EXPECT_EQ(first.GetPriority(), 0);
  EXPECT_EQ(first.GetComment(), QStringLiteral("a comment"));
  EXPECT_EQ(first.GetTagsText(), QStringLiteral("alpha, beta"));
  EXPECT_EQ(first.GetUrl(), QStringLiteral("https://example.org/1"));
  EXPECT_EQ(first.GetIcon(), 3);
  EXPECT_EQ(first.GetPercentCompleted(), 40);
  // 30 February and a date without leading zeros set nothing; a blank for the T is accepted.
  EXPECT_TRUE(first.GetStartedAt().IsEmpty());
  EXPECT_TRUE(first.GetCompletedAt().IsEmpty());
  EXPECT_EQ(first.GetDueDate(), At(2023, 7, 1, 12));
  EXPECT_EQ(first.GetCreated(), At(2023, 7, 1));
  EXPECT_EQ(first.GetUpdated(), At(2023, 7, 2, 10, 20, 30));
  EXPECT_TRUE(QString::fromUtf8(first.GetContentUtf8()).contains(QStringLiteral("Hello plug-in")));
  EXPECT_EQ(first.GetExternalContentName(), QStringLiteral("report.txt"));
  EXPECT_EQ(first.GetExternalContentSize(), 14u);

  // "Status" became "Status2"; "owner" found " Owner "'s column; the BEL in a value is a line
  // break, the one at its end trimmed away; the fifth value has no column.
  const AutoUuid status2 = AttributeId(AttributeType::Text, "Status2");
  ASSERT_FALSE(status2.Get().IsNull());
  EXPECT_EQ(first.GetValueText(status2.Get()), QStringLiteral("open\nnow"));
  EXPECT_EQ(first.GetValueText(ownerId_.Get()), QStringLiteral("Ann"));
  const AutoUuid review = AttributeId(AttributeType::DateTime, "Review");
  ASSERT_FALSE(review.Get().IsNull());
  EXPECT_EQ(first.GetDateTime(review.Get()), At(2023, 7, 1));
  const AutoUuid stage = AttributeId(AttributeType::SingleSelectList, "Stage");
  ASSERT_FALSE(stage.Get().IsNull());
  EXPECT_EQ(first.GetValueText(stage.Get()), QStringLiteral("Done"));

  // A buffer with size 0 is no content; a size beyond its buffer is cut to the buffer; a field
  // filled to the brim is read to its end and no further.
  const NoteFacade child = FindNote(QStringLiteral("Child"));
  EXPECT_FALSE(child.HasContent());
  EXPECT_EQ(child.GetValueText(status2.Get()), QStringLiteral("only"));
  const NoteFacade oversize = FindNote(QStringLiteral("Oversize"));
  EXPECT_EQ(QString::fromUtf8(oversize.GetContentUtf8()).count(QStringLiteral("abcde")), 1);
  EXPECT_EQ(oversize.GetUrl(), QString(256, u'u'));
}

TEST_F(PluginImportTest, SessionsEndOnEveryPathAfterTheyBeganAndFailuresLeaveNothing) {
  home_.AddPlugin(QStringLiteral("test.so"));
  struct Case {
    const char* scenario;
    ImportResult result;
    bool ended;
    std::vector<QString> notes;
  };
  const Case cases[] = {
      {"empty", kCommitted, true, {}},    {"cancel", kFailed, true, {}},
      {"columnsfail", kFailed, true, {}}, {"foreign", kFailed, true, {}},
      {"decline", kCancelled, false, {}}, {"oversize", kCommitted, true, {QStringLiteral("Big")}},
  };
  for (const Case& c : cases) {
    home_.TakeCalls();
    EXPECT_EQ(Run(QStringLiteral("test.so"), c.scenario), c.result) << c.scenario;
    EXPECT_EQ(home_.TakeCalls(QStringLiteral("EndImportSession")).size(), c.ended ? 1 : 0)
        << c.scenario;
    EXPECT_EQ(Outline(section_), c.notes) << c.scenario;
  }
  EXPECT_EQ(QString::fromUtf8(FindNote(QStringLiteral("Big")).GetContentUtf8())
                .count(QStringLiteral("xyz")),
            1);
}

TEST_F(PluginImportTest, LegacyTextsAndEscBetweenDocuments) {
  home_.AddPlugin(QStringLiteral("ansi.so"));
  {
    // Esc after the first document: nothing stays, and the plug-in is told the session ended.
    ScopedTestProgress progress(*frame_, 1);
    EXPECT_EQ(Run(QStringLiteral("ansi.so")), kCancelled);
    EXPECT_EQ(home_.TakeCalls(QStringLiteral("EndImportSession")).size(), 1);
    EXPECT_EQ(Outline(section_), Lines{});
  }
  ASSERT_EQ(Run(QStringLiteral("ansi.so")), kCommitted);
  EXPECT_EQ(Outline(section_).front(), QStringLiteral("Caf\u00e9"));
}

TEST_F(PluginImportTest, PluginsOutsideTheFolderOrWithoutTheirExportsFail) {
  // A module whose library is not where plug-ins live is never loaded.
  PluginInformation stranger;
  stranger.FileName = home_.AddPlugin(home_.Path(QStringLiteral("stranger.so")));
  stranger.ImportInterface = 1;
  home_.TakeCalls();
  EXPECT_EQ(ImportWithPlugin(*frame_, stranger, QString()), kFailed);
  EXPECT_TRUE(home_.TakeCalls().isEmpty());
}

}  // namespace
}  // namespace Kestrin
