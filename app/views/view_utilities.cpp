/*
 * Builds captions, an editability answer, a note order and bulk changes out of a view's current
 * state. GetWindowCaption stacks the smaller caption functions with JoinCaptionParts, which drops
 * empty parts. CompareNotesInViewOrder takes its keys for a list from GetViewOrderSpecs, and
 * SetValueFromTextOnNotes checks its text before ChangeSelectedNotes picks the notes that may
 * change. A null view is accepted throughout and gives an empty or neutral answer, so callers need
 * no test of their own.
 */
#include "views/view_utilities.h"

#include <QDir>
#include <QFileInfo>

#include "api/attribute_value_map.h"
#include "api/note_repository.h"
#include "api/perspective.h"
#include "base/fixed_names.h"
#include "base/formatting.h"
#include "base/ui_texts.h"
#include "sessions/attribute_facade.h"
#include "sessions/core_lookups.h"
#include "sessions/core_session.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/note_value_texts.h"
#include "sessions/notebook_session.h"
#include "sessions/perspective_rules.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "startup/app.h"

namespace Kestrin {
namespace {

// The folder where templates live.
constexpr int kTemplatesFolderKind = 1;

// Falls back to the fixed product name so that a caption can be built without an application
// object.
QString ApplicationName() {
  return theApp != nullptr ? theApp->GetProductName() : ProductName.toString();
}

// A folder's canonical path when it exists, else its cleaned absolute path. Compared as they
// stand: two names that differ only in case are two folders here.
QString ComparablePath(const QString& folder) {
  const QFileInfo info(folder);
  // canonicalFilePath resolves links and dots but is empty for a path that does not exist, hence
  // the second form. A link to a folder therefore compares equal to the folder itself.
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

const KestrinCore::Value* NoteValue(const KestrinCore::Note& note,
                                    const KestrinCore::Uuid& attributeId) {
  return note.GetAttributeValueMap().GetValue(attributeId);
}

}  // namespace

QString JoinCaptionParts(const QString& a, const QString& b) {
  if (a.isEmpty()) return b;
  if (b.isEmpty()) return a;
  return a + QStringLiteral(" - ") + b;
}

// The limit counts the title alone and the cut mark comes on top: 60 characters with a maximum of
// 48 give 48 and "..", 50 in all. A shown note that the repository no longer finds gives an empty
// caption.
QString GetActiveNoteCaption(View* view, int maximum) {
  if (view == nullptr) return QString();
  const KestrinCore::Uuid& noteId = view->GetShownNoteId();
  if (noteId.IsNull()) return QString();
  KestrinCore::Note* note = GetViewNote(noteId, view);
  return note != nullptr ? TruncateText(GetNoteDisplayTitle(*note), maximum) : QString();
}

QString GetViewCaption(View* view, int maximum, bool withNotebook) {
  if (view == nullptr) return QString();
  // withNotebook is ignored here, since the caption is already the notebook's name and would
  // otherwise hold it twice.
  if (OptionsOrDefaults().GetDisableMultiSections())
    return TruncateText(view->GetCoreSession()->GetName(), maximum);
  QString caption = TruncateText(view->GetTitle(), maximum);
  if (withNotebook)
    caption += QStringLiteral(" - ") + TruncateText(view->GetCoreSession()->GetName(), maximum);
  return caption;
}

QString GetNotebookCaptionSuffix(View* view) {
  if (view == nullptr) return QString();
  const QString templates = OptionsOrDefaults().GetResolvedFileLocation(kTemplatesFolderKind);
  const QString folder = QFileInfo(view->GetCoreSession()->GetFileName()).absolutePath();
  // Only the folder that directly holds the file is compared, so a notebook in a subfolder of the
  // templates is not marked. This test comes before the read-only one because a template notebook
  // keeps its own mark even when it cannot be edited.
  if (!templates.isEmpty() && ComparablePath(folder) == ComparablePath(templates))
    return QStringLiteral(" ") + LoadResString(Reconst::TemplateNotebookSuffix);
  if (!view->IsNotebookEditable())
    return QStringLiteral(" ") + LoadResString(Reconst::ReadOnlyNotebookSuffix);
  return QString();
}

QString GetWindowCaption(View* view, bool withNotebook) {
  if (view == nullptr) return ApplicationName();
  // The suffix is attached before the joins so that it stays next to the view's part, and it is
  // never cut. Without a note the inner join gives this part alone: "Work - Locked [Read-Only
  // Notebook]", then " - Kestrin".
  const QString viewPart = GetViewCaption(view, kCaptionSectionTitleLength, withNotebook) +
                           GetNotebookCaptionSuffix(view);
  return JoinCaptionParts(
      JoinCaptionParts(GetActiveNoteCaption(view, kCaptionNoteTitleLength), viewPart),
      ApplicationName());
}

// CanModify is not asked here, so true speaks of the kind of perspective and not of permission to
// write.
bool IsViewEditable(View* view) {
  if (view == nullptr) return false;
  if (view->IsOutlinePerspectiveActive()) return view->IsDefaultPerspectiveOutline();
  KestrinCore::Perspective* active = view->GetActivePerspective();
  // Both tests must hold for a list: the active perspective could itself be a section's default,
  // and this section's default is a list. A list laid over an outline section fails the second.
  return active != nullptr && CanBeDefaultPerspective(*active) && view->IsDefaultPerspectiveList();
}

// The order of the specs is their precedence. The list is never null, only empty, so callers can
// loop over it without a test.
OrderSpecList GetViewOrderSpecs(View* view) {
  auto specs = std::make_unique<CoreList<KestrinCore::OrderSpec>>();
  if (view == nullptr) return specs;
  KestrinCore::Perspective* active = view->GetActivePerspective();
  if (active == nullptr) return specs;
  CoreSession* session = view->GetCoreSession();
  if (NotebookSession* notebook = session->GetNotebookSession()) {
    const PerspectiveSession& perspective =
        notebook->GetSectionSession(view->GetSectionId()).GetPerspectiveSession(active->GetId());
    if (perspective.HasSorting()) {
      const KestrinCore::Uuid& attributeId = perspective.GetSorting().GetAttributeId();
      specs->Add(CreateOrderSpec(attributeId,
                                 GetAttributeValueType(*session->GetEntityManager(), attributeId),
                                 perspective.GetSorting().IsDescending() ? 1 : 0));
    }
  }
  // Cloned because the returned list owns its specs while this one stays with the perspective. If
  // both sorts name the same attribute, this key decides nothing, as it ties wherever the first
  // did.
  if (const KestrinCore::OrderSpec* own = active->GetSortSpec()) specs->Add(own->Clone());
  return specs;
}

// 0 means a tie as well as a pair that cannot be compared, so it does not prove that both notes
// exist.
int CompareNotesInViewOrder(const KestrinCore::Uuid& a, const KestrinCore::Uuid& b, View* view,
                            KestrinCore::EntityManager* manager) {
  if (a.IsNull() || b.IsNull() || manager == nullptr || view == nullptr) return 0;
  KestrinCore::NoteRepository* notes = manager->GetNoteRepository();
  KestrinCore::Note* first = notes->Find(a);
  KestrinCore::Note* second = notes->Find(b);
  if (first == nullptr || second == nullptr) return 0;
  if (view->IsOutlinePerspectiveActive()) {
    if (first->GetPosition() < second->GetPosition()) return -1;
    return first->GetPosition() > second->GetPosition() ? 1 : 0;
  }
  const OrderSpecList specs = GetViewOrderSpecs(view);
  for (int32_t i = 0; i < specs->GetCount(); ++i) {
    const KestrinCore::OrderSpec& key = *specs->Get(i);
    const int order = CompareValues(NoteValue(*first, key.GetAttributeId()),
                                    NoteValue(*second, key.GetAttributeId()));
    if (order == 0) continue;
    // The result is reduced to its sign before the direction is applied: -5 becomes -1, and 1
    // under a descending key. Only a tie moves on to the next key.
    const int sign = order < 0 ? -1 : 1;
    return IsDescendingSortDirection(OrderDirectionToSortDirection(key.GetDirection())) ? -sign
                                                                                        : sign;
  }
  return 0;
}

KestrinCore::EntityManager* GetViewSessionEntityManager(View* view) {
  return view != nullptr ? view->GetCoreSession()->GetEntityManager() : nullptr;
}

KestrinCore::Note* GetViewNote(const KestrinCore::Uuid& noteId, View* view) {
  KestrinCore::EntityManager* manager = GetViewSessionEntityManager(view);
  return manager != nullptr ? manager->GetNoteRepository()->Find(noteId) : nullptr;
}

int ChangeSelectedNotes(View* view, KestrinCore::EntityManager* manager, bool withDescendants,
                        const std::function<void(const NoteFacade& note)>& change) {
  if (view == nullptr || manager == nullptr) return 0;
  NoteList* list = view->GetActiveNoteList();
  if (list == nullptr) return 0;
  // The ids are held in a vector of their own, so a change that alters the selection does not
  // disturb the loop.
  const std::vector<AutoUuid> ids = list->GetSelectedNoteIds(
      withDescendants ? NoteSelectionScope::kSelectedBranches : NoteSelectionScope::kSelectedNodes);
  const bool canModify = view->CanModify();
  int skipped = 0;
  for (const AutoUuid& id : ids) {
    KestrinCore::Note* note = manager->GetNoteRepository()->Find(id.Get());
    // A note that is gone is not counted as skipped. Of five selected ids with one deleted and one
    // locked, three notes are changed and the answer is 1.
    if (note == nullptr) continue;
    const NoteFacade facade(note, manager);
    if (!canModify || facade.IsLocked() || !IsNoteEditableByCurrentUser(facade)) {
      ++skipped;
      continue;
    }
    change(facade);
  }
  return skipped;
}

int SetValueFromTextOnNotes(View* view, KestrinCore::EntityManager* manager,
                            const AttributeFacade& attribute, const Variant& value,
                            bool withDescendants) {
  const QString text = value.ToText();
  // Runs before the view and selection are looked at, so an unreadable text throws even when no
  // note would be changed.
  ThrowIfUnreadableValue(attribute, text);
  return ChangeSelectedNotes(view, manager, withDescendants, [&](const NoteFacade& note) {
    SetNoteValueFromText(note, text, attribute);
  });
}

}  // namespace Kestrin
