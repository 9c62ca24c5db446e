// kestrin-corpus-run KIND FILE FOLDER: one file of somebody else's through the program, as a
// person takes it in and out. KIND "note" makes a note of the file as Insert > Note from File
// does; "csv" imports it as File > Import > Delimited Text File does, its first column the
// titles and its second the texts. Then the section goes out as every export writes it: text,
// RTF, Word and HTML files, a web site, and the print as a PDF file. Into FOLDER: notes.txt (each
// note's title and text as the notebook holds them), export.txt, export.rtf, export.docx,
// export.html, site/ and print.pdf. Each step is named on the output before it starts, so a crash
// names the step; a step that fails says so and the run goes on (the import step is never left
// out). Exit code 0 when every step ran.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <cstdio>
#include <functional>

#include "api/core_values.h"
#include "api/note_repository.h"
#include "api/tree_item.h"
#include "base/file_locations.h"
#include "base/program_resources.h"
#include "commands/progress_indicators.h"
#include "editor/rich_edit.h"
#include "editor/rich_styles.h"
#include "export/printing.h"
#include "export/render/text_exporter.h"
#include "export/section_exporter.h"
#include "export/web_site_generator.h"
#include "import/bench/import_bench_support.h"
#include "import/import_registration.h"
#include "import/importers/csv_import.h"
#include "panes/note_list_columns.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/node_iterator.h"
#include "sessions/note_facade.h"
#include "sessions/note_file_import.h"
#include "sessions/notebook_opening.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

int failures = 0;
// Set once the delimited-text import has returned: nothing more to answer.
bool csvImportReturned = false;

// Runs the step, naming it first and saying how it went and how long it took. The steps named in
// KESTRIN_CORPUS_SKIP (by commas) are left out: the test runs a file again without the step it
// crashed in, to see the others.
void Step(const char* name, const std::function<bool()>& body) {
  if (qEnvironmentVariable("KESTRIN_CORPUS_SKIP").split(u',').contains(QLatin1String(name))) {
    std::printf("skipped: %s\n", name);
    return;
  }
  std::printf("step: %s\n", name);
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  bool done = false;
  try {
    done = body();
  } catch (const std::exception& error) {
    std::printf("error: %s: %s\n", name, error.what());
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s: %s %.2f s, peak %.1f MB\n", done ? "done" : "failed", name, seconds,
              PeakResidentMegabytes());
  std::fflush(stdout);
  if (!done) ++failures;
}

// The section's notes as the note tree shows them, every branch expanded.
void FillTree(KestrinCore::EntityManager& manager, const KestrinCore::Uuid& section,
              const KestrinCore::Uuid& parent, TreeListNode* row) {
  std::vector<AutoUuid> children;
  {
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::ChildItem*>> items(
        manager.GetNoteRepository()->GetChildItems(section, parent));
    while (items && items->MoveNext()) children.emplace_back(items->GetCurrent()->GetId());
  }
  for (const AutoUuid& id : children) {
    const NoteFacade note = NoteFacade::FromNoteId(manager, id.Get());
    TreeListNode* child = row->AddChild();
    child->SetText(note.GetTitle());
    AttachNoteNodeData(child, id.Get());
    FillTree(manager, section, id.Get(), child);
  }
}

