/*
 * Checks the name matching, the marked-up HTML and the list repaint. Highlighting is tested by
 * loading the HTML into a second document and reading its formats, so the exact markup does not
 * matter. The repaint test uses a shown dialog and waits for real paint events.
 */
#include "widgets/dialog_utils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTreeWidget>

#include "interop/color_utils.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

// The spans of text the highlighter marked with a background.
QStringList MarkedSpans(const QString& html) {
  // Text with one format forms one fragment, so a marked match comes back as a single span. A
  // brush style other than NoBrush is what tells it from the rest.
  QTextDocument document;
  document.setHtml(html);
  QStringList spans;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (fragment.charFormat().background().style() != Qt::NoBrush) spans << fragment.text();
    }
  }
  return spans;
}

TEST(DialogUtilsTest, MatchesStartTheNameOrAWord) {
  // The pairs cover a match at the name's start, at a later word and inside a word, spaces around
  // both texts, an empty search, and CJK text, where a match inside a word counts too.
  const struct {
    const char16_t* text;
    const char16_t* search;
    bool matches;
  } cases[] = {
      {u"Project notes", u"proj", true},  {u"Project notes", u"NOTES", true},
      {u"Project notes", u"ject", false}, {u"  Project", u" proj ", true},
      {u"Anything", u"", true},           {u"中文笔记", u"笔记", true},
      {u"abc中文", u"中", true},          {u"Project", u"x", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextMatches(QString::fromUtf16(c.text), QString::fromUtf16(c.search)), c.matches)
        << QString::fromUtf16(c.text).toStdString() << " / "
        << QString::fromUtf16(c.search).toStdString();
  }
}

TEST(DialogUtilsTest, FindNextMatchWalksWordStarts) {
  // The "note" inside "denote", at 11, must be passed over. The loop ends only because each call
  // leaves its match selected and the next goes on behind it.
  QTextDocument document(QStringLiteral("Notebook denote notes"));
  QTextCursor cursor(&document);
  QStringList found;
  std::vector<int> starts;
  while (FindNextMatch(cursor, QStringLiteral("note"))) {
    found << cursor.selectedText();
    starts.push_back(cursor.selectionStart());
  }
  EXPECT_EQ(found, (QStringList{QStringLiteral("Note"), QStringLiteral("note")}));
  EXPECT_EQ(starts, (std::vector<int>{0, 16}));
  // An empty search text finds nothing and leaves the cursor where it was.
  QTextCursor start(&document);
  EXPECT_FALSE(FindNextMatch(start, QStringLiteral("  ")));
  EXPECT_FALSE(start.hasSelection());
}

TEST(DialogUtilsTest, HighlightMarksEveryMatch) {
  EnsureTestApplication();
  // The form lends the highlighter its font; it is not shown.
  QWidget form;
  const RichEditHighlighter highlighter(&form, Color(Color::kWindowText),
                                        Color::FromRgb(255, 255, 0));
  // "pla" starts the first and the third word. The spans keep the capitals of the name, not those
  // of the search text.
  EXPECT_EQ(MarkedSpans(highlighter.Highlight(QStringLiteral("Plan the plane"),
                                              QStringLiteral("pla"), false)),
            (QStringList{QStringLiteral("Pla"), QStringLiteral("pla")}));
  EXPECT_EQ(
      MarkedSpans(highlighter.Highlight(QStringLiteral("Explain"), QStringLiteral("pla"), false)),
      QStringList{});
  // CJK text is matched inside words too.
  EXPECT_EQ(MarkedSpans(highlighter.Highlight(QString::fromUtf16(u"日記と日記帳"),
                                              QString::fromUtf16(u"日記"), false)),
            (QStringList{QString::fromUtf16(u"日記"), QString::fromUtf16(u"日記")}));
  // An empty search text matches but marks nothing.
  EXPECT_TRUE(
      MarkedSpans(highlighter.Highlight(QStringLiteral("Plan"), QString(), true)).isEmpty());

  // A selected row: the match in the highlight colour on a shaded background; the suffix plain.
  QTextDocument document;
  // The suffix is given separately, yet the plain text must read as one string, "Plan (3)".
  document.setHtml(highlighter.Highlight(QStringLiteral("Plan"), QStringLiteral("pl"), true,
                                         QStringLiteral(" (3)")));
  EXPECT_EQ(document.toPlainText(), QStringLiteral("Plan (3)"));
  // The match starts the name, so the first fragment of the first block is the marked "Pl".
  const QTextFragment first = document.begin().begin().fragment();
  EXPECT_EQ(first.text(), QStringLiteral("Pl"));
  // Compared with the highlighter's own colour and not with the yellow passed in, because the
  // constructor may adjust that for legibility.
  EXPECT_EQ(Color::FromQColor(first.charFormat().foreground().color()),
            highlighter.HighlightColor());
  // The 50 must equal the blend percentage used by Highlight, which is private to its source file.
  EXPECT_EQ(Color::FromQColor(first.charFormat().background().color()),
            ShadeColor(BlendColors(highlighter.HighlightColor(), Color(Color::kHighlight), 50)));
}

TEST(DialogUtilsTest, RepaintsTheListOnActivationChanges) {
  EnsureTestApplication();
  QDialog dialog;
  // The list and the repainter are children of the dialog and are freed with it.
  auto* list = new QTreeWidget(&dialog);
  auto* repainter = new DialogListRepainter(&dialog, list);
  dialog.show();
  QApplication::processEvents();
  struct PaintCounter : QObject {
    int paints = 0;
    // Returning false lets the list go on to paint as usual; the filter merely counts.
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++paints;
      return false;
    }
  } counter;
  list->viewport()->installEventFilter(&counter);
  // Repaints are throttled by the window system; wait a little for one.
  auto painted = [&counter](int waitMs = 2000) {
    // Runs the event loop until a paint is counted or the time is up, then sets the count back to
    // zero so that the next check sees just its own paints.
    QElapsedTimer timer;
    timer.start();
    while (counter.paints == 0 && timer.elapsed() < waitMs)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    const bool any = counter.paints > 0;
    counter.paints = 0;
    return any;
  };
  // Takes up paints left over from showing the dialog; its result is ignored because there may be
  // none.
  painted();
  repainter->PostRepaint();
  EXPECT_TRUE(painted());
  // The signal is emitted by hand, so the test does not depend on the window system really
  // changing the activation.
  Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_TRUE(painted());
  // Without a cause nothing repaints.
  EXPECT_FALSE(painted(200));
}

}  // namespace
}  // namespace Kestrin
