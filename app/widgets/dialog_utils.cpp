/*
 * Matches typed text against names, renders a name with its matches marked, and repaints a
 * dialog's list when activation changes. TextMatches decides whether a name qualifies; Highlight
 * asks it first and then lets FindNextMatch move a cursor from match to match in a temporary
 * document. The two must keep the same rule for word starts, or a listed row would show no mark.
 */
#include "widgets/dialog_utils.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QWidget>

#include "base/private_messages.h"
#include "base/string_utils.h"
#include "interop/color_utils.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {
namespace {

constexpr QEvent::Type kRepaintListEvent = PrivateEventType(kMsgRepaintList);
constexpr int kShadeBlendPercent = 50;

// The last search text and whether it holds CJK characters; typing asks the same text for
// every row.
bool SearchHasCjk(const QString& searchText) {
  static QString lastText;
  static bool lastHasCjk = false;
  if (searchText != lastText) {
    lastText = searchText;
    lastHasCjk = ContainsCjkCharacters(searchText);
  }
  return lastHasCjk;
}

// An invalid colour would leave the text without a definite one, so the fallback takes its place.
QColor ToQColorOr(Color color, Color fallback) {
  const QColor q = color.ToQColor();
  return q.isValid() ? q : fallback.ToQColor();
}

}  // namespace

// The dialog is the parent and so deletes the repainter. Without a GUI application object nothing
// is connected, and repaints then come just from direct PostRepaint calls.
DialogListRepainter::DialogListRepainter(QWidget* dialog, QAbstractItemView* list)
    : QObject(dialog), dialog_(dialog), list_(list) {
  dialog_->installEventFilter(this);
  if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QObject::connect(application, &QGuiApplication::applicationStateChanged, this,
                     [this](Qt::ApplicationState) { PostRepaint(); });
  }
}

void DialogListRepainter::PostRepaint() {
  // The event queue takes ownership of the event. It is addressed to the dialog, where the filter
  // installed in the constructor picks it up.
  QCoreApplication::postEvent(dialog_, new QEvent(kRepaintListEvent));
}

bool DialogListRepainter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dialog_ && event->type() == kRepaintListEvent) {
    // Item views paint on their viewport, so that is the widget to update. Returning true keeps
    // the private event from reaching the dialog itself.
    list_->viewport()->update();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

bool TextMatches(const QString& text, const QString& searchText) {
  const QString name = text.trimmed();
  const QString search = searchText.trimmed();
  // Such text is written without spaces between words, so a match may begin anywhere. Otherwise a
  // word start is recognised by the space before it: " NOTES" is found in "PROJECT NOTES", but "
  // JECT" is not.
  if (ContainsCjkCharacters(search)) return name.toUpper().contains(search.toUpper());
  return name.startsWith(search, Qt::CaseInsensitive) ||
         name.toUpper().contains(QLatin1Char(' ') + search.toUpper());
}

bool FindNextMatch(QTextCursor& cursor, const QString& searchText) {
  const bool cjk = SearchHasCjk(searchText);
  const QString search = searchText.trimmed();
  // Nothing to find, and the text search would answer every position.
  if (search.isEmpty() || !cursor.document()) return false;
  // The search resumes at the end of the selection, so repeated calls with one cursor walk forward
  // through the text.
  const int from = cursor.selectionEnd();
  const QTextDocument& document = *cursor.document();
  const QTextCursor found = document.find(search, from);
  int position = found.isNull() ? -1 : found.selectionStart();
  // A plain hit counts by itself only at position 0; elsewhere a space must come before it. In
  // "Notebook denote notes" the second search for "note" starts at 4 and hits 11 inside "denote".
  // The search for " note" then finds 15, and adding 1 skips the space, giving 16.
  if (position != 0 && !cjk) {
    const QTextCursor afterSpace = document.find(QLatin1Char(' ') + search, from);
    position = afterSpace.isNull() ? -1 : afterSpace.selectionStart() + 1;
  }
  if (position < 0) return false;
  cursor.setPosition(position);
  // Keeping the anchor selects the match, which lets the caller format it and gives the next call
  // its starting point.
  cursor.setPosition(position + static_cast<int>(search.size()), QTextCursor::KeepAnchor);
  return true;
}

RichEditHighlighter::RichEditHighlighter(const QWidget* form, Color textColor, Color highlightColor)
    : font_(form ? form->font() : QFont()),
      textColor_(textColor),
      highlightColor_(MakeTextColorLegible(highlightColor, textColor)) {}

QString RichEditHighlighter::Highlight(const QString& text, const QString& searchText,
                                       bool selected) const {
  return Highlight(text, searchText, selected, QString());
}

QString RichEditHighlighter::Highlight(const QString& text, const QString& searchText,
                                       bool selected, const QString& suffix) const {
  QTextDocument document;
  document.setDefaultFont(font_);
  QTextCharFormat plain;
  plain.setFont(font_);
  plain.setForeground(selected
                          ? ToQColorOr(GetSkinSelectionTextColor(), Color(Color::kHighlightText))
                          : ToQColorOr(textColor_, Color(Color::kWindowText)));
  QTextCursor cursor(&document);
  cursor.insertText(text, plain);
  // Inserting the text left the cursor at its end; the search for matches has to begin at the
  // start.
  cursor.setPosition(0);
  if (TextMatches(text, searchText)) {
    QTextCharFormat match;
    // On a selected row the highlight colour moves to the letters, and the background is a shade
    // of its even blend with the selection colour. Formats are merged below, so the font set for
    // the whole name survives.
    if (selected) {
      match.setForeground(highlightColor_.ToQColor());
      match.setBackground(
          ShadeColor(BlendColors(highlightColor_, Color(Color::kHighlight), kShadeBlendPercent))
              .ToQColor());
    } else {
      match.setBackground(highlightColor_.ToQColor());
    }
    while (FindNextMatch(cursor, searchText)) cursor.mergeCharFormat(match);
  }
  if (!suffix.isEmpty()) {
    // Moving to the end also drops the selection of the last match, which insertText would
    // otherwise replace with the suffix.
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat soft;
    QFont font = font_;
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    soft.setFont(font);
    // The soft text colour exists only while a skin is active.
    soft.setForeground(
        ToQColorOr(GetActiveSkin() ? GetSkinNamedColor() : textColor_, Color(Color::kWindowText)));
    cursor.insertText(suffix, soft);
  }
  return document.toHtml();
}

}  // namespace Kestrin
