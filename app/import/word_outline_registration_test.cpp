// The Word outline import as the import command runs it: the module the start lists, with the
// rich-text engine the start installs reading documents that python-docx, LibreOffice and
// pandoc write.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "commands/dialog_test_support.h"
#include "commands/import_modules.h"
#include "import/import_registration.h"
#include "import/importers/import_test_frame.h"
#include "import/importers/import_test_support.h"
#include "widgets/task_dialog_form.h"

namespace Kestrin {
namespace {

// Body text, then Heading 1, Heading 2, Heading 2 and Heading 1, each but one with a body.
constexpr char kOutlineDocument[] =
    "import docx, sys\n"
    "d = docx.Document()\n"
    "d.add_paragraph('Intro text')\n"
    "d.add_paragraph('intro more')\n"
    "d.add_heading('Alpha', 1)\n"
    "d.add_paragraph('alpha body')\n"
    "d.add_heading('Beta', 2)\n"
    "d.add_paragraph('beta body')\n"
    "d.add_heading('Gamma', 2)\n"
    "d.add_heading('Delta', 1)\n"
    "d.add_paragraph('delta body')\n"
    "d.save(sys.argv[1])\n";

class WordOutlineRegistrationTest : public ImportTargetTest {
 protected:
  void SetUp() override {
    // The notebook opens with the services the import folder adds, as in the program.
    RegisterImport(registry_);
    ImportTargetTest::SetUp();
    theApp = &app_;
    registry_.RunStartUp();
    modules_ = ImportModulesOf(registry_);
    module_ = FindImportModule(modules_, 5);
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override {
    theApp = nullptr;
    ImportTargetTest::TearDown();
  }

  static void Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    ASSERT_TRUE(process.waitForFinished(180000)) << program.toStdString();
    ASSERT_EQ(process.exitCode(), 0)
        << program.toStdString() << ": " << process.readAllStandardError().toStdString();
  }
  QString WriteDocx(const QString& name, const char* script) {
    const QString path = FilePath(name);
    Run(QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"), QString::fromUtf8(script), path});
    return path;
  }
  QString Content(const AutoUuid& section, const QString& title) {
    manager_->ClearCache();
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> items(
        manager_->GetNoteRepository()->GetTreeItems(section.Get(), *GetNullUuid()));
    while (items->MoveNext()) {
      const NoteFacade note = NoteFacade::FromNoteId(*manager_, items->GetCurrent()->GetId());
      if (note.GetTitle() == title) return QString::fromUtf8(note.GetContentUtf8());
    }
    return QStringLiteral("<missing>");
  }
  // Imported into a flat list whose conversion question is answered with OK.
  AutoUuid ImportIntoList(const QString& path, std::vector<QString>* texts = nullptr) {
    const AutoUuid section = MakeSection(QStringLiteral("List"), KestrinCore::PerspectiveType::List,
                                         {QStringLiteral("X")});
    ImportFrame frame(session_.get(), section.Get(), KestrinCore::PerspectiveType::List);
    ScopedTestProgress progress(frame);
    AnswerNextDialog<TTaskDialogForm>([](TTaskDialogForm& form) { form.accept(); });
    EXPECT_EQ(module_->run(frame, path), ImportResult::kCommitted);
    EXPECT_FALSE(frame.convertedId.Get().IsNull());
    if (texts) *texts = progress.texts;
    return section;
  }

  RecordingApp app_;
  std::vector<ImportModule> modules_;
  const ImportModule* module_ = nullptr;
};

constexpr ImportResult kImportFailed = ImportResult::kFailed;

const Lines kOutline{"X", "Intro text", "Alpha", " Beta", " Gamma", "Delta"};

TEST_F(WordOutlineRegistrationTest, AWordDocumentBecomesTheTreeOfItsHeadings) {
  EXPECT_EQ(module_->caption, QStringLiteral("Ms Word Outline"));
  EXPECT_EQ(module_->filter, QStringLiteral("Ms Word Outlines (*.docx, *.rtf)|*.docx;*.rtf"));
  const QString docx = WriteDocx(QStringLiteral("outline.docx"), kOutlineDocument);
  std::vector<QString> texts;
  const uint32_t revisions = Revisions();
  const AutoUuid section = ImportIntoList(docx, &texts);
  EXPECT_GT(Revisions(), revisions);
  EXPECT_EQ(Outline(section), kOutline);
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts.front(), QStringLiteral("Importing notes: 1 note ready"));
  EXPECT_EQ(texts.back(), QStringLiteral("Importing notes: 5 notes ready"));

