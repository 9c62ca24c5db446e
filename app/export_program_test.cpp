// "View.Export" and "Application.Import" through the program's real start: a real notebook in
// the first main window, the module chooser, "Save As Text", the file dialogs and the messages
// answered as a user would, the written files checked on disk.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <optional>

#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/core_values.h"
#include "api/note.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "base/app_analytics.h"
#include "base/file_locations.h"
#include "base/test_analytics.h"
#include "build_paths.h"
#include "commands/command_routing.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/notebook_create.h"
#include "commands/notebook_open.h"
#include "export/export_dialogs.h"
#include "export/export_handler.h"
#include "export/import_export_list_dialog.h"
#include "import/importers/import_columns.h"
#include "interop/auto_uuid.h"
#include "interop/core_strings.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shared_main.h"
#include "panes/note_list_columns.h"
#include "platform/desktop_launcher.h"
#include "platform/tree_list.h"
#include "program_test_notebooks.h"
#include "program_test_support.h"
#include "services/test_services.h"
#include "sessions/attribute_facade.h"
#include "sessions/core_lookups.h"
#include "sessions/note_facade.h"
#include "sessions/note_value_texts.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/scoped_transaction.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "startup/browser_test_support.h"
#include "startup/test_program_home.h"
#include "widgets/task_dialog_form.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace export_program_test {

// Opens the notebook in the window and activates the view of its "Tasks" section; null when
// any step fails.
View* OpenTasksView(TMain& window, const QString& file, CoreSession*& session) {
  // Each step needs the one before it: the file is opened, its session is looked up by file name,
  // the section by title in that session, and the view by the section's id. The caller's session
  // stays set even when a later step returns null.
  if (!OpenOrCreateNotebookFile(file, true, QString())) return nullptr;
  session = GetOpenCoreSessions()->FindByFileName(file);
  if (session == nullptr) return nullptr;
  KestrinCore::Section* tasks = session->GetEntityManager()->GetSectionRepository()->FindByTitle(
      *ToCoreString(QStringLiteral("Tasks")));
  if (tasks == nullptr) return nullptr;
  View* view = window.As<MainWindowRole>().GetWindow()->FindSectionView(session, tasks->GetId());
  if (view == nullptr) return nullptr;
  window.As<MainWindowRole>().GetWindow()->ActivateView(view);
  // Events posted by the activation are handled before the frame is asked for. The wait after it
  // applies only to a TViewFrame; with another kind of frame the view is returned at once.
  QApplication::processEvents();
  if (auto* frame = dynamic_cast<TViewFrame*>(view->GetFrameCore())) WaitForOpeningNote(*frame);
  return view;
}

