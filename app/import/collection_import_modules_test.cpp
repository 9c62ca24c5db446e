// The folder and ENEX imports as the import command runs them: the modules the start lists, with
// the note importers the start installs reading the files' content.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QWidget>

#include "commands/import_modules.h"
#include "commands/progress_indicators.h"
#include "import/import_registration.h"
#include "import/importers/import_test_frame.h"
#include "sessions/app_link_utils.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

// Runs import modules from the start-up list on small files written by the tests, and checks the
// notes that result. SetUp opens a notebook with the import services, collects the modules and
// makes a tree section with a frame over it. A test then writes its input with Write, picks a
// module by number, runs it on the frame and reads the notes back by title through Find and
// Content. Titles therefore have to be unique within a test for the lookup to mean anything.
class CollectionImportModulesTest : public ImportTargetTest {
 protected:
  void SetUp() override {
    // The notebook opens with the services the import folder adds, as in the program.
    RegisterImport(registry_);
    ImportTargetTest::SetUp();
    // The options are made before the start-up steps run, and the module list is read after them,
    // in the order the program's start is imitated here.
    CreateOptions();
    registry_.RunStartUp();
    modules_ = ImportModulesOf(registry_);
    section_ = MakeSection(QStringLiteral("Files"), KestrinCore::PerspectiveType::Tree,
                           {QStringLiteral("Anchor")});
    frame_ = std::make_unique<ImportFrame>(session_.get(), section_.Get(),
                                           KestrinCore::PerspectiveType::Tree);
  }
  // Makes the parent folders as needed, so tests can list files in any order. The ASSERT leaves
  // this helper but not the calling test, which goes on with its failure recorded.
  void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  NoteFacade Find(const QString& title) {
    // Drops what the manager holds in memory, so the notes are read as the import left them in the
    // notebook.
    manager_->ClearCache();
    // The null id sets no parent note. The tests rely on this listing reaching nested notes too,
    // such as Red.html two folders down.
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> items(
        manager_->GetNoteRepository()->GetTreeItems(section_.Get(), *GetNullUuid()));
    while (items->MoveNext()) {
      const NoteFacade note = NoteFacade::FromNoteId(*manager_, items->GetCurrent()->GetId());
      if (note.GetTitle() == title) return note;
    }
    // A facade without a note stands for "not found"; callers test GetNote() for null.
    return NoteFacade(nullptr, manager_);
  }
  QString Content(const QString& title) {
    const NoteFacade note = Find(title);
    // The marker text makes a failed check print that the note is absent, and keeps GetContentUtf8
    // from being called without a note.
    return note.GetNote() ? QString::fromUtf8(note.GetContentUtf8()) : QStringLiteral("<missing>");
  }

  AutoUuid section_;
  std::unique_ptr<ImportFrame> frame_;
  std::vector<ImportModule> modules_;
};

