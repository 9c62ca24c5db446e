// bare_editor_page: the browser engine alone, as the key-paint bench's yardstick. One window
// showing a page whose body is one editable element holding the given file's markup, the caret
// at its end; no editing library, no bridge, no saves. What a key costs here is the engine's
// own cost for that content, which no editor built on the engine can go below.
//
//     bare_editor_page CONTENT.html
#include <QApplication>
#include <QFile>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEngineView>

#include <cstdio>

int main(int argc, char** argv) {
  // Drawn as the program draws its pages: in software, with no GL driver loaded.
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "none");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: bare_editor_page CONTENT.html\n");
    return 2;
  }
  QFile content(QString::fromLocal8Bit(argv[1]));
  if (!content.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  QTemporaryDir folder;
  QFile page(folder.filePath(QStringLiteral("page.html")));
  if (!folder.isValid() || !page.open(QIODevice::WriteOnly)) return 1;
  page.write(
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Bare Editor Page</title>"
      "<style>body{margin:0;font-family:sans-serif;font-size:10pt}"
      "#editor{outline:none;padding:8px 12px;min-height:100vh;box-sizing:border-box}"
      "</style></head><body><div id=\"editor\" contenteditable=\"true\">");
  page.write(content.readAll());
  page.write(
      "</div><script>var e=document.getElementById('editor');e.focus();"
      "var r=document.createRange();r.selectNodeContents(e);r.collapse(false);"
      "var s=getSelection();s.removeAllRanges();s.addRange(r);</script></body></html>");
  page.close();

  QWebEngineView view;
  view.setWindowTitle(QStringLiteral("Bare Editor Page"));
  view.resize(1200, 800);
  view.load(QUrl::fromLocalFile(page.fileName()));
  view.show();
  view.setFocus();
  return application.exec();
}
