// Shared by the dialogs that pick an item as the user types part of its name: the matching rule
// (a match starts the name or a word; text with CJK characters matches anywhere), the
// highlighted rendering of a row's name, and the repaint of the list when the program gains or
// loses activation (the focused row's colours depend on it).
#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QTextCursor>

#include "platform/color.h"

class QAbstractItemView;
class QWidget;

namespace Kestrin {

// Repaints the list whenever the application's activation changes.
class DialogListRepainter : public QObject {
 public:
  DialogListRepainter(QWidget* dialog, QAbstractItemView* list);
  // Queues the repaint for the dialog's event loop.
  void PostRepaint();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* dialog_;
  QAbstractItemView* list_;
};

// Whether a row's name matches the typed text. An empty typed text matches every name.
bool TextMatches(const QString& text, const QString& searchText);
// Selects the next match after the cursor's selection; false (and the cursor unchanged) when
// there is none, and always for an empty search text.
bool FindNextMatch(QTextCursor& cursor, const QString& searchText);

class RichEditHighlighter {
 public:
  // The font is the form's; the highlight colour is made legible against the text colour.
  RichEditHighlighter(const QWidget* form, Color textColor, Color highlightColor);

  // The name as rich text (HTML) with every match marked: selected rows draw matches in the
  // highlight colour on a shaded background, others on the highlight colour. The suffix
  // follows in the soft text colour, without style.
  QString Highlight(const QString& text, const QString& searchText, bool selected) const;
  QString Highlight(const QString& text, const QString& searchText, bool selected,
                    const QString& suffix) const;

  Color HighlightColor() const { return highlightColor_; }
  // The font of the names (a row's own formatting: bold, italic, another face).
  void SetFont(const QFont& font) { font_ = font; }
  const QFont& GetFont() const { return font_; }

 private:
  QFont font_;
  Color textColor_;
  Color highlightColor_;
};

}  // namespace Kestrin
