/*
 * Keeps a backlinks list in step with the window's active view, its session and the options.
 * Window, view, domain and option events arrive at the presenter, which attaches to the right view
 * and session and then calls Refresh. Refresh checks that there is a target note and hands over to
 * FillBacklinks, which queries the linking notes and writes rows into the view. User choices
 * travel the other way, from the list into the options or to the link opener. AttachView and
 * AttachSession do not fill the list themselves, so a caller that attaches follows up with
 * Refresh.
 */
#include "info/panes/backlinks_presenter.h"

#include "api/backlink.h"
#include "api/criteria.h"
#include "api/note.h"
#include "api/object_deleter.h"
#include "api/section.h"
#include "api/section_group.h"
#include "base/exceptions.h"
#include "base/scoped_update.h"
#include "base/ui_texts.h"
#include "interop/core_strings.h"
#include "platform/res_string.h"
#include "sessions/app_link_utils.h"
#include "sessions/core_lookups.h"
#include "sessions/core_session_collection.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/view_event_args.h"

namespace Kestrin {
namespace {

using KestrinCore::DestroyingPtr;

// The two linked-notes system attributes ("Auto Title Linked Notes", "Custom Title Linked
// Notes") whose values name the notes a note links to.
constexpr int kLinkAttributes[] = {1, 6};

// Builds one "attribute is target" criterion per link attribute. Matching is Any, so a note that
// names the target in just one of the two attributes is found.
DestroyingPtr<KestrinCore::CriteriaList> LinkingNotesCriteria(const KestrinCore::Uuid& targetId) {
  DestroyingPtr<KestrinCore::CriteriaList> criteria(CreateCriteriaList());
  criteria->SetMatching(KestrinCore::CriteriaMatching::Any);
  for (int attribute : kLinkAttributes) {
    const DestroyingPtr<KestrinCore::Criterion> criterion(KestrinCore::CreateNoteCriterion(
        GetSystemAttributeUuid(attribute).Get(), KestrinCore::Condition::Is, targetId));
    criteria->Add(*criterion);
  }
  return criteria;
}

// Each position of the note and its ancestors, root first, dot-padded to ten characters: the
// outline's order as text. Walked over the loaded notes: the repository's own query flushes and
// runs once per note, which a long list of linking notes cannot afford.
constexpr int kPathPartWidth = 10;
// Bounds the walk to the root, so a parent chain that loops ends after 1000 steps instead of
// hanging the program.
constexpr int kMaxTreeDepth = 1000;

// Each part is prepended because the walk goes from the note upwards. A note at position 3 under a
// parent at position 12 gives "........12.........3". The fixed width lines up the levels, and a
// dot sorts before the digits by character code, so 9 comes before 12. The root adds no part.
QString TreePathOf(const KestrinCore::Note& note) {
  QString path;
  int depth = 0;
  for (const KestrinCore::Note* step = &note;
       step != nullptr && !step->IsRoot() && depth < kMaxTreeDepth;
       step = step->GetParent(), ++depth)
    path.prepend(QString::number(step->GetPosition())
                     .rightJustified(kPathPartWidth, u'.')
                     .right(kPathPartWidth));
  return path;
}

}  // namespace

// Attaches no view or session yet: until that happens, Refresh finds no note list and at most
// clears the view.
BacklinksPresenter::BacklinksPresenter(BacklinksView& view, CoreSessionCollection& sessions,
                                       Window& window, Options& options, BacklinkOpener openLink)
    : view_(view),
      sessions_(sessions),
      window_(window),
      options_(options),
      openLink_(std::move(openLink)) {
  view_.SetListener(this);
  window_.AddListener(this);
  options_.AddListener(this);
  view_.SetAutoExpand(options_.GetAutoExpandBacklinks());
  view_.SetSortingChoice(options_.GetBacklinksSortingOrder());
}

// Undoes every registration, so none of the borrowed objects keeps a pointer to the presenter.
// They must all still be alive here; AttachView(nullptr) even clears the list.
BacklinksPresenter::~BacklinksPresenter() {
  AttachView(nullptr);
  AttachSession(0);
  options_.RemoveListener(this);
  window_.RemoveListener(this);
  view_.SetListener(nullptr);
}

// Leaves the old view before joining the new one, so passing the same view again keeps a single
// registration. Detaching also clears the list, whose rows belonged to the old view.
void BacklinksPresenter::AttachView(View* view) {
  if (attachedView_ != nullptr) attachedView_->RemoveListener(this);
  attachedView_ = view;
  if (attachedView_ != nullptr) attachedView_->AddListener(this);
  if (attachedView_ == nullptr) view_.Clear();
}

void BacklinksPresenter::AttachSession(SessionId sessionId) {
  if (sessionId == sessionId_) return;
  // A session was attached earlier, so its event registration goes first, while the accessor can
  // still reach that session's events.
  if (accessor_.GetCoreSession() != nullptr) {
    accessor_.GetDomainEvents()->RemoveListener(KestrinCore::DomainEventKind::NoteChanged, this);
    accessor_.SetCoreSession(nullptr);
  }
  // Id 0 stands for no session and leaves the accessor empty, which makes Refresh clear the list.
  sessionId_ = sessionId;
  if (sessionId == 0) return;
  accessor_.SetCoreSession(sessions_.Get(sessionId));
  if (accessor_.GetCoreSession() != nullptr)
    accessor_.GetDomainEvents()->AddListener(KestrinCore::DomainEventKind::NoteChanged, this);
}

// An inactive list keeps its old rows and costs no query; OnActivated calls this again once the
// list is shown.
void BacklinksPresenter::Refresh() {
  if (!view_.IsActive()) return;
  NoteList* list = attachedView_ != nullptr ? attachedView_->GetActiveNoteList() : nullptr;
  if (list == nullptr || !list->HasSelectedNotes() || accessor_.GetCoreSession() == nullptr) {
    view_.Clear();
    return;
  }
  const AutoUuid targetId(list->GetSelectedNoteId());
  if (accessor_.GetNoteRepository()->Find(targetId.Get()) == nullptr) {
    view_.Clear();
    return;
  }
  {
    // The block limits the update to the filling, so it is over before ExpandAll runs below.
    const ScopedUpdate<BacklinksView> update(&view_);
    FillBacklinks(view_, *accessor_.GetEntityManager(), targetId.Get(),
                  attachedView_->GetSectionId(), attachedView_->IsOutlinePerspectiveActive(),
                  options_.GetBacklinksSortingOrder());
  }
  if (options_.GetAutoExpandBacklinks()) view_.ExpandAll();
}

void FillBacklinks(BacklinksView& view, KestrinCore::EntityManager& manager,
                   const KestrinCore::Uuid& targetId, const KestrinCore::Uuid& viewSectionId,
                   bool outline, int sorting) {
  // Cleared before the query, so a search without results leaves an empty list rather than the
  // previous note's rows.
  view.Clear();
  KestrinCore::NoteRepository* notes = manager.GetNoteRepository();
  KestrinCore::SectionRepository* sections = manager.GetSectionRepository();
  KestrinCore::NoteService* service = manager.GetNoteService();
  const DestroyingPtr<KestrinCore::CriteriaList> criteria = LinkingNotesCriteria(targetId);
  const DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Note*>> linking(
      notes->GetNotesMatching(*criteria));
  while (linking && linking->MoveNext()) {
    KestrinCore::Note* note = linking->GetCurrent();
    const NoteFacade facade(note, &manager);
    // A linking note is skipped when its section cannot be found, is a system section or lies in
    // the deleted items group.
    KestrinCore::Section* section = sections->Find(facade.GetSectionId());
    if (section == nullptr || IsSystemSection(section->GetId()) ||
        UuidEquals(section->GetSectionGroupId(), GetDeletedItemsSectionGroupId()))
      continue;
    const AutoUuid noteId(note->GetId());
    const QString title = facade.GetTitle();
    const QString sectionText = UuidEquals(section->GetId(), viewSectionId)
                                    ? QString()
                                    : ToUnicodeString(section->GetTitle());
    // In an outline the key is the tree path, elsewhere the title. With the title as key, sorting
    // by section path orders the notes of one section alphabetically.
    QString notePath = title;
    if (outline) notePath = TreePathOf(*note);
    view.AddNote(title, facade.GetIcon(), sectionText,
                 static_cast<int>(sections->GetPosition(section)), noteId.Get(), notePath);
    // Runs after AddNote because AddLink needs the note's row to exist. A null result adds no link
    // rows, and the note row stays.
    const DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Backlink*>> links(
        service->GetBacklinks(note, targetId));
    for (int32_t i = 0; links && i < links->GetCount(); ++i) {
      const KestrinCore::Backlink* link = links->Get(i);
      QString text = ToUnicodeString(link->GetText());
      if (text.isEmpty()) text = LoadResString(Reconst::BacklinkObjectLinkTitle);
      view.AddLink(text, ToUnicodeString(link->GetPath()), noteId.Get());
    }
  }
  // Sorting waits until all the rows are in, and also runs when nothing was found.
  view.SetSorting(sorting);
}

void BacklinksPresenter::OnLinkClicked(const KestrinCore::Uuid& noteId, const QString& linkPath) {
  const QString link = CreateInternalAppLinkText(noteId, QString(), QString());
  // An empty opener is allowed: calling an empty std::function would throw, so the click is then
  // ignored.
  if (openLink_) openLink_(link, linkPath, noteId);
}

// The view takes the new mode before the option is stored, so OnOptionsChanged finds both equal in
// this list and does not sort it a second time.
void BacklinksPresenter::OnSortingChosen(int mode) {
  view_.SetSorting(mode);
  view_.SetSortingChoice(mode);
  options_.SetBacklinksSortingOrder(mode);
}

// Flips the stored option instead of reading the menu item's check mark. The rows stay as they
// are; the setting takes effect at the next Refresh.
void BacklinksPresenter::OnAutoExpandToggled() {
  options_.SetAutoExpandBacklinks(!options_.GetAutoExpandBacklinks());
}

// Both attachments come before Refresh, which needs the view for the selected note and the session
// for the repositories. Without an active view both are dropped.
void BacklinksPresenter::OnActiveViewChanged(ActiveViewChangedArgs& args) {
  View* view = args.GetActiveView();
  AttachView(view);
  AttachSession(view != nullptr ? view->GetCoreSessionId() : 0);
  Refresh();
}

void BacklinksPresenter::OnDomainEvent(KestrinCore::DomainEventKind kind,
                                       const KestrinCore::DomainEventArgs&) {
  if (kind != KestrinCore::DomainEventKind::NoteChanged) throw InvalidArgumentException();
  // Refreshes for whichever note changed, since an edit in any note can add or remove a link to
  // the target.
  Refresh();
}

// Ignores the removal of other views. For the attached one it lets go of view and session, so no
// pointer to the removed view remains.
void BacklinksPresenter::OnViewRemoving(ViewEventArgs& args) {
  if (args.GetView() != attachedView_ || attachedView_ == nullptr) return;
  AttachView(nullptr);
  AttachSession(0);
}

// Compares before setting, so a change to an unrelated option neither sorts the list again nor
// touches the menu. A new auto-expand value updates the check mark but expands nothing.
void BacklinksPresenter::OnOptionsChanged(const EventArgs&) {
  const int mode = options_.GetBacklinksSortingOrder();
  if (view_.GetSortingChoice() != mode) {
    view_.SetSortingChoice(mode);
    view_.SetSorting(mode);
  }
  if (view_.GetAutoExpand() != options_.GetAutoExpandBacklinks())
    view_.SetAutoExpand(options_.GetAutoExpandBacklinks());
}

}  // namespace Kestrin