// Keeps the usage events of the two tested commands as "id/plugin" and drops the rest, so a
// scenario can compare the whole list exactly, order and repeats included.
class RecordingClient final : public AppAnalyticsClient {
 public:
  bool IsEnabled() const override { return true; }
  void SetEnabled(bool) override {}
  void StartSession() override {}
  void EndSession() override {}
  void Track(const AppAnalyticsEvent& event) override {
    // Looked up before the event name is checked, so the result may be the end iterator; the
    // condition tests for that before it reads the value.
    const auto id = event.GetAttributes().find(QStringLiteral("id"));
    if (event.GetName() == QLatin1String("command") && id != event.GetAttributes().end() &&
        (id->second == QLatin1String("View.Export") ||
         id->second == QLatin1String("Application.Import"))) {
      // An event without a plugin attribute is still recorded, as the id with a bare slash such as
      // "View.Export/", so it shows up in a comparison and is not lost.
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
  // Arm this before the call that opens the dialog, because that call doesn't return until the
  // dialog closes. The poll then runs in the dialog's own event loop. The timer lives on the heap
  // since this function returns long before it fires, and both ways out of the poll delete it.
  auto* timer = new QTimer;
  // Shared because the lambda is copied into the connection and its own captures are const; the
  // count has to live outside it.
  auto waited = std::make_shared<int>(0);
  // The answer is copied in, but whatever it captured by reference must still exist when the
  // dialog shows.
  QObject::connect(timer, &QTimer::timeout, [timer, answer, waited] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* form = dynamic_cast<Form*>(modal);
    if (form == nullptr) {
      // One poll each millisecond at best, so 20000 polls give the dialog at least some 20
      // seconds. Until then another modal dialog is left alone, which allows several answers for
      // different classes to be armed together, each waiting for its own.
      if (++*waited < 20000) return;
      ADD_FAILURE() << "the expected dialog did not show";
      // With no modal widget, or one that is not a QDialog, the cast gives null and there is
      // nothing to close; the failure is recorded either way.
      if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
      timer->stop();
      timer->deleteLater();
      return;
    }
    // Stopped before the answer runs: the answer may open further dialogs, and their event loops
    // would otherwise fire this timer again and give the answer twice.
    timer->stop();
    timer->deleteLater();
    answer(*form);
  });
  timer->start(1);
}

// Clicking OK comes last because it can lead straight to the module's next dialog; answers for
// that one must be armed before this is called.
void Choose(TImportExportListDialog& chooser, int row) {
  chooser.ModulesList->setCurrentRow(row);
  chooser.OpenOnFinishEdit->setChecked(false);
  chooser.OkButton->click();
}

// The file dialog chooses the file (records what it proposed).
void AnswerFileDialog(const QString& file, QString* proposed = nullptr, QString* filter = nullptr) {
  // The path is copied into the answer, but the two output pointers must stay valid until the
  // dialog has been answered.
  WhenShown<QFileDialog>([file, proposed, filter](QFileDialog& dialog) {
    if (proposed != nullptr) {
      // The name edit is found by the object name it has inside Qt's own dialog widget. When there
      // is no such child, the proposal is recorded as empty.
      auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      *proposed = edit != nullptr ? edit->text() : QString();
    }
    if (filter != nullptr) *filter = dialog.selectedNameFilter();
    // An empty path stands for the user's Cancel. The name and filter are recorded before this, so
    // a cancelled dialog still reports them.
    if (file.isEmpty()) {
      dialog.reject();
      return;
    }
    // The program's own code asks before replacing; Qt's question would come on top.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.selectFile(file);
    // QFileDialog declares accept() protected, so it is called through the public one of QDialog.
    // The call is virtual, and the file dialog's own version still runs.
    static_cast<QDialog&>(dialog).accept();
  });
}

// The list is held by reference and must outlive the message box.
void AnswerMessage(QStringList& messages) {
  WhenShown<TTaskDialogForm>([&messages](TTaskDialogForm& box) {
    // Line breaks are stored as carriage returns, so expected texts spell a blank line as "\r\r".
    messages << box.MessageLabel->text().replace(u'\n', u'\r');
    box.accept();
  });
}

// A file that can't be opened gives the marker "<missing>", which keeps it apart from an empty
// file and makes a failed comparison readable.
QByteArray Bytes(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Asks a separate read-only process, so the answer comes from what has reached the file and not
// from the running program's memory. Error output is appended to the result: a failed query then
// differs from the expected text, and toInt() on it gives 0.
QString Sql(const QString& file, const QString& query) {
  QProcess sqlite;
  sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), file, query});
  sqlite.waitForFinished(60000);
  return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed() +
         QString::fromUtf8(sqlite.readAllStandardError()).trimmed();
}

// Joining the title with an empty string makes it an expression without the column's collation.
// The sqlite3 tool can then compare it without knowing the program's own collations.
const QString kTasksNotes = QStringLiteral(
    "SELECT count(*) FROM note JOIN section ON note.section_id = section.id WHERE section.title || "
    "'' = 'Tasks'");

