// Questions about a view that its callers share: the captions built from it, whether its notes
// may be inserted or moved, the order it shows its notes in, the template imports use and one
// value set on the selected notes. They hold no state: each call reads the view, its notebook
// and the options afresh. UI thread only.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "api/collections.h"
#include "api/entity_manager.h"
#include "api/note.h"
#include "api/object_deleter.h"
#include "api/order_spec.h"
#include "interop/auto_uuid.h"
#include "interop/core_list.h"
#include "sessions/variant.h"

namespace Kestrin {

class AttributeFacade;
class NoteFacade;
class View;

// How long the parts of a window caption may get before they are cut (with "..").
inline constexpr int kCaptionNoteTitleLength = 48;
inline constexpr int kCaptionSectionTitleLength = 32;

// b when a is empty, a when b is empty, else "a - b".
QString JoinCaptionParts(const QString& a, const QString& b);
// The title of the note the view shows, cut to maximum characters.
QString GetActiveNoteCaption(View* view, int maximum);
// Empty without a view; with "DisableMultiSections" the notebook's name; otherwise the section
// title, followed by " - " and the notebook's name when asked. Each part is cut to maximum.
QString GetViewCaption(View* view, int maximum, bool withNotebook);
// " [Template Notebook]" for a notebook in the templates folder, else " [Read-Only Notebook]"
// for one that cannot be changed, else (and without a view) empty.
QString GetNotebookCaptionSuffix(View* view);
// Note title, section title, notebook name with its suffix and the application's name, joined;
// the application's name alone without a view.
QString GetWindowCaption(View* view, bool withNotebook);

// Whether notes may be inserted, moved or re-parented in the view: an outline perspective over
// a section whose default is an outline, or a list perspective that shows every note of a
// section whose default is a list.
bool IsViewEditable(View* view);

using OrderSpecList = std::unique_ptr<CoreList<KestrinCore::OrderSpec>>;
// The column sort the user chose for the active perspective in this notebook session, then the
// perspective's own sort; the caller owns the list and its specs.
OrderSpecList GetViewOrderSpecs(View* view);
// -1, 0 or 1. 0 when either id is null or its note is missing. An outline compares positions;
// a list compares values key by key, a missing value first when ascending.
int CompareNotesInViewOrder(const KestrinCore::Uuid& a, const KestrinCore::Uuid& b, View* view,
                            KestrinCore::EntityManager* manager);

KestrinCore::EntityManager* GetViewSessionEntityManager(View* view);
// Null when the view's notebook has no such note.
KestrinCore::Note* GetViewNote(const KestrinCore::Uuid& noteId, View* view);

// Runs change on every selected note of the view's shown list (with its descendants when asked)
// that still exists. Notes that may not be changed are skipped: every note when the view cannot
// modify, notes marked Is Locked and notes under another user's edit lock. The caller provides
// the transaction. Answers the number skipped.
int ChangeSelectedNotes(View* view, KestrinCore::EntityManager* manager, bool withDescendants,
                        const std::function<void(const NoteFacade& note)>& change);
// The value, converted to text once, set through ChangeSelectedNotes; a text the attribute cannot
// read raises RuntimeException saying why, before any note changes.
int SetValueFromTextOnNotes(View* view, KestrinCore::EntityManager* manager,
                            const AttributeFacade& attribute, const Variant& value,
                            bool withDescendants);

}  // namespace Kestrin