void WriteNotes(KestrinCore::EntityManager& manager, const QString& notebook, TreeListNode* row,
                QByteArray& out) {
  for (int i = 0; i < row->GetCount(); ++i) {
    TreeListNode* child = row->GetItem(i);
    const NoteFacade note = NoteFacade::FromNoteId(manager, *GetNodeNoteId(child));
    out += note.GetTitle().toUtf8() + "\n" +
           TextExporter(note, notebook).GetPlainText(KestrinCore::LineEnding::Lf).toUtf8() + "\n\n";
    WriteNotes(manager, notebook, child, out);
  }
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The CSV dialog as a person answers it for a file of their own: the first column the titles,
// the second the texts, the rest left out.
// Any other dialog that shows meanwhile (a message) is named on the output and closed; the
// import dialog still open after its OK is cancelled.
void AnswerCsvDialog(bool answered = false) {
  QTimer::singleShot(20, [answered] {
    if (csvImportReturned) return;
    QWidget* modal = QApplication::activeModalWidget();
    auto* dialog = dynamic_cast<TCsvImportDialog*>(modal);
    if (dialog == nullptr) {
      if (auto* other = qobject_cast<QDialog*>(modal)) {
        QStringList texts;
        for (const QLabel* label : other->findChildren<QLabel*>()) texts << label->text();
        std::printf("message: %s\n", qPrintable(texts.join(u' ').simplified()));
        other->reject();
      }
      AnswerCsvDialog(answered);
      return;
    }
    if (answered) {
      std::printf("message: the import dialog stayed open after OK\n");
      dialog->CancelButton->click();
      return;
    }
    QString title, text;
    for (const QString& item : dialog->GetMapItems()) {
      if (item == QLatin1String("Title")) title = item;
      if (item.trimmed() == QLatin1String("(Text)")) text = item;
    }
    // The mapping's third column holds what a field goes to.
    for (int i = 0; i < dialog->MappingList->topLevelItemCount(); ++i)
      dialog->MappingList->topLevelItem(i)->setText(2, i == 0 ? title : i == 1 ? text : QString());
    dialog->OkButton->click();
    AnswerCsvDialog(true);
  });
}

int Run(const QString& kind, const QString& input, const QString& folder) {
  QDir().mkpath(folder);
  const QString file = QDir(folder).filePath(QStringLiteral("corpus.knb"));
  QFile::remove(file);
  ProgramRegistry registry;
  RegisterImport(registry);
  registry.RunStartUp();
  NoteImportServices* imports = NotebookServiceMakersOf(registry).noteImports.get();
  BenchNotebook notebook;
  if (imports == nullptr || !notebook.Open(file, QStringLiteral("Corpus"))) {
    std::printf("cannot open the notebook %s\n", qPrintable(file));
    return 1;
  }
  ImportFrame& frame = notebook.Frame();
  KestrinCore::EntityManager& manager = *frame.GetEntityManager();
  const KestrinCore::Uuid& section = frame.GetSectionId();

  Step("import", [&] {
    if (kind == QLatin1String("csv")) {
      AnswerCsvDialog();
      const ImportResult result = ImportCsvFile(frame, input);
      csvImportReturned = true;
      return result == ImportResult::kCommitted;
    }
    ScopedTransaction transaction(frame.GetCoreSession());
    const NoteFacade note(AddTopLevelNote(manager, section), &manager);
    note.SetTitle(QFileInfo(input).fileName());
    FileImportResult result;
    const NoteImportResult imported =
        ImportFileIntoNote(imports, note, file, input, true, true, result);
    transaction.Commit();
    std::printf("import result: %d%s\n", static_cast<int>(imported),
                result.textTooBig ? " (text too large)" : "");
    // A document of no words (a style template) gives an empty note, as it should.
    return imported == NoteImportResult::kImported ||
           imported == NoteImportResult::kNothingImported;
  });

  TreeList tree;
  tree.CreateColumn(QStringLiteral("Title"));
  SetColumnAttribute(tree.GetColumn(0), GetSystemAttributeUuid(SystemAttributeIndex::kTitle).Get());
  FillTree(manager, section, *GetNullUuid(), tree.GetRoot());
  std::printf("notes: %d\n", tree.GetRoot()->GetCount());
  Step("notes", [&] {
    QByteArray notes;
    WriteNotes(manager, file, tree.GetRoot(), notes);
    return WriteFile(QDir(folder).filePath(QStringLiteral("notes.txt")), notes);
  });

  const auto exporter = [&] {
    return CreateSectionExporter(
        {&manager, file, {}}, NodeIteratorKind::kAllNodes, &tree, StandardStyleSheet(), {}, nullptr,
        [] { return NewDefaultCancelableProgressIndicator(); }, SectionExportOptions());
  };
  const auto path = [&](const char* name) { return QDir(folder).filePath(QLatin1String(name)); };
  Step("text", [&] { return exporter()->SaveText(path("export.txt")); });
  Step("rtf", [&] { return exporter()->SaveRtf(path("export.rtf")); });
  Step("docx", [&] { return exporter()->SaveDocx(path("export.docx")); });
  Step("html", [&] { return exporter()->SaveHtml(path("export.html")); });
  Step("site", [&] {
    const auto notes = CreateNodeIterator(&tree, NodeIteratorKind::kAllNodes);
    CreateWebSiteGenerator(WebSiteSource{&manager, file, &tree, true}, notes.get(), path("site"),
                           QStringLiteral("Corpus"), QString(), nullptr,
                           &NewTurningProgressIndicator)
        ->Generate();
    return QFileInfo::exists(path("site/index.html"));
  });
  Step("print", [&] {
    const std::unique_ptr<RichEdit> document = exporter()->GetDocument();
    if (!document) return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path("print.pdf"));
    return PaintRichDocument(printer, document->Doc().Document(), RichPrintJob()) > 0;
  });
  tree.Clear();
  registry.RunShutDown();
  return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace Kestrin

int main(int argc, char** argv) {
  using namespace Kestrin;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc != 4) {
    std::printf("usage: kestrin-corpus-run note|csv FILE FOLDER\n");
    return 2;
  }
  // The site's template is in the resource package beside the program.
  InitializeAppFolders(QStringLiteral(KESTRIN_PROGRAM_FOLDER));
  if (!OpenProgramResources()) std::printf("warning: no resource package, pages stay empty\n");
  CreateOptions();
  const int status = Run(QString::fromLocal8Bit(argv[1]),
                         QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath(),
                         QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath());
  DestroyOptions();
  CloseProgramResources();
  return status;
}