// usage: where the program's usage client hands its events.
void Scenario(const QString& home, AppAnalyticsClient*& usage) {
  RecordingClient client;
  // Declared after the client, so it is destroyed first and the watching ends while the client
  // still exists.
  const WatchedUsage watching(usage, client);
  const QString file = QDir(home).filePath(QStringLiteral("Export.knb"));
  {
    // The notebook is built and flushed in a block of its own, so this manager is gone before the
    // program opens the same file.
    FallibleEntityManagerPtr made = OpenEntityManager(file);
    ASSERT_TRUE(made && made->IsValid());
    KestrinCore::EntityManager& manager = *made->GetValue();
    KestrinCore::Section* section =
        CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Tasks"),
                      KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    // Gets no notes here. It is the second section that lets the later checks tell "all sections"
    // from "current section".
    CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Other"),
                  KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    KestrinCore::Outline* outline = manager.GetOutline(section->GetId());
    OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
    KestrinCore::Note* alpha =
        builder->AddLastChild(outline->GetRoot(), GetDefaultNoteTemplateId());
    alpha->SetTitle(*ToCoreString(QStringLiteral("Alpha")));
    // A child of Alpha, not of the root, so the tree has two levels. Tasks ends up with three
    // notes: Alpha, Alpha one and Beta.
    builder->AddLastChild(alpha, GetDefaultNoteTemplateId())
        ->SetTitle(*ToCoreString(QStringLiteral("Alpha one")));
    builder->AddLastChild(outline->GetRoot(), GetDefaultNoteTemplateId())
        ->SetTitle(*ToCoreString(QStringLiteral("Beta")));
    // The ASSERT macros return from the function they stand in, so the program isn't started on a
    // notebook that was not written.
    ASSERT_EQ(manager.Flush(), KestrinCore::ErrorCode::Success);
  }
  TMain* window = StartFirstMainWindow();
  ASSERT_NE(window, nullptr);
  CoreSession* session = nullptr;
  View* view = OpenTasksView(*window, file, session);
  ASSERT_NE(view, nullptr);

  Options* options = GetOptions();
  const QString external = QDir(home).filePath(QStringLiteral("external"));
  QDir().mkpath(external);
  // The text export builds its proposed path from this folder, and a name typed without a folder
  // ends up here too.
  options->SetFileLocation(kExternalFilesLocation, external);
  // This scenario registers no recording launcher, so no export in it may hand its file to the
  // desktop.
  options->openAfterExport = false;
  EXPECT_TRUE(GetCommandState("View.Export", nullptr).GetEnabled());

  // A cancelled chooser exports nothing and counts nothing.
  WhenShown<TImportExportListDialog>([](TImportExportListDialog& chooser) {
    // Pins the row numbers used further down: row 0 is the text module and row 1 the notebook
    // module. The plug-in scenario counts its own rows on from these five.
    EXPECT_EQ(chooser.ModulesList->count(), 5);
    EXPECT_EQ(chooser.ModulesList->item(0)->text(),
              QStringLiteral("Text, Ms Word, RTF, or HTML file"));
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
    // The answers are nested in the order the dialogs open: the chooser's answer arms the save
    // dialog's, which arms the file dialog's before it clicks Browse. Arming one after its click
    // would be too late, as the click doesn't return while the dialog is open.
    WhenShown<TImportExportListDialog>([&](TImportExportListDialog& chooser) {
      WhenShown<TExportDialog>([&](TExportDialog& save) {
        proposed = save.FileEdit->text();
        // The empty path cancels the browse dialog, but the selected filter is read first.
        AnswerFileDialog(QString(), nullptr, &filter);
        save.BrowseButton->click();
        save.CancelButton->click();
      });
      Choose(chooser, 0);
    });
    ExecuteCommand("View.Export", nullptr);
    // For ".htm" this is "Tasks.htm" in the external folder, with the section title as the base
    // name.
    EXPECT_EQ(proposed, QDir(external).filePath(QStringLiteral("Tasks") + extension));
    EXPECT_EQ(filter, expectedFilter);
  }
  // One event for each of the two rounds and none from the cancelled chooser. Both extensions are
  // counted under the same module name.
  EXPECT_EQ(client.events, QStringList({QStringLiteral("View.Export/WebPageInternal"),
                                        QStringLiteral("View.Export/WebPageInternal")}));

  // A section title that is no file name proposes none.
  auto retitle = [&](const QString& title) {
    // The title is changed through the open session in a transaction. A section that isn't found
    // leaves this lambda before the commit.
    ScopedTransaction transaction(session);
    KestrinCore::Section* section =
        session->GetEntityManager()->GetSectionRepository()->Find(view->GetSectionId());
    ASSERT_NE(section, nullptr);
    section->SetTitle(*ToCoreString(title));
    transaction.Commit();
  };
  retitle(QStringLiteral("a/b"));
  // The expected proposal is an empty string, so the start value must be something else; otherwise
  // a save dialog that never showed would pass.
  QString slashProposed = QStringLiteral("<not shown>");
  WhenShown<TImportExportListDialog>([&](TImportExportListDialog& chooser) {
    WhenShown<TExportDialog>([&](TExportDialog& save) {
      slashProposed = save.FileEdit->text();
      save.CancelButton->click();
    });
    Choose(chooser, 0);
  });
  ExecuteCommand("View.Export", nullptr);
  EXPECT_EQ(slashProposed, QString());
  // Put back because the later database queries select the section by the title "Tasks".
  retitle(QStringLiteral("Tasks"));

  // A bare name lands in the external-files folder as RTF; a rooted one without extension is
  // written exactly there, as plain text.
  const QString rooted = QDir(home).filePath(QStringLiteral("out/plain"));
  // "report" becomes report.rtf in the external folder, while the second path is kept as typed.
  // Its folder "out" is not created by this scenario, so the export has to create it.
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
  // The check before this would also hold for a file that was not written; finding a note's title
  // proves that the export produced it.
  EXPECT_TRUE(plain.contains("Alpha one")) << plain.left(80).toStdString();
  // The last typed path had no extension, so an empty one is remembered in place of the ".htm" set
  // earlier.
  EXPECT_EQ(options->exportExt, QString());

  // The notebook export: never onto the notebook itself, also not through a link to it.
  const QString link = QDir(home).filePath(QStringLiteral("link.knb"));
  ASSERT_TRUE(QFile::link(file, link));
  // Taken before the refused exports so that the notebook can be compared byte for byte
  // afterwards.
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
      // The file dialog and the message follow from the same OK click, so both answers are armed
      // before it. Their classes differ, so neither takes the other's dialog.
      AnswerFileDialog(target, &notebookProposed);
      AnswerMessage(messages);
      chooser.OkButton->click();
    });
    ExecuteCommand("View.Export", nullptr);
  }
  // One refusal per round: first for the notebook's own path, then for the link.
  EXPECT_EQ(messages, QStringList({QStringLiteral("Cannot export notebook to itself!"),
                                   QStringLiteral("Cannot export notebook to itself!")}));
  // The base name of Export.knb without its extension. The variable is overwritten in each round,
  // so this is the proposal of the second one.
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
  // Equal results alone could mean that both queries failed with the same text. Error text
  // converts to 0, so requiring at least the three notes made above rules that out.
  EXPECT_GE(Sql(copy, kTasksNotes).toInt(), 3);
  const QString sections =
      QStringLiteral("SELECT count(*) FROM section WHERE title || '' IN ('Tasks', 'Other')");
  EXPECT_EQ(Sql(copy, sections), QStringLiteral("2"));

  // A failing export, whether the copy or the commit of the new notebook fails, leaves the file
  // the user chose as it was, and nothing beside it.
  const QString keep = QDir(home).filePath(QStringLiteral("keep.knb"));
  {
    // Plain text is enough here, since the file is only compared afterwards and not opened as a
    // notebook.
    QFile f(keep);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("an earlier notebook");
  }
  const std::pair<const char*, NotebookExportStep> failures[] = {
      {"copy", [](KestrinCore::EntityManager&, KestrinCore::EntityManager&,
                  const KestrinCore::Uuid&, KestrinCore::ImportListener*) { return 2; }},
      // An inner transaction given up makes the export's own commit fail.
      {"commit",
       [](KestrinCore::EntityManager&, KestrinCore::EntityManager& target, const KestrinCore::Uuid&,
          KestrinCore::ImportListener*) {
         target.BeginTransaction();
         target.AbandonTransaction();
         return 1;
       }},
  };
  for (const auto& [failing, step] : failures) {
    SCOPED_TRACE(failing);
    // Emptied so that each round compares exactly one message.
    messages.clear();
    WhenShown<TImportExportListDialog>([&](TImportExportListDialog& chooser) {
      chooser.ModulesList->setCurrentRow(1);
      AnswerFileDialog(keep);
      AnswerMessage(messages);
      chooser.OkButton->click();
    });
    // The view command's handler with the failing copy in place of the export service's.
    CreateExportHandler(*window->As<MainWindowRole>().GetWindow()->GetActiveView()->GetFrameCore(),
                        nullptr, {}, step)
        ->Run();
    EXPECT_EQ(messages, QStringList({QStringLiteral(
                            "The export could not be completed because the destination notebook "
                            "could not be written."
                            "\r\rCheck available disk space and write access, then try again.")}));
    // The user chose this existing file as the target, so its old content must survive both kinds
    // of failure.
    EXPECT_EQ(Bytes(keep), QByteArray("an earlier notebook"));
    // Looks for leftovers named after the target with a leading dot. Such names count as hidden on
    // Unix and are listed only with QDir::Hidden.
    EXPECT_EQ(QDir(home).entryList({QStringLiteral(".keep*")}, QDir::Files | QDir::Hidden),
              QStringList());
  }

  // The import command offers the same chooser in import mode; the notebook module brings the
  // exported copy's notes in as one undo step and one usage event.
  client.events.clear();
  EXPECT_TRUE(GetCommandState("Application.Import", nullptr).GetEnabled());
  const QString other = QDir(home).filePath(QStringLiteral("Other.knb"));
  ASSERT_TRUE(QFile::copy(copy, other));
  // Kept as a count because the import adds sections even where the titles already exist: Tasks
  // and Other arrive beside the notebook's own, which makes two more.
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
  // Two sections came in, yet the command is counted once.
  EXPECT_EQ(client.events, QStringList({QStringLiteral("Application.Import/NotebookInternal")}));
  EXPECT_EQ(Sql(file, QStringLiteral("SELECT count(*) FROM section")).toInt(),
            sectionsBefore.toInt() + 2);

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
  // Still the one event of the successful import before it.
  EXPECT_EQ(client.events.size(), 1);

  // Into a new section: the window opens it with its first note before the module runs; a
  // cancelled file dialog keeps that note, an import replaces it.
  const QString tree = QDir(home).filePath(QStringLiteral("tree.hjt"));
  {
    QFile f(tree);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Holds a single node, so a correct import into a new section can be recognized by a count of
    // exactly one note.
    f.write(
        "<Treepad version 4.0>\r\n<node>\r\nImported A\r\n0\r\nbody\r\n<end node> 5P9i0s8y19Z\r\n");
  }
  options->newSectionType = kTreeNewSectionType;
  // The empty path cancels the file dialog for "Fresh"; "Imported" reads the tree file.
  for (const auto& [name, chosen] : {std::pair{QStringLiteral("Fresh"), QString()},
                                     std::pair{QStringLiteral("Imported"), tree}}) {
    WhenShown<TImportExportListDialog>(
        [&, name = name, chosen = chosen](TImportExportListDialog& chooser) {
          // The row is searched by its text because the import list has its own order. The match
          // is exact, so "TreePad Lite" would not be taken for it.
          for (int row = 0; row < chooser.ModulesList->count(); ++row)
            if (chooser.ModulesList->item(row)->text() == QLatin1String("TreePad"))
              chooser.ModulesList->setCurrentRow(row);
          EXPECT_FALSE(chooser.ImportNotesOptionsPanel->isHidden());
          chooser.NewSectionRadio->setChecked(true);
          chooser.NewSectionNameEdit->setText(name);
          AnswerFileDialog(chosen);
          chooser.OkButton->click();
        });
    ExecuteCommand("Application.Import", nullptr);
    // The new section's view must be the active one after both rounds, the cancelled one included.
    View* shown = window->As<MainWindowRole>().GetWindow()->GetActiveView();
    ASSERT_NE(shown, nullptr);
    const KestrinCore::Section* section =
        session->GetEntityManager()->GetSectionRepository()->Find(shown->GetSectionId());
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(ToUnicodeString(section->GetTitle()), name);
  }
  const auto notesOf = [&](const QString& title) {
    return Sql(file, QStringLiteral(
                         "SELECT count(*) FROM note JOIN section ON note.section_id = section.id "
                         "WHERE section.title || '' = '%1'")
                         .arg(title));
  };
  // The one note is the empty first note that the window made with the section.
  EXPECT_EQ(notesOf(QStringLiteral("Fresh")), QStringLiteral("1"));
  // The imported note took the place of the new section's empty one.
  EXPECT_EQ(notesOf(QStringLiteral("Imported")), QStringLiteral("1"));
  // The refused import and the cancelled "Fresh" added nothing; only the tree import joins the
  // earlier event. A cancelled file dialog is thus not counted here, unlike a cancelled "Save As
  // Text".
  EXPECT_EQ(client.events.size(), 2);
}

