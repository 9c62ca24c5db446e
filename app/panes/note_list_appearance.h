// How a note row looks and what it tells on hovering: the kind image and state overlays of a
// note, the numbering of the shared image lists, and the hints over note-list cells (the full
// value of a cut-off cell, the URL of a title, the path of a note in the flat list, and the rich
// hints of comments, attachments and tags placed so that they stay on screen).
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

#include "api/character_formatting.h"
#include "api/entity_manager.h"
#include "platform/tree_list.h"
#include "sessions/note_tree_rows.h"
#include "widgets/shared_resources.h"

namespace Kestrin {

class NoteFacade;

inline constexpr int kNotebookIconImageOffset = 19;
inline int NotebookIconToImageIndex(int icon) { return icon + kNotebookIconImageOffset; }

// The state numbers a note without an icon of its own shows.
inline constexpr int kCompletedState = 36;
inline constexpr int kTaskState = 38;
inline constexpr int kNoOverlay = -1;
// The overlay mode of the pickers, which mark only clones and locks.
inline constexpr int kPickerOverlayMode = 1;

// What the images of a note depend on.
struct NoteKind {
  int icon = 0;
  bool clone = false;
  bool locked = false;
  bool task = false;
  bool completed = false;
};
NoteKind GetNoteKind(const NoteFacade& note);
// Icons 0, 38 and 159 are the plain ones that a task or a completed note replaces.
bool HasPlainIcon(const NoteKind& kind);
int GetNoteTypeImageIndex(const NoteKind& kind);
int GetNoteImageIndex(const NoteKind& kind, int mode);
int GetNoteTypeImageIndex(const NoteFacade& note);
int GetNoteImageIndex(const NoteFacade& note, int mode);

// The note's list font: the shared note-list font with the note's character formatting, at the
// note's own size when keepSize is set, else at the tree pane's size of the options; the text
// colour the formatting gives (invalid without one) goes to color.
void ApplyNoteFont(QFont& font, QColor* color, KestrinCore::EntityManager& manager,
                   const NoteFacade& note, bool keepSize, double scaleFactor,
                   const KestrinCore::CharacterFormatting& treePane);
// The same from the note's formatting already read with keepSize (a painted cell reads it once).
void ApplyNoteFont(QFont& font, QColor* color, const KestrinCore::CharacterFormatting& formatting,
                   bool keepSize, double scaleFactor,
                   const KestrinCore::CharacterFormatting& treePane);
// The colours of a note cell before it is painted: the tree pane's text colour when not selected,
// the note's formatting (its background when not selected), the skin's selection text colour
// when selected in the focused list, and last a text colour that reads on the background.
void PrepareNoteCellColors(KestrinCore::EntityManager& manager, const KestrinCore::Uuid& noteId,
                           const KestrinCore::CharacterFormatting& treePane,
                           TreeList::CellStyle& style);

// Hint texts.
inline constexpr int kValueHintMaxLength = 1024;
inline constexpr int kValueHintLineLength = 100;
// The value cut to 1024 characters, then wrapped at 100 a line ("\r\n", breaking at a tab, a
// blank or "-").
QString MakeValueHintText(const QString& value);
QString WrapHintText(const QString& text, int lineLength);
// The title hint of a note with a URL: its display text or "[no URL]", inside the stored-content
// text when the note keeps its content.
QString MakeUrlHintText(const QString& urlDisplay, bool storedContent);
// text + "\n" + the path, or the path alone; "[Root]" for an empty path.
QString AppendNotePath(const QString& path, const QString& text);
QString AppendNotePath(const NoteFacade& note, const QString& text);
// Whether a cell's value is cut off: its width does not fit the cell. The title cell loses 16
// pixels for images and 16 for state images.
bool IsValueCutOff(const QString& text, int textWidth, QRect cell, bool titleColumn,
                   const TreeList& tree);
// "x", the tag with every blank made ".", "x": the text a chip shows.
QString FormatTagForHint(const QString& tag);

// Hides every hint of a view: its tooltip and the rich hint window.
void HideCellHints(TreeListView& view);
// The mouse-move hint over a note-list cell (view coordinates): over a title the note's URL (and
// its path in the flat list), over a value that its cell cuts off the whole value one row above
// the cell; nothing when the value fits. outline: the outline tree is shown; titleWordWrap: the
// section wraps titles. Returns the text shown, empty when none.
QString ShowValueHint(TreeListView& view, KestrinCore::EntityManager& manager, const QPoint& point,
                      bool outline, bool titleWordWrap);
// "Double click to edit" at the mouse, unless the rich hint is open.
void ShowEditHint(TreeListView& view, TreeListNode* node);

// Where the rich hints go, in screen coordinates: a comment or attachment hint below the cell,
// moved left or above it where it would leave the work area; a tag hint right of the cell, moved
// left or up likewise.
QPoint PlaceCommentHint(const QRect& cell, const QSize& hint, const QRect& workArea);
QPoint PlaceTagsHint(const QRect& cell, const QSize& hint, const QRect& workArea, int scaledOne);

// The rich hints, filled into the single hint window and shown under or beside the cell. Nothing
// shows (and the hint hides) while an editor is open, without a node, or with nothing to show.
void ShowCommentHint(TreeListView& view, TreeListNode* node, TreeListColumn* column,
                     const QString& text);
void ShowAttachmentsHint(TreeListView& view, TreeListNode* node, TreeListColumn* column,
                         const QString& text);
// A click on a chip runs toggle with the chip's tag.
void ShowTagsHint(TreeListView& view, TreeListNode* node, TreeListColumn* column,
                  const QStringList& tags, std::function<void(const QString&)> toggle);
void HideTreeEditorHint();

}  // namespace Kestrin
