// "View.Export" and "Application.Import" through the program's real start: a real notebook in
// the first main window, the module chooser, "Save As Text", the file dialogs and the messages
// answered as a user would, the written files checked on disk.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "api/core_values.h"
#include "api/note.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "base/app_analytics.h"
#include "base/command_routing.h"
#include "bridge/auto_uuid.h"
#include "bridge/core_strings.h"
#include "commands/main_form_collection.h"
#include "commands/notebook_open.h"
#include "export/export_dialogs.h"
#include "export/export_handler.h"
#include "export/import_export_list_dialog.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shared_main.h"
#include "platform/tree_list.h"
#include "program_test_support.h"
#include "services/test_services.h"
#include "sessions/core_lookups.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "startup/browser_test_support.h"
#include "startup/test_program_home.h"
#include "widgets/task_dialog_form.h"

namespace Kestrin {
namespace {

class RecordingClient final : public AppAnalyticsClient {
 public:
  bool IsEnabled() const override { return true; }
  void SetEnabled(bool) override {}
  void StartSession() override {}
  void EndSession() override {}
  void Track(const AppAnalyticsEvent& event) override {
    const auto id = event.GetAttributes().find(QStringLiteral("id"));
    if (event.GetName() == QLatin1String("command") && id != event.GetAttributes().end() &&
        (id->second == QLatin1String("View.Export") || id->second == QLatin1String("Application.Import"))) {
      const auto plugin = event.GetAttributes().find(QStringLiteral("plugin"));
      events << id->second + u'/' +
                    (plugin != event.GetAttributes().end() ? plugin->second : QString());
    }
  }
  QStringList events;
};

// Runs the answer on the next modal dialog of the class once it is the active one; a dialog of
// another class that shows meanwhile is closed so the scenario cannot hang on it.
template <class Form>
void WhenShown(std::function<void(Form&)> answer) {
  auto* timer = new QTimer;
  auto waited = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, answer, waited] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* form = dynamic_cast<Form*>(modal);
    if (form == nullptr) {
      if (++*waited < 20000) return;
      ADD_FAILURE() << "the expected dialog did not show";
      if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
      timer->stop();
      timer->deleteLater();
      return;
    }
    timer->stop();
    timer->deleteLater();
    answer(*form);
  });
  timer->start(1);
}

void Choose(TImportExportListDialog& chooser, int row) {
  chooser.ModulesList->setCurrentRow(row);
  chooser.OpenOnFinishEdit->setChecked(false);
  chooser.OkButton->click();
}

// The file dialog chooses the file (records what it proposed).
void AnswerFileDialog(const QString& file, QString* proposed = nullptr, QString* filter = nullptr) {
  WhenShown<QFileDialog>([file, proposed, filter](QFileDialog& dialog) {
    if (proposed != nullptr) {
      auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      *proposed = edit != nullptr ? edit->text() : QString();
    }
    if (filter != nullptr) *filter = dialog.selectedNameFilter();
    if (file.isEmpty()) {
      dialog.reject();
      return;
    }
    // The program's own code asks before replacing; Qt's question would come on top.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.selectFile(file);
    static_cast<QDialog&>(dialog).accept();
  });
}

void AnswerMessage(QStringList& messages) {
  WhenShown<TTaskDialogForm>([&messages](TTaskDialogForm& box) {
    messages << box.MessageLabel->text().replace(u'\n', u'\r');
    box.accept();
  });
}

QByteArray Bytes(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString Sql(const QString& file, const QString& query) {
  QProcess sqlite;
  sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), file, query});
  sqlite.waitForFinished(60000);
  return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed() +
         QString::fromUtf8(sqlite.readAllStandardError()).trimmed();
}

const QString kTasksNotes = QStringLiteral(
    "SELECT count(*) FROM note JOIN section ON note.section_id = section.id WHERE section.title || '' = 'Tasks'");