// The files the desktop was asked to open.
class RecordingLauncher final : public DesktopLauncher {
 public:
  // Records the local path and reports success without starting a program.
  bool OpenUrl(const QUrl& url) override {
    opened << url.toLocalFile();
    return true;
  }
  bool OpenWith(const QString&) override { return true; }
  bool Confirm(const QString&) override { return true; }
  QStringList opened;
};

// The same built library is copied under whatever name is given. The scenario expects different
// behavior from test.so, testnofile.so and testnone.so, so the file name is what tells them apart.
QString InstallTestPlugin(const QString& name) {
  const QString target = QDir(GetPluginsFolder()).filePath(name);
  QDir().mkpath(GetPluginsFolder());
  // QFile::copy doesn't overwrite, so an earlier copy has to go first.
  QFile::remove(target);
  EXPECT_TRUE(QFile::copy(QString::fromUtf8(BuildPaths::TestPlugin()), target));
  QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return target;
}

// The chooser's row of the plug-in library of that file name; -1 when not listed.
int PluginRow(TImportExportListDialog& chooser, const QString& fileName) {
  // The module's details can be had only for the selected row, so the search moves the selection.
  // It stays on the match, or on the last row when there is none.
  for (int row = 0; row < chooser.ModulesList->count(); ++row) {
    chooser.ModulesList->setCurrentRow(row);
    const std::optional<ModuleListEntry> module = chooser.GetSelectedModule();
    if (module && QFileInfo(module->info.FileName).fileName() == fileName) return row;
  }
  return -1;
}

