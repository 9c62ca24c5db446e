// A real note for the export tests: a heading, a code snippet, a table with a page-break
// comment in a cell, to-do boxes, a content picture, a page-break comment between paragraphs
// and an internal app link, over a resource package holding the pictures and the page template.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "api/nullable.h"
#include "base/file_locations.h"
#include "base/html_text.h"
#include "base/program_resources.h"
#include "base/test_package.h"
#include "import/convert/import_test_notebook.h"
#include "platform/test_application.h"
#include "sessions/app_link_utils.h"
#include "sessions/resource_utils.h"

namespace Kestrin {

inline QByteArray ReadResourceSource(const QString& name) {
  QFile file(QStringLiteral(KESTRIN_RESOURCE_DIR "/") + name);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
  return file.readAll();
}

inline QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class RenderNoteTest : public ImportNotebookTest {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    ImportNotebookTest::SetUp();
    MakePackage(program_,
                {{"Editor/kx-todo.svg", ReadResourceSource("Editor/kx-todo.svg")},
                 {"Editor/kx-todo-checked.svg", ReadResourceSource("Editor/kx-todo-checked.svg")},
                 {"Editor/kx-todo.png", ReadResourceSource("Editor/kx-todo.png")},
                 {"Editor/kx-todo-checked.png", ReadResourceSource("Editor/kx-todo-checked.png")},
                 {"Web Site/page.html", ReadResourceSource("Web Site/page.html")},
                 {"Vendor/PrismJS/prism.css", QByteArray("code{}")},
                 {"Vendor/PrismJS/prism.js", QByteArray("var Prism;")}});
    InitializeAppFolders(program_.path());
    ASSERT_TRUE(OpenProgramResources());
    notebookFile_ = folder_.filePath(QStringLiteral("Import.knb"));
  }
  void TearDown() override {
    CloseProgramResources();
    InitializeAppFolders(QDir::currentPath());
    ImportNotebookTest::TearDown();
  }

  // A red picture among the note's content resources; its file name, which content shows.
  QString AddPicture() {
    const QByteArray png = PngBytes(Qt::red, 8);
    const ExternalMemoryStream stream(png.constData(), png.size());
    KestrinCore::Resource* picture =
        facade_
            .AddResource(SystemAttributeIndex::kNoteContentResources, stream, QStringLiteral("red"),
                         QStringLiteral("png"), QString())
            .resource;
    EXPECT_NE(picture, nullptr);
    return picture ? GetResourceFileName(*picture) : QString();
  }

  // The note of the fixture filled with every kind of content; the picture's file name.
  QString FillNote() {
    const QString pictureName = AddPicture();
    link_ = CreateInternalAppLinkText(facade_.GetId(), QString(), QStringLiteral("Self"));
    const QString content =
        QStringLiteral(
            "<h1>Heading one</h1>"
            "<p>Before the break <a href=\"%1\">self link</a></p>"
            "<!-- pagebreak -->"
            "<p>After the break</p>"
            "<pre><code class=\"language-cpp\">int x = 1;</code></pre>"
            "<table><tr><td>cell text<!--pagebreak--></td><td>two</td></tr></table>"
            "<p><img class=\"kx-todo\" src=\"anything.svg\" /> open task</p>"
            "<p><img class=\"kx-todo kx-todo-checked\" src=\"x.svg\" /> done task</p>"
            "<p><img src=\"%2\" width=\"8\" height=\"8\" /> picture line</p>")
            .arg(EscapeHtml(link_), pictureName);
    EXPECT_TRUE(facade_.TrySetContentUtf8(content.toUtf8()));
    facade_.SetTitle(QStringLiteral("Export </title><script>alert(1)</script>"));
    return pictureName;
  }

  // Notes as the editor saved them before it closed void elements, and as an older program
  // left them: HTML's short forms, and markup broken enough to need the cleaner. "%1" stands
  // for the picture's file name; every note holds the words and shows the picture once,
  // among its pictures (to-do boxes count).
  struct Html5Note {
    const char* content;
    std::vector<const char*> words;
    int pictures;
  };
  static std::vector<Html5Note> Html5Notes() {
    return {
        {"<p>alpha<br>beta <img src=\"%1\" width=8 height=8></p>", {"alpha", "beta"}, 1},
        {"<h1>gamma</h1><p><img class=kx-todo src=\"t.svg\"> delta<br></p><hr>"
         "<p><img alt src='%1'></p>",
         {"gamma", "delta"},
         2},
        {"<p>epsilon <b>zeta</p></b><p><img src=\"%1\"></p>", {"epsilon", "zeta"}, 1},
    };
  }

  QTemporaryDir program_;
  QTemporaryDir out_;
  QString notebookFile_;
  QString link_;
};

}  // namespace Kestrin