void Scenario(const QString& home) {
  RecordingClient client;
  SetAnalyticsClientSource([&client] { return &client; });
  const QString file = QDir(home).filePath(QStringLiteral("Export.knb"));
  {
    FallibleEntityManagerPtr made = OpenEntityManager(file);
    ASSERT_TRUE(made && made->IsValid());
    KestrinCore::EntityManager& manager = *made->GetValue();
    KestrinCore::Section* section = CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Tasks"),
                                                  KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Other"), KestrinCore::PerspectiveType::Tree,
                  *GetNullUuid());
    KestrinCore::Outline* outline = manager.GetOutline(section->GetId());
    OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
    KestrinCore::Note* alpha = builder->AddLastChild(outline->GetRoot(), GetDefaultNoteTemplateId());
    alpha->SetTitle(*ToCoreString(QStringLiteral("Alpha")));
    builder->AddLastChild(alpha, GetDefaultNoteTemplateId())->SetTitle(*ToCoreString(QStringLiteral("Alpha one")));
    builder->AddLastChild(outline->GetRoot(), GetDefaultNoteTemplateId())->SetTitle(*ToCoreString(QStringLiteral("Beta")));
    ASSERT_EQ(manager.Flush(), KestrinCore::ErrorCode::Success);
  }
  GetSharedMain()->FormCreate();
  MainFormCollection* windows = GetMainFormCollection();
  ASSERT_TRUE(windows != nullptr && windows->GetCount() == 1);
  auto* window = dynamic_cast<TMain*>(windows->GetAll()[0].Get());
  ASSERT_NE(window, nullptr);
  window->show();
  ASSERT_TRUE(OpenOrCreateNotebookFile(file, true, QString()));
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  ASSERT_NE(session, nullptr);
  KestrinCore::Section* tasks =
      session->GetEntityManager()->GetSectionRepository()->FindByTitle(*ToCoreString(QStringLiteral("Tasks")));
  ASSERT_NE(tasks, nullptr);
  View* view = window->GetWindow()->FindSectionView(session, tasks->GetId());
  ASSERT_NE(view, nullptr);
  window->GetWindow()->ActivateView(view);
  QApplication::processEvents();

  Options* options = GetOptions();
  const QString external = QDir(home).filePath(QStringLiteral("external"));
  QDir().mkpath(external);
  options->SetFileLocation(kExternalFilesLocation, external);
  options->openAfterExport = false;
  EXPECT_TRUE(GetCommandState("View.Export", nullptr).GetEnabled());

  // A cancelled chooser exports nothing and counts nothing.
  WhenShown<TImportExportListDialog>([](TImportExportListDialog& chooser) {
    EXPECT_EQ(chooser.ModulesList->count(), 5);
    EXPECT_EQ(chooser.ModulesList->item(0)->text(), QStringLiteral("Text, Ms Word, RTF, or HTML file"));
    EXPECT_EQ(chooser.ModulesList->item(4)->text(), QStringLiteral("TreePad Lite"));
    chooser.CancelButton->click();
  });
  ExecuteCommand("View.Export", nullptr);
  EXPECT_TRUE(client.events.isEmpty());

  // "Save As Text" cancelled after the first module still counts; the remembered extension
  // picks the file type and the proposed name.
  for (const auto& [extension, expectedFilter] :
       {std::pair{QStringLiteral(".txt"), QStringLiteral("Plain Text (*.txt)")},
        std::pair{QStringLiteral(".htm"), QStringLiteral("Web Page (*.html *.htm)")}}) {
    options->exportExt = extension;
    QString proposed, filter;
    WhenShown<TImportExportListDialog>([&](TImportExportListDialog& chooser) {
      WhenShown<TExportDialog>([&](TExportDialog& save) {
        proposed = save.FileEdit->text();
        AnswerFileDialog(QString(), nullptr, &filter);
        save.BrowseButton->click();
        save.CancelButton->click();
      });
      Choose(chooser, 0);
    });
    ExecuteCommand("View.Export", nullptr);
    EXPECT_EQ(proposed, QDir(external).filePath(QStringLiteral("Tasks") + extension));
    EXPECT_EQ(filter, expectedFilter);
  }
  EXPECT_EQ(client.events, QStringList({QStringLiteral("View.Export/WebPageInternal"),
                                        QStringLiteral("View.Export/WebPageInternal")}));

  // A bare name lands in the external-files folder as RTF; a rooted one without extension is
  // written exactly there, as plain text.
  const QString rooted = QDir(home).filePath(QStringLiteral("out/plain"));
  for (const QString& typed : {QStringLiteral("report"), rooted}) {
    WhenShown<TImportExportListDialog>([&](TImportExportListDialog& chooser) {
      WhenShown<TExportDialog>([&](TExportDialog& save) {
        save.FileEdit->setText(typed);
        save.OkButton->click();
      });
      Choose(chooser, 0);
    });
    ExecuteCommand("View.Export", nullptr);
  }
  const QByteArray rtf = Bytes(QDir(external).filePath(QStringLiteral("report.rtf")));
  EXPECT_TRUE(rtf.startsWith("{\\rtf")) << rtf.left(40).toStdString();
  const QByteArray plain = Bytes(rooted);
  EXPECT_FALSE(plain.startsWith("{\\rtf"));
  EXPECT_TRUE(plain.contains("Alpha one")) << plain.left(80).toStdString();
  EXPECT_EQ(options->exportExt, QString());

  // The notebook export: never onto the notebook itself, also not through a link to it.
  const QString link = QDir(home).filePath(QStringLiteral("link.knb"));
  ASSERT_TRUE(QFile::link(file, link));
  const QByteArray before = Bytes(file);
  QStringList messages;
  QString notebookProposed;
  options->exportExt = QString();
  for (const QString& target : {file, link}) {
    WhenShown<TImportExportListDialog>([&](TImportExportListDialog& chooser) {
      chooser.ModulesList->setCurrentRow(1);
      EXPECT_FALSE(chooser.ExportSectionsOptionsPanel->isHidden());
      EXPECT_TRUE(chooser.ExportCurrentSectionRadio->isChecked());
      chooser.ExportAllSectionsRadio->setChecked(true);
      AnswerFileDialog(target, &notebookProposed);
      AnswerMessage(messages);
      chooser.OkButton->click();
    });
    ExecuteCommand("View.Export", nullptr);
  }
  EXPECT_EQ(messages, QStringList({QStringLiteral("Cannot export notebook to itself!"),
                                   QStringLiteral("Cannot export notebook to itself!")}));
  EXPECT_EQ(notebookProposed, QStringLiteral("Export"));
  EXPECT_TRUE(Bytes(file) == before);

  // Every section into a new notebook, sound by SQLite's check (through the library, which knows
  // the collations) and holding the source's sections and notes by the sqlite3 tool.
  const QString copy = QDir(home).filePath(QStringLiteral("copy.knb"));
  WhenShown<TImportExportListDialog>([&](TImportExportListDialog& chooser) {
    chooser.ModulesList->setCurrentRow(1);
    chooser.ExportAllSectionsRadio->setChecked(true);
    AnswerFileDialog(copy);
    chooser.OkButton->click();
  });
  ExecuteCommand("View.Export", nullptr);
  EXPECT_EQ(NotebookIntegrity(copy), QStringLiteral("ok"));
  EXPECT_EQ(Sql(copy, kTasksNotes), Sql(file, kTasksNotes));
  EXPECT_GE(Sql(copy, kTasksNotes).toInt(), 3);
  const QString sections = QStringLiteral("SELECT count(*) FROM section WHERE title || '' IN ('Tasks', 'Other')");
  EXPECT_EQ(Sql(copy, sections), QStringLiteral("2"));

  // A failing export leaves the file the user chose as it was, and nothing beside it.
  const QString keep = QDir(home).filePath(QStringLiteral("keep.knb"));
  {
    QFile f(keep);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("an earlier notebook");
  }
  SetNotebookExportStep([](KestrinCore::EntityManager&, KestrinCore::EntityManager&, const KestrinCore::Uuid&,
                           KestrinCore::ImportListener*) { return 2; });
  messages.clear();
  WhenShown<TImportExportListDialog>([&](TImportExportListDialog& chooser) {
    chooser.ModulesList->setCurrentRow(1);
    AnswerFileDialog(keep);
    AnswerMessage(messages);
    chooser.OkButton->click();
  });
  ExecuteCommand("View.Export", nullptr);
  SetNotebookExportStep({});
  EXPECT_EQ(messages, QStringList({QStringLiteral(
                          "The export could not be completed because the destination notebook could not be written."
                          "\r\rCheck available disk space and write access, then try again.")}));
  EXPECT_EQ(Bytes(keep), QByteArray("an earlier notebook"));
  EXPECT_EQ(QDir(home).entryList({QStringLiteral(".keep*")}, QDir::Files | QDir::Hidden), QStringList());

  // The import command offers the same chooser in import mode; the notebook module brings the
  // exported copy's notes in as one undo step and one usage event.
  client.events.clear();
  EXPECT_TRUE(GetCommandState("Application.Import", nullptr).GetEnabled());
  const QString other = QDir(home).filePath(QStringLiteral("Other.knb"));
  ASSERT_TRUE(QFile::copy(copy, other));
  const QString sectionsBefore = Sql(file, QStringLiteral("SELECT count(*) FROM section"));
  WhenShown<TImportExportListDialog>([&](TImportExportListDialog& chooser) {
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Import"));
    ASSERT_GT(chooser.ModulesList->count(), 0);
    EXPECT_EQ(chooser.ModulesList->item(0)->text(), QStringLiteral("Kestrin Notebook"));
    chooser.ModulesList->setCurrentRow(0);
    EXPECT_FALSE(chooser.ImportSectionsOptionsPanel->isHidden());
    EXPECT_TRUE(chooser.CurrentNotebookRadio->isChecked());
    AnswerFileDialog(other);
    chooser.OkButton->click();
  });
  ExecuteCommand("Application.Import", nullptr);
  EXPECT_EQ(client.events, QStringList({QStringLiteral("Application.Import/NotebookInternal")}));
  EXPECT_EQ(Sql(file, QStringLiteral("SELECT count(*) FROM section")).toInt(), sectionsBefore.toInt() + 2);

  // Into itself: refused, no event.
  messages.clear();
  WhenShown<TImportExportListDialog>([&](TImportExportListDialog& chooser) {
    chooser.ModulesList->setCurrentRow(0);
    AnswerFileDialog(file);
    AnswerMessage(messages);
    chooser.OkButton->click();
  });
  ExecuteCommand("Application.Import", nullptr);
  EXPECT_EQ(messages, QStringList({QStringLiteral("Cannot import notebook into itself!")}));
  EXPECT_EQ(client.events.size(), 1);
  SetAnalyticsClientSource({});
}

int RunScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  return RunReporting([&] { EXPECT_EQ(RunRealProgram([&] { Scenario(folder.path()); }), 0); });
}

TEST(ExportProgramTest, ExportAndImportThroughTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunScenario()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Kestrin