// Reading also deletes the file, so the next call sees only what was written in between. A missing
// file gives the single line "<missing>", not an empty list, so use filter() to check that
// something did not happen.
QStringList TakeLines(const QString& file) {
  const QStringList lines = QString::fromUtf8(Bytes(file)).split(u'\n', Qt::SkipEmptyParts);
  QFile::remove(file);
  return lines;
}

void PluginScenario(const QString& home, AppAnalyticsClient*& usage, RecordingLauncher& launcher) {
  RecordingClient client;
  const WatchedUsage watching(usage, client);
  const QString log = QDir(home).filePath(QStringLiteral("plugin.log"));
  // The plug-in runs inside this process and is steered through environment variables: one names
  // its log file, the other picks a special behavior and is cleared for a normal start.
  qputenv("KESTRIN_TEST_PLUGIN_LOG", log.toUtf8());
  qunsetenv("KESTRIN_TEST_PLUGIN_SCENARIO");
  const QString file = QDir(home).filePath(QStringLiteral("Plugged.knb"));
  // Declared outside the block because the column is looked up by this id later, through the
  // opened session's own manager.
  AutoUuid owner;
  {
    FallibleEntityManagerPtr made = OpenEntityManager(file);
    ASSERT_TRUE(made && made->IsValid());
    KestrinCore::EntityManager& manager = *made->GetValue();
    KestrinCore::Section* section =
        CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Tasks"),
                      KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    KestrinCore::Attribute* attribute = CreateAttribute(
        KestrinCore::AttributeType::Text, KestrinCore::AttributeEditable::Editable,
        ToCoreString(QStringLiteral("Owner")).get(), ToCoreString(QStringLiteral("Mine")).get());
    manager.GetAttributeRepository()->Add(attribute);
    owner = AutoUuid(attribute->GetId());
    KestrinCore::Outline* outline = manager.GetOutline(section->GetId());
    OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
    // Alpha alone gets tags, a custom value and content. The other two notes stay bare, so their
    // exported lines show what empty fields look like.
    const NoteFacade alpha(builder->AddLastChild(outline->GetRoot(), GetDefaultNoteTemplateId()),
                           &manager);
    alpha.SetTitle(QStringLiteral("Alpha"));
    alpha.SetTags(QStringLiteral("red, blue"));
    SetNoteValueFromText(alpha, QStringLiteral("Ann"), AttributeFacade(attribute));
    ImportNoteContent(alpha, file, nullptr, "Body text", kImportContentText,
                      [](const QByteArray& bytes) { return QString::fromUtf8(bytes); });
    NoteFacade(builder->AddLastChild(alpha.GetNote(), GetDefaultNoteTemplateId()), &manager)
        .SetTitle(QStringLiteral("Alpha one"));
    NoteFacade(builder->AddLastChild(outline->GetRoot(), GetDefaultNoteTemplateId()), &manager)
        .SetTitle(QStringLiteral("Beta"));
    ASSERT_EQ(manager.Flush(), KestrinCore::ErrorCode::Success);
  }
  TMain* window = StartFirstMainWindow();
  ASSERT_NE(window, nullptr);
  CoreSession* session = nullptr;
  View* view = OpenTasksView(*window, file, session);
  ASSERT_NE(view, nullptr);
  // The user column beside the tree's own ones.
  TreeList* tree = view->GetFrameCore()->GetCurrentNoteTree();
  ASSERT_NE(tree, nullptr);
  bool shown = false;
  for (int i = 0; i < tree->GetColumnCount(); ++i) {
    KestrinCore::Attribute* attribute =
        GetColumnAttribute(tree->GetColumn(i), *session->GetEntityManager());
    // Compared by id, with the null check first, as a column may have no attribute.
    shown = shown || (attribute != nullptr && AutoUuid(attribute->GetId()) == owner);
  }
  // Added only when the tree doesn't show it yet, since the export below must name the Owner
  // column exactly once.
  if (!shown) SetColumnAttribute(tree->CreateColumn(QStringLiteral("Owner")), owner.Get());

  InstallTestPlugin(QStringLiteral("test.so"));
  InstallTestPlugin(QStringLiteral("testnofile.so"));
  InstallTestPlugin(QStringLiteral("testnone.so"));
  const QString target = QDir(home).filePath(QStringLiteral("out.tpx"));

  // The plug-ins follow the built-in modules; one without either interface is listed too. Its
  // own options button shows for a plug-in that has one.
  QString filter;
  WhenShown<TImportExportListDialog>([&](TImportExportListDialog& chooser) {
    // Five built-in modules and three plug-ins. On another count the rows below would be wrong, so
    // the chooser is cancelled by hand; an ASSERT would return with the dialog still open and the
    // command waiting on it.
    if (chooser.ModulesList->count() != 8) {
      ADD_FAILURE() << chooser.ModulesList->count() << " modules listed";
      chooser.CancelButton->click();
      return;
    }
    EXPECT_EQ(chooser.ModulesList->item(4)->text(), QStringLiteral("TreePad Lite"));
    EXPECT_EQ(chooser.ModulesList->item(5)->text(), QStringLiteral("Test Import"));
    EXPECT_GE(PluginRow(chooser, QStringLiteral("testnone.so")), 5);
    // The search just before left the selection on a plug-in, so a built-in row is chosen to see
    // the options button hidden.
    chooser.ModulesList->setCurrentRow(0);
    EXPECT_TRUE(chooser.OptionsButton->isHidden());
    chooser.ModulesList->setCurrentRow(PluginRow(chooser, QStringLiteral("test.so")));
    EXPECT_FALSE(chooser.OptionsButton->isHidden());
    chooser.OptionsButton->click();
    chooser.OpenOnFinishEdit->setChecked(true);
    AnswerFileDialog(target, nullptr, &filter);
    chooser.OkButton->click();
  });
  ExecuteCommand("View.Export", nullptr);
  EXPECT_EQ(filter, QStringLiteral("Test Plugin Files (*.tpx)"));
  // The box was checked, so the finished file is opened, and just once.
  EXPECT_EQ(launcher.opened, QStringList({target}));
  // Takes this run's calls and clears the log for the next run. The click on the options button
  // must have left a single configure call in it.
  const QStringList calls = TakeLines(log);
  EXPECT_EQ(calls.filter(QStringLiteral("ConfigurePlugin module")).size(), 1)
      << calls.join(u'\n').toStdString();
  // Only the user column goes out as a custom column.
  EXPECT_EQ(calls.filter(QRegularExpression(
                QStringLiteral("^(Begin|End)ExportSession|^ExportCustomColumn"))),
            QStringList({QStringLiteral("BeginExportSession ") + target + QStringLiteral(" 0"),
                         QStringLiteral("ExportCustomColumn Owner 0"),
                         QStringLiteral("EndExportSession 0")}))
      << calls.join(u'\n').toStdString();
  // Level, title, content size, content length, tags, custom values ("|" a line end), attachment.
  const QStringList documents = TakeLines(target);
  // The lines are read by index below, so a wrong count has to stop here. Notes come in tree
  // order: Alpha, its child, then Beta.
  ASSERT_EQ(documents.size(), 3) << documents.join(u'\n').toStdString();
  const QStringList alpha = documents[0].split(u'\t');
  ASSERT_EQ(alpha.size(), 8);
  EXPECT_EQ(alpha[0], QStringLiteral("0"));
  EXPECT_EQ(alpha[1], QStringLiteral("Alpha"));
  EXPECT_GT(alpha[3].toInt(), 0);
  // The size is one more than the length. The bare notes below keep the same relation with size 0
  // and length -1.
  EXPECT_EQ(alpha[2].toInt(), alpha[3].toInt() + 1);
  // Sorted because the order of the tags is not part of what is checked.
  QStringList tags = alpha[4].split(u',');
  tags.sort();
  EXPECT_EQ(tags, QStringList({QStringLiteral("blue"), QStringLiteral("red")}))
      << alpha[4].toStdString();
  EXPECT_EQ(alpha[5], QStringLiteral("Ann|"));
  // Level 1 as a child of Alpha, no content, no tags, and an empty Owner value that still leaves
  // its line end "|".
  EXPECT_EQ(documents[1], QStringLiteral("1\tAlpha one\t0\t-1\t\t|\t\t0"));
  EXPECT_EQ(documents[2], QStringLiteral("0\tBeta\t0\t-1\t\t|\t\t0"));

  // A cancelled target dialog counts nothing; a refused session opens nothing; without the box
  // checked nothing opens either; a plug-in without a file type asks for none.
  launcher.opened.clear();
  WhenShown<TImportExportListDialog>([&](TImportExportListDialog& chooser) {
    chooser.ModulesList->setCurrentRow(PluginRow(chooser, QStringLiteral("test.so")));
    AnswerFileDialog(QString());
    chooser.OkButton->click();
  });
  ExecuteCommand("View.Export", nullptr);
  // The session is not begun until a target has been chosen.
  EXPECT_TRUE(TakeLines(log).filter(QStringLiteral("BeginExportSession")).isEmpty());
  qputenv("KESTRIN_TEST_PLUGIN_SCENARIO", "decline");
  WhenShown<TImportExportListDialog>([&](TImportExportListDialog& chooser) {
    chooser.ModulesList->setCurrentRow(PluginRow(chooser, QStringLiteral("test.so")));
    chooser.OpenOnFinishEdit->setChecked(true);
    AnswerFileDialog(target);
    chooser.OkButton->click();
  });
  ExecuteCommand("View.Export", nullptr);
  // The begin call is logged, but no column, document or end call may follow a refusal.
  EXPECT_EQ(TakeLines(log).filter(
                QRegularExpression(QStringLiteral("Export(Session|Document|CustomColumn)"))),
            QStringList({QStringLiteral("BeginExportSession ") + target + QStringLiteral(" 0")}));
  // Back to normal behavior; left set, it would make the following runs refuse as well.
  qunsetenv("KESTRIN_TEST_PLUGIN_SCENARIO");
  WhenShown<TImportExportListDialog>([&](TImportExportListDialog& chooser) {
    chooser.ModulesList->setCurrentRow(PluginRow(chooser, QStringLiteral("test.so")));
    chooser.OpenOnFinishEdit->setChecked(false);
    AnswerFileDialog(target);
    chooser.OkButton->click();
  });
  ExecuteCommand("View.Export", nullptr);
  // The export is complete without the box checked. Reading it also removes the file before the
  // Esc run writes to the same target.
  EXPECT_EQ(TakeLines(target).size(), 3);
  TakeLines(log);
  WhenShown<TImportExportListDialog>([&](TImportExportListDialog& chooser) {
    chooser.ModulesList->setCurrentRow(PluginRow(chooser, QStringLiteral("testnofile.so")));
    chooser.OpenOnFinishEdit->setChecked(true);
    // No file dialog answer is armed, as this plug-in must not ask for a file. The empty file name
    // accounts for the two spaces in the expected begin line.
    chooser.OkButton->click();
  });
  ExecuteCommand("View.Export", nullptr);
  const QStringList nofile = TakeLines(log);
  EXPECT_EQ(
      nofile.filter(QStringLiteral("ExportSession")),
      QStringList({QStringLiteral("BeginExportSession  0"), QStringLiteral("EndExportSession 0")}));
  EXPECT_EQ(nofile.filter(QStringLiteral("ExportDocument")).size(), 3);
  // Covers all the runs since the list was cleared, among them the refused one and the one without
  // a file, which both had the box checked.
  EXPECT_EQ(launcher.opened, QStringList());
  // Four events for five runs: the full export, the refused one, the one without the box and the
  // one without a file. The cancelled target dialog is the run left out. The plug-in is named by
  // its library file without the ".so".
  EXPECT_EQ(
      client.events,
      QStringList({QStringLiteral("View.Export/test"), QStringLiteral("View.Export/test"),
                   QStringLiteral("View.Export/test"), QStringLiteral("View.Export/testnofile")}));

  // Esc pressed once the session runs ends it after the first document; nothing is opened.
  QWidget* form = window;
  WhenShown<TImportExportListDialog>([&](TImportExportListDialog& chooser) {
    chooser.ModulesList->setCurrentRow(PluginRow(chooser, QStringLiteral("test.so")));
    chooser.OpenOnFinishEdit->setChecked(true);
    // Answered by hand and not through AnswerFileDialog, because the key press has to be queued
    // after the file is selected and before the dialog is accepted.
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
      dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
      dialog.selectFile(target);
      // The first poll between documents runs this.
      QTimer::singleShot(0, form, [form] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Sent straight to the main window, so the result doesn't depend on which widget has the
        // keyboard focus.
        QApplication::sendEvent(form, &press);
      });
      static_cast<QDialog&>(dialog).accept();
    });
    chooser.OkButton->click();
  });
  ExecuteCommand("View.Export", nullptr);
  const QStringList escaped = TakeLines(log);
  // The plug-in still gets its end call after the abort, so the session is closed properly even
  // though one of three documents went out.
  EXPECT_EQ(escaped.filter(QStringLiteral("ExportSession")),
            QStringList({QStringLiteral("BeginExportSession ") + target + QStringLiteral(" 0"),
                         QStringLiteral("EndExportSession 0")}))
      << escaped.join(u'\n').toStdString();
  EXPECT_EQ(escaped.filter(QStringLiteral("ExportDocument")).size(), 1)
      << escaped.join(u'\n').toStdString();
  EXPECT_EQ(launcher.opened, QStringList());
  TakeLines(target);
  qunsetenv("KESTRIN_TEST_PLUGIN_LOG");
}