  // Each note holds its heading and the body up to the next heading.
  const QString intro = Content(section, QStringLiteral("Intro text"));
  EXPECT_TRUE(intro.contains(u"intro more")) << intro.toStdString();
  EXPECT_FALSE(intro.contains(u"Alpha")) << intro.toStdString();
  const QString alpha = Content(section, QStringLiteral("Alpha"));
  EXPECT_TRUE(alpha.contains(u"Alpha") && alpha.contains(u"alpha body")) << alpha.toStdString();
  EXPECT_FALSE(alpha.contains(u"Beta")) << alpha.toStdString();
  // As in the note of a single Word document: the heading is a heading, and no page header.
  EXPECT_TRUE(alpha.contains(QRegularExpression(QStringLiteral("^<h1[^>]*>Alpha</h1>"))))
      << alpha.toStdString();
  EXPECT_TRUE(Content(section, QStringLiteral("Gamma")).contains(u"Gamma"));
  EXPECT_FALSE(Content(section, QStringLiteral("Gamma")).contains(u"Delta"));
  EXPECT_TRUE(Content(section, QStringLiteral("Delta")).contains(u"delta body"));
}

TEST_F(WordOutlineRegistrationTest, HeadingsGoBelowTheSelectedNoteFromItsLevel) {
  const QString docx = WriteDocx(QStringLiteral("outline.docx"), kOutlineDocument);
  const AutoUuid section = MakeSection(QStringLiteral("Tree"), KestrinCore::PerspectiveType::Tree,
                                       {QStringLiteral("Top")});
  ImportFrame frame(session_.get(), section.Get(), KestrinCore::PerspectiveType::Tree);
  {
    ScopedTransaction transaction(session_.get());
    KestrinCore::Outline* outline = manager_->GetOutline(section.Get());
    KestrinCore::Note* top = manager_->GetNoteRepository()->GetFirstTopLevelNote(section.Get());
    KestrinCore::Note* mid = outline->AddLastChild(top);
    NoteFacade(mid, manager_).SetTitle(QStringLiteral("Mid"));
    KestrinCore::Note* deep = outline->AddLastChild(mid);
    NoteFacade(deep, manager_).SetTitle(QStringLiteral("Deep"));
    frame.shownNote = deep->GetId();
    transaction.Commit();
  }
  // The selected row sits at tree level 2: the base.
  frame.tree.GetRoot()->AddChild()->AddChild()->AddChild()->SetSelected(true);
  ScopedTestProgress progress(frame);
  ASSERT_EQ(module_->run(frame, docx), ImportResult::kCommitted);
  // The first note follows the top-level ancestor; the headings ask for base + level - 1 and
  // nest at most one level below the note before them.
  EXPECT_EQ(Outline(section), (Lines{"Top", " Mid", "  Deep", "Intro text", " Alpha", "  Beta",
                                     "   Gamma", "  Delta"}));
}

TEST_F(WordOutlineRegistrationTest, TitlesComeFromTheFirstNonBlankLineOfAHeading) {
  const QString docx = WriteDocx(QStringLiteral("titles.docx"),
                                 "import docx, sys\n"
                                 "d = docx.Document()\n"
                                 "d.add_heading('L' * 200, 1)\n"
                                 "d.add_heading('', 1)\n"
                                 "d.add_paragraph(' ')\n"
                                 "d.add_heading('After empty', 2)\n"
                                 "h = d.add_heading(' \\t ', 1)\n"
                                 "h.add_run().add_break()\n"
                                 "h.add_run('Real title')\n"
                                 "d.add_heading('', 1)\n"
                                 "d.add_paragraph('orphan body')\n"
                                 "d.save(sys.argv[1])\n");
  const AutoUuid section = ImportIntoList(docx);
  // A heading whose section is blank makes no note; an empty heading with a body is titled by
  // the body, as the title text runs on into it.
  EXPECT_EQ(Outline(section),
            (Lines{"X", QString(128, u'L'), " After empty", "Real title", "orphan body"}));
  EXPECT_TRUE(Content(section, QString(128, u'L')).contains(QString(200, u'L')));
}

TEST_F(WordOutlineRegistrationTest, UnreadableFilesEscAndLowMemoryLeaveTheSectionAsItWas) {
  const AutoUuid section = MakeSection(QStringLiteral("Tree"), KestrinCore::PerspectiveType::Tree,
                                       {QStringLiteral("Top")});
  ImportFrame frame(session_.get(), section.Get(), KestrinCore::PerspectiveType::Tree);
  const uint32_t revisions = Revisions();
  for (const QString& name : {QStringLiteral("broken.docx"), QStringLiteral("broken.RTF")}) {
    QFile file(FilePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a document");
    file.close();
    app_.shown.clear();
    EXPECT_EQ(module_->run(frame, file.fileName()), kImportFailed) << name.toStdString();
    EXPECT_EQ(app_.shown, QStringList{QStringLiteral("Cannot import text file!")});
  }
  app_.shown.clear();
  EXPECT_EQ(module_->run(frame, FilePath(QStringLiteral("missing.docx"))), kImportFailed);
  EXPECT_EQ(app_.shown, QStringList{QStringLiteral("Cannot import text file!")});

  // Twice a file this large exceeds the largest block the memory test allows; it stays sparse.
  QFile large(FilePath(QStringLiteral("large.docx")));
  ASSERT_TRUE(large.open(QIODevice::WriteOnly));
  ASSERT_TRUE(large.resize(qint64(1100) * 1024 * 1024));
  large.close();
  app_.shown.clear();
  EXPECT_EQ(module_->run(frame, large.fileName()), kImportFailed);
  ASSERT_EQ(app_.shown.size(), 1);
  EXPECT_TRUE(app_.shown.front().contains(u"large.docx")) << app_.shown.front().toStdString();
  QFile::remove(large.fileName());

  // Esc after the first note abandons the whole import.
  const QString docx = WriteDocx(QStringLiteral("outline.docx"), kOutlineDocument);
  ScopedTestProgress cancelling(frame, 1);
  EXPECT_EQ(module_->run(frame, docx), ImportResult::kCancelled);
  EXPECT_EQ(Outline(section), (Lines{"Top"}));
  EXPECT_EQ(Revisions(), revisions);
}

// LibreOffice's RTF of the Word document, and pandoc's Word document from Markdown headings.
class DISABLED_WordOutlinePeerTest : public WordOutlineRegistrationTest {};

TEST_F(DISABLED_WordOutlinePeerTest, RtfFromLibreOfficeAndWordFromPandocGiveTheSameTree) {
  const QString docx = WriteDocx(QStringLiteral("outline.docx"), kOutlineDocument);
  Run(QStringLiteral("soffice"),
      {QStringLiteral("-env:UserInstallation=file://") + FilePath(QStringLiteral("profile")),
       QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("rtf"),
       QStringLiteral("--outdir"), FilePath(QStringLiteral("lo")), docx});
  const QString rtf = FilePath(QStringLiteral("lo/outline.rtf"));
  ASSERT_TRUE(QFile::exists(rtf));
  const AutoUuid fromRtf = ImportIntoList(rtf);
  EXPECT_EQ(Outline(fromRtf), kOutline);
  EXPECT_TRUE(Content(fromRtf, QStringLiteral("Alpha")).contains(u"alpha body"));

  const QString markdown = FilePath(QStringLiteral("outline.md"));
  QFile file(markdown);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      "Intro text\n\nintro more\n\n# Alpha\n\nalpha body\n\n## Beta\n\nbeta body\n\n"
      "## Gamma\n\n# Delta\n\ndelta body\n");
  file.close();
  const QString pandoc = FilePath(QStringLiteral("pandoc.docx"));
  Run(QStringLiteral("pandoc"), {markdown, QStringLiteral("-o"), pandoc});
  const AutoUuid fromPandoc = ImportIntoList(pandoc);
  EXPECT_EQ(Outline(fromPandoc), kOutline);
  EXPECT_TRUE(Content(fromPandoc, QStringLiteral("Delta")).contains(u"delta body"));
}

// A picture under a heading, in the Word document python-docx writes and in LibreOffice's RTF
// of it (a PNG blip with its properties and a metafile fallback): the heading's note holds the
// heading as a heading and the picture as a stored PNG, and no page header.
TEST_F(DISABLED_WordOutlinePeerTest, PicturesAndHeadingsStayInTheirNotes) {
  const QString png = FilePath(QStringLiteral("red.png"));
  Run(QStringLiteral("convert"),
      {QStringLiteral("-size"), QStringLiteral("40x30"), QStringLiteral("xc:red"), png});
  const QString script = QStringLiteral(
                             "import docx, sys\n"
                             "from docx.shared import Pt\n"
                             "d = docx.Document()\n"
                             "d.add_heading('Alpha', 1)\n"
                             "d.add_paragraph('alpha body')\n"
                             "d.add_picture('%1', width=Pt(30))\n"
                             "d.add_heading('Beta', 2)\n"
                             "d.add_paragraph('beta body')\n"
                             "d.save(sys.argv[1])\n")
                             .arg(png);
  const QString docx = WriteDocx(QStringLiteral("pictures.docx"), script.toUtf8().constData());
  Run(QStringLiteral("soffice"),
      {QStringLiteral("-env:UserInstallation=file://") + FilePath(QStringLiteral("profile")),
       QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("rtf"),
       QStringLiteral("--outdir"), FilePath(QStringLiteral("lo")), docx});
  for (const QString& path : {docx, FilePath(QStringLiteral("lo/pictures.rtf"))}) {
    const AutoUuid section = ImportIntoList(path);
    const QString alpha = Content(section, QStringLiteral("Alpha"));
    EXPECT_TRUE(alpha.contains(QRegularExpression(QStringLiteral("<h1[^>]*>Alpha</h1>"))))
        << path.toStdString() << ": " << alpha.toStdString();
    EXPECT_TRUE(
        alpha.contains(QRegularExpression(QStringLiteral("<img [^>]*src=\"[^\"]+\\.png\""))))
        << path.toStdString() << ": " << alpha.toStdString();
    EXPECT_FALSE(alpha.contains(u"<meta")) << path.toStdString() << ": " << alpha.toStdString();
    const QString beta = Content(section, QStringLiteral("Beta"));
    EXPECT_TRUE(beta.contains(QRegularExpression(QStringLiteral("<h2[^>]*>Beta</h2>"))))
        << path.toStdString() << ": " << beta.toStdString();
  }
}

}  // namespace
}  // namespace Kestrin