TEST_F(CollectionImportModulesTest, TheFolderModuleImportsContentAndLinksBetweenPages) {
  // Modules are looked up by number, not by place in the list: 3 imports the files' content and 4
  // makes links only.
  const ImportModule* folder = FindImportModule(modules_, 3);
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->caption, QStringLiteral("Folder (normal)"));
  EXPECT_TRUE(folder->filter.isEmpty());
  ASSERT_NE(FindImportModule(modules_, 4), nullptr);
  EXPECT_EQ(FindImportModule(modules_, 4)->caption, QStringLiteral("Folder (links only)"));

  const QString root = FilePath(QStringLiteral("Site"));
  Write(root + QStringLiteral("/Topic/inner.txt"), "inner");
  // Topic.txt and Topic.html both share the name of the folder Topic. The check on the note Topic
  // below expects the HTML page to be the one merged with the folder.
  Write(root + QStringLiteral("/Topic.txt"), "topic text");
  Write(root + QStringLiteral("/Topic.html"), "<html><body><p>topic page</p></body></html>");
  Write(root + QStringLiteral("/page2.html"), "<html><body><p>second page</p></body></html>");
  Write(root + QStringLiteral("/other/page four.html"), "<html><body><p>four</p></body></html>");
  // One link for each case: a path with a fragment, a path with an encoded space that must match
  // "page four.html", a web address that must stay as it is, and a page that is merged with its
  // folder.
  Write(root + QStringLiteral("/sub/page3.html"),
        "<html><body><p><a href=\"../page2.html#top\">up</a> <a href=\"../other/page%20four.html\">"
        "four</a> <a href=\"https://example.org/\">web</a> <a href=\"../Topic.html\">topic</a>"
        "</p></body></html>");
  Write(root + QStringLiteral("/notes.md"), "# Heading\n\nSome *markdown* text.\n");
  // Taken before the run, so that a higher number afterwards shows that the import wrote to the
  // notebook.
  const uint32_t revisions = Revisions();
  ASSERT_EQ(folder->run(*frame_, root), ImportResult::kCommitted);
  EXPECT_GT(Revisions(), revisions);

  EXPECT_TRUE(Content(QStringLiteral("Topic")).contains(u"topic page"))
      << Content(QStringLiteral("Topic")).toStdString();
  EXPECT_TRUE(Content(QStringLiteral("notes.md")).contains(u"markdown"))
      << Content(QStringLiteral("notes.md")).toStdString();
  // Kept as a string because linkTo calls Find, which clears the manager's cache.
  const QString page = Content(QStringLiteral("page3.html"));
  // Builds the whole href attribute with its closing quote, so a link with anything after the
  // expected text does not match. The title has to be that of an imported note, since its id is
  // read directly.
  const auto linkTo = [this](const QString& title) {
    return QStringLiteral("href=\"%1\"")
        .arg(CreateInternalAppLinkText(Find(title).GetNote()->GetId(), QString(), QString()));
  };
  EXPECT_TRUE(page.contains(linkTo(QStringLiteral("page2.html")))) << page.toStdString();
  EXPECT_TRUE(page.contains(linkTo(QStringLiteral("page four.html")))) << page.toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("href=\"https://example.org/\""))) << page.toStdString();
  // The page merged with its folder is that folder's note.
  EXPECT_TRUE(page.contains(linkTo(QStringLiteral("Topic")))) << page.toStdString();
}

// A wiki's HTML export: each page with sub-pages is a page beside a folder of its name, and the
// pages link each other by relative paths.
TEST_F(CollectionImportModulesTest, LinksToWikiPagesMergedWithTheirFoldersGoToTheirNotes) {
  const QString root = FilePath(QStringLiteral("Wiki"));
  // Takes paths relative to the wiki's root. It hides the fixture's method of the same name, which
  // is why the call inside needs this->.
  const auto Write = [&](const QString& relative, const QByteArray& bytes) {
    this->Write(root + u'/' + relative, bytes);
  };
  // Garden/Tulips.html is not among the files written, so its link has no note to go to. The other
  // two links differ in form: one starts with ./ and one ends in a fragment.
  Write(QStringLiteral("Home.html"),
        "<html><body><p><a href=\"./Garden.html\">garden</a> <a href=\"Garden/Roses.html#Care\">"
        "roses</a> <a href=\"Garden/Tulips.html\">gone</a></p></body></html>");
  Write(QStringLiteral("Garden.html"),
        "<html><body><h1><a name=\"Garden\"></a>Garden</h1><p><a href=\"Garden/Roses.html\">"
        "roses</a> <a href=\"./Home.html\">home</a></p></body></html>");
  // Roses is merged as Garden is, one level deeper: the page lies beside the folder Garden/Roses,
  // which holds Red.html.
  Write(QStringLiteral("Garden/Roses.html"),
        "<html><body><p><a href=\"../Garden.html\">up</a> <a href=\"Roses/Red.html\">red</a></p>"
        "</body></html>");
  Write(QStringLiteral("Garden/Roses/Red.html"),
        "<html><body><p><a href=\"../../Garden.html#Garden\">top</a></p></body></html>");
  ASSERT_EQ(FindImportModule(modules_, 3)->run(*frame_, root), ImportResult::kCommitted);
  const auto linkTo = [&](const QString& title) {
    return QStringLiteral("href=\"%1\"")
        .arg(CreateInternalAppLinkText(Find(title).GetNote()->GetId(), QString(), QString()));
  };
  // Lists for each note the titles its links must lead to. Garden and Roses have no extension
  // because they are merged with folders; Home.html and Red.html have no folder and keep their
  // file names.
  const struct {
    const char* page;
    QStringList targets;
  } cases[] = {
      {"Home.html", {"Garden", "Roses"}},
      {"Garden", {"Roses", "Home.html"}},
      {"Roses", {"Garden", "Red.html"}},
      {"Red.html", {"Garden"}},
  };
  for (const auto& item : cases) {
    const QString content =
        QString::fromUtf8(Find(QString::fromLatin1(item.page)).GetContentUtf8());
    for (const QString& target : item.targets)
      EXPECT_TRUE(content.contains(linkTo(target)))
          << item.page << " to " << target.toStdString() << ": " << content.toStdString();
    // No link names the folders of the machine the pages were imported on.
    EXPECT_FALSE(content.contains(root)) << item.page << ": " << content.toStdString();
  }
  // The link to the page that was not exported stays exactly as it was written.
  EXPECT_TRUE(QString::fromUtf8(Find(QStringLiteral("Home.html")).GetContentUtf8())
                  .contains(QStringLiteral("href=\"Garden/Tulips.html\"")));
}