// Runs in the child process of the test below and returns its exit code. Being a function of its
// own matters: std::exit doesn't unwind the stack, so the temporary folder is removed when this
// returns, before the exit.
int RunScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  // Shared by reference between the program's analytics and the scenario. It is null until the
  // scenario points it at its own client.
  AppAnalyticsClient* usage = nullptr;
  return RunReporting([&] {
    EXPECT_EQ(RunRealProgram(
                  [&] { Scenario(folder.path(), usage); },
                  [&usage](ProgramRegistry& registry) { AddForwardingAnalytics(registry, usage); }),
              0);
  });
}

TEST(ExportProgramTest, ExportAndImportThroughTheProgram) {
  // In this style the child starts the test binary afresh and runs just this test, so the program
  // begins in a clean process without threads or Qt objects from other tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunScenario()), ::testing::ExitedWithCode(0), "");
}

int RunPluginScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  AppAnalyticsClient* usage = nullptr;
  // The registry is given this object's address, so it is declared outside the run and outlives
  // the program. The scenario reads the same object to see what was opened.
  RecordingLauncher launcher;
  return RunReporting([&] {
    EXPECT_EQ(RunRealProgram([&] { PluginScenario(folder.path(), usage, launcher); },
                             [&usage, &launcher](ProgramRegistry& registry) {
                               AddForwardingAnalytics(registry, usage);
                               registry.Add(DesktopLauncherItem{&launcher});
                             }),
              0);
  });
}

TEST(ExportProgramTest, AnExportPluginThroughTheProgram) {
  // The same separate process as for the first test; here it also keeps the loaded plug-ins and
  // the changed environment variables away from the other tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunPluginScenario()), ::testing::ExitedWithCode(0), "");
}

}  // namespace export_program_test
}  // namespace Kestrin
