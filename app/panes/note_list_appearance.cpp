/*
 * Decides how a note looks in a tree list cell and which hint a hovered cell gets. The facts about
 * a note are first reduced to a NoteKind, from which the type image and the overlay are chosen
 * separately, so the image functions also work without a note. Fonts and colours are layered from
 * the tree pane's defaults and the note's own formatting. Value hints go through the toolkit's
 * tool tip, while comments, attachments and tags share one rich hint window, which each show call
 * clears and fills again before placing it.
 */
#include "panes/note_list_appearance.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QToolTip>

#include "api/note_repository.h"

#include "base/formatting.h"
#include "base/ui_texts.h"
#include "commands/shared_main_core.h"
#include "interop/color_utils.h"
#include "interop/core_formatting.h"
#include "panes/note_list_columns.h"
#include "panes/tree_editor_hint.h"
#include "platform/res_string.h"
#include "sessions/attribute_facade.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/note_value_texts.h"
#include "widgets/look_and_feel.h"
#include "widgets/shared_resources.h"

namespace Kestrin {

namespace {

// Icons that give way to the task or completed image. A note with any other icon keeps it and
// shows its state as an overlay instead.
constexpr int kPlainIcons[] = {0, 38, 159};
constexpr int kTitleImageWidth = 16;

// Overlays, most specific first.
constexpr int kLockedCloneOverlay = 15;
constexpr int kCustomCompletedCloneOverlay = 13;
constexpr int kCustomTaskCloneOverlay = 12;
constexpr int kCloneOverlay = 11;
constexpr int kLockedOverlay = 8;
constexpr int kCustomCompletedOverlay = 7;
constexpr int kCustomTaskOverlay = 6;
// The picker set marks cloning and locking only, and has an overlay even for a note that is
// neither.
constexpr int kPickerLockedCloneOverlay = 16;
constexpr int kPickerCloneOverlay = 14;
constexpr int kPickerLockedOverlay = 10;
constexpr int kPickerPlainOverlay = 9;

// How far below the given point the toolkit shows a tip on this desktop.
constexpr int kToolTipDrop = 16;

// The point is in global coordinates. Off every screen, the primary screen's area is used; with no
// screen at all the result is an empty rectangle.
QRect WorkAreaAt(const QPoint& point) {
  QScreen* screen = QGuiApplication::screenAt(point);
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

// Needs a node and a view that is not editing. Without a shared core object nothing holds the hint
// back.
bool HintAllowed(const TreeListView& view, const TreeListNode* node) {
  // The hidden application object holds the rich hints back while its first flag is set.
  const SharedMainCore* shared = GetSharedMainCore();
  return node && !view.IsEditing() && (shared == nullptr || !shared->GetFirstFlag());
}

// GetCellRect answers in viewport coordinates, but the hint is moved and the work area looked up
// in screen coordinates. Only the corner needs mapping; the size stays the same.
QRect ScreenCellRect(const TreeListView& view, TreeListNode* node, TreeListColumn* column) {
  const QRect cell = view.GetCellRect(node, column);
  return QRect(view.viewport()->mapToGlobal(cell.topLeft()), cell.size());
}

// Empty text or a disallowed hint also takes down whatever the shared window is showing, so a hint
// from another cell doesn't linger.
void ShowTextHint(TreeListView& view, TreeListNode* node, TreeListColumn* column,
                  const ResStringRec& caption, const QString& text) {
  TreeEditorHint* hint = GetTreeEditorHint();
  if (!HintAllowed(view, node) || text.isEmpty()) {
    hint->HideHintWindow();
    return;
  }
  const QRect cell = ScreenCellRect(view, node, column);
  hint->Clear();
  hint->AddCaption(LoadResString(caption));
  hint->AddText(text);
  hint->SetHideOnMouseMove(true);
  // The window is shared, so a handler left by an earlier tags hint has to be dropped here.
  hint->SetLinkHandler(nullptr);
  // Widens the hint to at least the cell's width, never narrows it. This precedes Format, and the
  // placement below reads the size after both.
  hint->resize(std::max(hint->width(), cell.width()), hint->height());
  hint->Format();
  hint->move(PlaceCommentHint(cell, hint->size(), WorkAreaAt(cell.bottomLeft())));
  hint->ShowHintWindow();
}

}  // namespace

NoteKind GetNoteKind(const NoteFacade& note) {
  return {note.GetIcon(), note.IsClone(), note.IsLocked(), note.IsTask(), note.IsCompleted()};
}

bool HasPlainIcon(const NoteKind& kind) {
  return std::find(std::begin(kPlainIcons), std::end(kPlainIcons), kind.icon) !=
         std::end(kPlainIcons);
}

// Completed is tested before task, so a note that is both shows as completed. With icon 38 a
// completed note gets the completed image; with icon 50 it keeps image 50 and GetNoteImageIndex
// adds overlay 7.
int GetNoteTypeImageIndex(const NoteKind& kind) {
  if (HasPlainIcon(kind) && kind.completed) return StateToImageIndex(kCompletedState);
  if (HasPlainIcon(kind) && kind.task) return StateToImageIndex(kTaskState);
  return StateToImageIndex(kind.icon);
}

// The first match wins, so the order of the tests is the priority. An unlocked completed clone
// with a custom icon gives 13; locking it gives 15, and the completion no longer shows. With a
// plain icon it gives 11, because the type image already tells that it is completed.
int GetNoteImageIndex(const NoteKind& kind, int mode) {
  const bool custom = !HasPlainIcon(kind);
  if (mode == kPickerOverlayMode) {
    if (kind.clone && kind.locked) return kPickerLockedCloneOverlay;
    if (kind.clone) return kPickerCloneOverlay;
    if (kind.locked) return kPickerLockedOverlay;
    return kPickerPlainOverlay;
  }
  if (kind.clone && kind.locked) return kLockedCloneOverlay;
  if (kind.clone && custom && kind.completed) return kCustomCompletedCloneOverlay;
  if (kind.clone && custom && kind.task) return kCustomTaskCloneOverlay;
  if (kind.clone) return kCloneOverlay;
  if (kind.locked) return kLockedOverlay;
  if (custom && kind.completed) return kCustomCompletedOverlay;
  if (custom && kind.task) return kCustomTaskOverlay;
  return kNoOverlay;
}

int GetNoteTypeImageIndex(const NoteFacade& note) {
  return GetNoteTypeImageIndex(GetNoteKind(note));
}

int GetNoteImageIndex(const NoteFacade& note, int mode) {
  return GetNoteImageIndex(GetNoteKind(note), mode);
}

void ApplyNoteFont(QFont& font, QColor* color, KestrinCore::EntityManager& manager,
                   const NoteFacade& note, bool keepSize, double scaleFactor,
                   const KestrinCore::CharacterFormatting& treePane) {
  // The formatting is held by a temporary that lives until this call returns, so the overload it
  // calls must not keep a reference to it.
  ApplyNoteFont(font, color, *GetNoteCharacterFormatting(manager, note.GetNote(), keepSize),
                keepSize, scaleFactor, treePane);
}

// The incoming font is replaced by the list's content style when the shared resources exist. The
// color pointer may be null; otherwise it receives an invalid QColor when the formatting leaves
// the text colour at none.
void ApplyNoteFont(QFont& font, QColor* color, const KestrinCore::CharacterFormatting& formatting,
                   bool keepSize, double scaleFactor,
                   const KestrinCore::CharacterFormatting& treePane) {
  if (SharedResources) font = SharedResources->NoteListContentStyle.font;
  Color textColor(Color::kNone);
  ApplyCharacterFormatting(formatting, font, textColor);
  // Read after the formatting is applied, so keepSize keeps the size that resulted. A font sized
  // in pixels reports no positive point size and falls back to the tree pane's. A kept size of 12
  // at factor 1.5 becomes 18.
  const double points =
      keepSize && font.pointSizeF() > 0 ? font.pointSizeF() : GetTreePaneFontSize(treePane);
  font.setPointSizeF(points * scaleFactor);
  if (color) *color = textColor.IsNone() ? QColor() : textColor.ToQColor();
}

// Later steps override earlier ones: tree pane colour, note formatting, selection colour, then the
// contrast correction. The correction has to stay last, since it needs the final text colour and
// background.
void PrepareNoteCellColors(KestrinCore::EntityManager& manager, const KestrinCore::Uuid& noteId,
                           const KestrinCore::CharacterFormatting& treePane,
                           TreeList::CellStyle& style) {
  if (!style.selected) style.textColor = GetTreePaneTextColor(treePane).ToQColor();
  KestrinCore::Note* note = manager.GetNoteRepository()->Find(noteId);
  const CharacterFormattingPtr formatting = GetNoteCharacterFormatting(manager, note, false);
  Color textColor = Color::FromQColor(style.textColor);
  const int pointSize = style.font.pointSize();
  ApplyCharacterFormatting(*formatting, style.font, textColor);
  if (pointSize > 0) style.font.setPointSize(pointSize);  // the list keeps its own size
  style.textColor = textColor.ToQColor();
  // A selected cell keeps its selection background, whatever the note's formatting says.
  if (!style.selected && formatting->HasBackgroundColor()) {
    style.backgroundColor = FromCoreColor(formatting->GetBackgroundColor()).ToQColor();
  }
  if (style.selected && style.controlFocused) {
    style.textColor = GetSkinSelectionTextColor().ToQColor();
  }
  // A style without a background of its own is measured against the palette colour for its
  // selection state.
  const QColor background =
      style.backgroundColor.isValid()
          ? style.backgroundColor
          : QGuiApplication::palette().color(style.selected ? QPalette::Highlight : QPalette::Base);
  style.textColor =
      EnsureColorContrast(Color::FromQColor(style.textColor), Color::FromQColor(background))
          .ToQColor();
}

// Existing line breaks are kept and each line is wrapped by itself. lineLength must be above zero,
// or the hard cut would never shorten the rest. At length 10, "hello wonderful" becomes "hello "
// and "wonderful": the break character stays at the end of its line, so no text is lost.
QString WrapHintText(const QString& text, int lineLength) {
  QString wrapped;
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  for (int l = 0; l < lines.size(); ++l) {
    if (l > 0) wrapped += QStringLiteral("\r\n");
    QString rest = lines[l];
    while (rest.size() > lineLength) {
      // The last break character within the line ends it; without one the line is cut hard.
      int cut = -1;
      for (int i = lineLength; i > 0; --i) {
        const QChar c = rest[i - 1];
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('-')) {
          cut = i;
          break;
        }
      }
      if (cut <= 0) cut = lineLength;
      wrapped += rest.left(cut) + QStringLiteral("\r\n");
      rest = rest.mid(cut);
    }
    wrapped += rest;
  }
  return wrapped;
}

// Truncates before wrapping, so the inserted line breaks don't count towards the maximum length.
QString MakeValueHintText(const QString& value) {
  return WrapHintText(TruncateText(value, kValueHintMaxLength), kValueHintLineLength);
}

QString MakeUrlHintText(const QString& urlDisplay, bool storedContent) {
  QString text = urlDisplay.isEmpty() ? LoadResString(Reconst::NoUrlHint) : urlDisplay;
  if (storedContent) {
    // The text is put in by plain replacement, so percent escapes in an address, such as %20, come
    // through unchanged.
    text = LoadResString(Reconst::StoredContentHint).replace(QStringLiteral("%s"), text);
  }
  return text;
}

// The path goes on a line of its own below the text, or stands alone when there is no text. An
// empty path shows the root caption.
QString AppendNotePath(const QString& path, const QString& text) {
  const QString shown = path.isEmpty() ? LoadResString(Reconst::RootLineageCaption) : path;
  return text.isEmpty() ? shown : text + QLatin1Char('\n') + shown;
}

QString AppendNotePath(const NoteFacade& note, const QString& text) {
  return AppendNotePath(note.GetOutlinePath(), text);
}

// Images in the title column take 16 pixels each from the room for text. In a cell 100 wide with
// both kinds, 68 remain: a text 68 wide fits, one 69 wide is cut off.
bool IsValueCutOff(const QString& text, int textWidth, QRect cell, bool titleColumn,
                   const TreeList& tree) {
  Q_UNUSED(text);
  if (titleColumn) {
    if (tree.HasImages()) cell.setRight(cell.right() - kTitleImageWidth);
    if (tree.HasStateImages()) cell.setRight(cell.right() - kTitleImageWidth);
  }
  return textWidth > cell.width();
}

// "to do" becomes "xto.dox". This changes the chip's display text.
QString FormatTagForHint(const QString& tag) {
  QString text = tag;
  text.replace(QLatin1Char(' '), QLatin1Char('.'));
  return QStringLiteral("x") + text + QStringLiteral("x");
}

// Goes below the cell, left edges aligned. Past the right edge of the work area it aligns the
// right edges instead; past the bottom it moves above the cell. For a cell at top 700, 20 high, a
// hint 100 high and a work area ending at 800, y goes from 720 to 600, so the hint ends where the
// cell begins. Left plus width is used because QRect::right() is one less.
QPoint PlaceCommentHint(const QRect& cell, const QSize& hint, const QRect& workArea) {
  QPoint place(cell.left(), cell.top() + cell.height());
  if (place.x() + hint.width() > workArea.left() + workArea.width()) {
    place.setX(cell.left() + cell.width() - hint.width());
  }
  if (place.y() + hint.height() > workArea.top() + workArea.height()) {
    place.setY(place.y() - hint.height() - cell.height());
  }
  return place;
}

// Goes to the right of the cell, overlapping it by scaledOne. If it doesn't fit there it moves to
// the left side: with a cell at 100, 50 wide, a hint 80 wide and scaledOne 1, x goes from 149 to
// 19 and the hint ends at 99. Too low, it aligns its bottom with the cell's.
QPoint PlaceTagsHint(const QRect& cell, const QSize& hint, const QRect& workArea, int scaledOne) {
  QPoint place(cell.left() + cell.width() - scaledOne, cell.top());
  if (place.x() + hint.width() > workArea.left() + workArea.width()) {
    place.setX(place.x() - hint.width() - cell.width());
  }
  if (place.y() + hint.height() > workArea.top() + workArea.height()) {
    place.setY(place.y() + cell.height() - hint.height());
  }
  return place;
}

void ShowCommentHint(TreeListView& view, TreeListNode* node, TreeListColumn* column,
                     const QString& text) {
  ShowTextHint(view, node, column, Reconst::NoteHintCommentCaption, text);
}

void ShowAttachmentsHint(TreeListView& view, TreeListNode* node, TreeListColumn* column,
                         const QString& text) {
  ShowTextHint(view, node, column, Reconst::NoteHintAttachmentsCaption, text);
}

void ShowTagsHint(TreeListView& view, TreeListNode* node, TreeListColumn* column,
                  const QStringList& tags, std::function<void(const QString&)> toggle) {
  TreeEditorHint* hint = GetTreeEditorHint();
  if (!HintAllowed(view, node) || tags.isEmpty()) {
    hint->HideHintWindow();
    return;
  }
  const QRect cell = ScreenCellRect(view, node, column);
  hint->Clear();
  hint->AddCaption(LoadResString(Reconst::NoteHintTagsCaption));
  hint->AddChips(tags, FormatTagForHint);
  // Unlike the text hints, this one stays while the mouse moves, so the pointer can reach the
  // chips and click them.
  hint->SetHideOnMouseMove(false);
  hint->SetLinkHandler(std::move(toggle));
  hint->Format();
  const int one = GetWidgetScaleFactor(&view).Apply(1);
  hint->move(PlaceTagsHint(cell, hint->size(), WorkAreaAt(cell.topRight()), one));
  hint->ShowHintWindow();
}

void HideTreeEditorHint() {
  if (HasTreeEditorHint()) GetTreeEditorHint()->HideHintWindow();
}

// Clears the view's stored tip text as well as the visible windows, so a stale text is not left
// for the next hover.
void HideCellHints(TreeListView& view) {
  QToolTip::hideText();
  view.setToolTip(QString());
  HideTreeEditorHint();
}

// Returns the hint text that was set, or an empty string after hiding all cell hints.
QString ShowValueHint(TreeListView& view, KestrinCore::EntityManager& manager, const QPoint& point,
                      bool outline, bool titleWordWrap) {
  const TreeListHitInfo hit = view.HitTest(point);
  const KestrinCore::Uuid* noteId = GetNodeNoteId(hit.node);
  KestrinCore::Attribute* attribute = GetColumnAttribute(hit.column, manager);
  KestrinCore::Note* found = noteId ? manager.GetNoteRepository()->Find(*noteId) : nullptr;
  if (!found || view.IsEditing() || hit.code != TreeListHitCode::Cell || !attribute) {
    HideCellHints(view);
    return QString();
  }
  const NoteFacade note(found, &manager);
  const AttributeFacade facade(attribute);
  const bool title = facade.IsSystemAttribute(SystemAttributeIndex::kTitle);
  const bool wrappedTitles = title && outline && titleWordWrap;
  // Outside the outline a title doesn't show where the note sits, so notes below the top level get
  // their path added.
  const bool withPath = !outline && title && note.GetLevel() > 0;
  auto setHint = [&view](const QString& text) {
    // The old hints are hidden only when the text changes, so a tip already up for the same text
    // doesn't flicker. Hiding clears the stored text and therefore has to come before setting it.
    if (view.toolTip() != text) HideCellHints(view);
    view.setToolTip(text);
    return text;
  };
  // Comes before the wrapped-title test, so a title with an address or stored content gets its
  // hint even when it wraps.
  if (title && (note.HasUrl() || note.HasExternalContent())) {
    QString text = MakeUrlHintText(note.GetUrl(), note.HasExternalContent());
    if (withPath) text = AppendNotePath(note, text);
    return setHint(text);
  }
  const bool valued = facade.IsTextValued() || facade.IsNumberValued() ||
                      facade.IsDateTimeValued() || facade.IsDurationValued() ||
                      facade.IsLocationValued();
  if (!valued || wrappedTitles) {
    HideCellHints(view);
    return QString();
  }
  view.viewport()->unsetCursor();
  QString text = MakeValueHintText(FormatNoteValueText(note, facade));
  if (withPath) text = AppendNotePath(note, text);
  const QRect cell = view.GetCellRect(hit.node, hit.column);
  // Measures the text the column shows, not the hint text, which may be truncated and broken into
  // lines.
  const int width =
      view.fontMetrics().horizontalAdvance(GetNodeColumnText(manager, hit.column, hit.node));
  // The path isn't visible in the cell, so this hint is due even when the title fits.
  if (withPath) return setHint(text);
  if (!IsValueCutOff(text, width, cell, title, *view.GetTreeList())) {
    HideCellHints(view);
    return QString();
  }
  view.setToolTip(text);
  // A tip over the cell would take the click meant for the row, so it shows below the cell
  // (the toolkit puts a tip this far below the point it is given) and goes once the mouse
  // leaves the cell, before a click on the next row.
  const QPoint at(cell.left(), cell.top() + cell.height() - kToolTipDrop);
  QToolTip::showText(view.viewport()->mapToGlobal(at), text, view.viewport(), cell);
  return text;
}

// Without a node, or while the rich hint is up, every hint is taken down, the rich one included,
// and no edit hint appears.
void ShowEditHint(TreeListView& view, TreeListNode* node) {
  if (!node || (HasTreeEditorHint() && GetTreeEditorHint()->isVisible())) {
    HideCellHints(view);
    return;
  }
  const QString text = LoadResString(Reconst::NoteListEditHint);
  view.setToolTip(text);
  view.viewport()->unsetCursor();
  QToolTip::showText(QCursor::pos(), text, view.viewport());
}

}  // namespace Kestrin