TEST_F(CollectionImportModulesTest, TheEnexModuleImportsAnExport) {
  const ImportModule* enex = FindImportModule(modules_, 10);
  ASSERT_NE(enex, nullptr);
  EXPECT_EQ(enex->caption, QStringLiteral("Evernote (ENEX) Notebook"));
  EXPECT_EQ(enex->filter, QStringLiteral("Evernote Notes (*.enex)|*.enex"));
  const QString path = FilePath(QStringLiteral("notes.enex"));
  // The note's content is an XML document of its own, with its own declaration, so it is wrapped
  // in CDATA to keep the outer parser from reading it as part of the export.
  Write(path,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<en-export><note><title>Only</title><content>"
        "<![CDATA[<?xml version=\"1.0\" encoding=\"UTF-8\"?><en-note><div>hello <b>there</b></div>"
        "</en-note>]]></content></note></en-export>\n");
  ASSERT_EQ(enex->run(*frame_, path), ImportResult::kCommitted);
  EXPECT_TRUE(Content(QStringLiteral("Only")).contains(u"<b>there</b>"))
      << Content(QStringLiteral("Only")).toStdString();
}

TEST_F(CollectionImportModulesTest, EscDuringAnImportCancelsItAndKeepsTheNotebookAsItWas) {
  const ImportModule* enex = FindImportModule(modules_, 10);
  ASSERT_NE(enex, nullptr);
  const QString path = FilePath(QStringLiteral("many.enex"));
  QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<en-export>";
  for (int i = 0; i < 50; ++i) {
    xml += "<note><title>Many " + QByteArray::number(i) +
           "</title><content><![CDATA[<en-note><div>text</div></en-note>]]></content></note>";
  }
  Write(path, xml + "</en-export>\n");
  // The window's own indicator, as a view frame of the program gives it.
  frame_->progress = [] { return NewDefaultCancelableProgressIndicator(); };
  QWidget window;
  window.show();
  // The key waits in the queue until the import lets events be processed, so it arrives while the
  // import is running. It goes to an ordinary window, not to the indicator. postEvent takes
  // ownership of the event, which is why it is made with new.
  QCoreApplication::postEvent(&window,
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  const uint32_t revisions = Revisions();
  EXPECT_EQ(enex->run(*frame_, path), ImportResult::kCancelled);
  // An unchanged revision count and the absence of the first note together show that nothing of
  // the cancelled import was kept.
  EXPECT_EQ(Revisions(), revisions);
  EXPECT_EQ(Find(QStringLiteral("Many 0")).GetNote(), nullptr);
}

}  // namespace
}  // namespace Kestrin
