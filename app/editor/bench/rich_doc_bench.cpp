// rich_doc_bench: the engine's editor adaptor on a large document: loading about 1 MB of text,
// one typed character in it, and a replace-all of 1,000 hits. Goals: below 500 ms, 16 ms and
// 200 ms. The load shows the document's top; the rest of its layout, which the editor does in
// steps while idle, is timed on its own and finished before the typing.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <cstdio>

#include "editor/rich_utils.h"
#include "editor/rich_view_edit_adaptor.h"

using namespace Kestrin;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::unique_ptr<RichEdit> edit = CreateHiddenRichViewEdit(StandardStyleSheet());
  RichViewEditAdaptor adaptor(edit.get(), false);
  QByteArray text;
  int hits = 0;
  for (int line = 0; text.size() < 1024 * 1024; ++line) {
    text += "Line " + QByteArray::number(line) + " of the large document, with some words to wrap";
    if (hits < 1000 && line % 10 == 0) {
      text += " needle";
      ++hits;
    }
    text += "\n";
  }
  QBuffer buffer(&text);
  buffer.open(QIODevice::ReadOnly);
  QElapsedTimer timer;
  timer.start();
  adaptor.LoadTextFromStream(buffer);
  const qint64 load = timer.elapsed();
  timer.restart();
  edit->document()->documentLayout()->documentSize();
  const qint64 layout = timer.elapsed();
  adaptor.MoveCaretTo(kCaretToDocumentStart);
  timer.restart();
  adaptor.InsertText(QStringLiteral("x"));
  const qint64 typed = timer.nsecsElapsed();
  adaptor.MoveCaretTo(kCaretToDocumentStart);
  timer.restart();
  const int replaced =
      adaptor.ReplaceAll(QStringLiteral("needle"), QStringLiteral("thread"), true, false, true);
  const qint64 replace = timer.elapsed();
  std::printf("load of %lld bytes: %lld ms (goal 500)\n", static_cast<long long>(text.size()),
              static_cast<long long>(load));
  std::printf("rest of its layout, while idle: %lld ms\n", static_cast<long long>(layout));
  std::printf("one typed character: %.2f ms (goal 16)\n", typed / 1e6);
  std::printf("replace-all of %d hits: %lld ms (goal 200)\n", replaced,
              static_cast<long long>(replace));
  return 0;
}
