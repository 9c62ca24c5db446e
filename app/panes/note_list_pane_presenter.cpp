/*
 * Keeps one note list pane in step with its view, section and notebook, and formats the numbers
 * and dates its cells show. The pane's reports, such as a header click or a moved column, change
 * the sessions or the perspective; events from the notebook, the section session, the workspace
 * and the options come back and patch or rebuild the pane. A note event patches one row where it
 * can, else RequestRebuild refreshes the list now or leaves rebuildPending_ set until view and
 * list are active. While a DomainEventBatch is open, note events are gathered and settled in
 * OnBatchClosed.
 */
#include "panes/note_list_pane_presenter.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <algorithm>
#include <cfenv>
#include <cmath>

#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/order_spec.h"
#include "api/outline.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "api/system_perspectives.h"
#include "base/command_ids.h"
#include "base/exceptions.h"
#include "base/fixed_names.h"
#include "base/formatting.h"
#include "base/scoped_update.h"
#include "interop/uuid_command_args.h"
#include "mainwindow/private_events.h"
#include "panes/attribute_ui_builders.h"
#include "panes/note_list_columns.h"
#include "sessions/attribute_facade.h"
#include "sessions/core_lookups.h"
#include "sessions/domain_event_batch.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/note_value_texts.h"
#include "sessions/notebook_session.h"
#include "sessions/notes_selection.h"
#include "sessions/outline_session.h"
#include "sessions/scoped_transaction.h"
#include "sessions/view_session.h"
#include "views/view_utilities.h"
#include "widgets/launcher.h"

namespace Kestrin {

using KestrinCore::DomainEventKind;

// Attach and Detach both walk this table, so they stay matched. A kind added here needs a larger
// array size and a case in OnDomainEvent, whose default branch throws.
const DomainEventKind NoteListPanePresenter::kHeardKinds[15] = {
    DomainEventKind::AttributeAdded,
    DomainEventKind::AttributeChanged,
    DomainEventKind::AttributeRemoved,
    DomainEventKind::FormattingRuleAdded,
    DomainEventKind::FormattingRuleChanged,
    DomainEventKind::FormattingRuleRemoved,
    DomainEventKind::NoteAdded,
    DomainEventKind::NoteChanged,
    DomainEventKind::NoteTreePositionChanged,
    DomainEventKind::NoteRemoved,
    DomainEventKind::PerspectiveAttributesChanged,
    DomainEventKind::PerspectiveViewChanged,
    DomainEventKind::SectionOrGroupChanged,
    DomainEventKind::TagChanged,
    DomainEventKind::TagRemoved,
};

namespace {

// The cell's number: in the user's locale, else with a point.
bool ParseNumber(const QString& text, double& value) {
  bool ok = false;
  value = QLocale().toDouble(text, &ok);
  // The user's locale goes first, so text that both could read is taken the user's way: under a
  // German locale "1.234" is 1234, not a little over one. On failure the value is 0 and must not
  // be used.
  if (!ok) value = QLocale::c().toDouble(text, &ok);
  return ok;
}

// 2.5 gives 3 and -2.5 gives -3.
double RoundHalfAwayFromZero(double value) { return std::round(value); }

// At the given decimals, a half goes to the even digit.
double RoundHalfToEven(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // nearbyint follows the current rounding mode, so the mode is set for this one call and then put
  // back for the other code on the thread. With two decimals 0.125 scales to 12.5 and gives 0.12,
  // while 0.375 scales to 37.5 and gives 0.38.
  const int previous = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(value * scale) / scale;
  std::fesetround(previous);
  return rounded;
}

// Grouped digits and the decimals asked for, at most 15 significant digits.
QString GroupedNumber(double value, int decimals) {
  // From this size on, 15 significant digits no longer cover the whole part, and 'g' switches to
  // the exponent form. The decimals asked for are ignored then.
  if (std::fabs(value) >= 1e15) return QLocale().toString(value, 'g', 15);
  return QLocale().toString(value, 'f', decimals);
}

// Turns a missing id into a reference to one shared null id, which is static so that the reference
// stays valid after the call.
const KestrinCore::Uuid& IdOf(const KestrinCore::Uuid* id) {
  static const AutoUuid null;
  return id ? *id : null.Get();
}

}  // namespace

// Directions are 0 for ascending, 1 for descending and -1 for no sorting by the user. With default
// 0 the clicks run -1, 0, 1, -1. If the perspective already orders by the column, the first click
// would change nothing visible, so the default is skipped and the clicks run -1, 1, -1.
int NextUserSortDirection(int current, bool orderedByPerspective, int defaultDirection) {
  const int opposite = defaultDirection == 0 ? 1 : 0;
  if (current < 0) return orderedByPerspective ? opposite : defaultDirection;
  if (current == defaultDirection) return opposite;
  return -1;
}

// The exact text "0" gives an empty cell; "0.00" is a different text and is formatted. Text that
// is no number comes back unchanged. Without decimals a half goes away from zero, so 2.5 shows as
// 3; with decimals, at most 6, it goes to the even digit, so 0.125 at two shows as 0.12.
QString FormatCurrencyCellText(const QString& text, int decimals) {
  if (text == QStringLiteral("0")) return QString();
  double value = 0;
  if (!ParseNumber(text, value)) return text;
  if (decimals <= 0) return GroupedNumber(RoundHalfAwayFromZero(value), 0);
  const int d = std::min(decimals, 6);
  return GroupedNumber(RoundHalfToEven(value, d), d);
}

// Setting 1 means whole numbers, 2 to 7 mean one decimal fewer than the setting, and 8 means a
// file size. Setting 3 thus shows 1234.5 as 1,234.50 in an English locale. Outside 1 to 8, or for
// text that is no number, the text is returned as it came.
QString FormatNumberCellText(const QString& text, int setting) {
  if (setting <= 0 || setting > 8) return text;
  double value = 0;
  if (!ParseNumber(text, value)) return text;
  if (setting == 1) return GroupedNumber(RoundHalfAwayFromZero(value), 0);
  if (setting == 8) return FormatFileSize(value, 1, 0);
  return GroupedNumber(RoundHalfToEven(value, setting - 1), setting - 1);
}

void FormatNumericValueText(const KestrinCore::Attribute& attribute, QString& text) {
  const AttributeFacade facade(&attribute);
  // Asked first, so a percentage gets its sign and skips the number formats below. An attribute of
  // none of the three kinds leaves the text alone.
  if (facade.IsPercentCompleted()) {
    text += QLatin1Char('%');
  } else if (facade.IsCurrency()) {
    text = FormatCurrencyCellText(text, AsConstCurrencyAttribute(&attribute)->GetFormat());
  } else if (facade.IsNumberType()) {
    text = FormatNumberCellText(text, AsConstNumberAttribute(&attribute)->GetFormat());
  }
}

// Pane, view and note list must exist; the notebook session, the workspace events and the main
// window may be null and are checked where they are used. The columns are built here, but their
// order, widths and visibility are not applied until ApplyColumnLayout runs, for instance from
// OnViewRefreshed. The same holds for the drag mode, which the perspective handlers set.
NoteListPanePresenter::NoteListPanePresenter(
    NoteListPaneView* pane, View* view, NoteList* noteList, CoreSession* coreSession,
    NotebookSession* notebookSession, EventDispatcher<WorkspaceEventListener>* workspaceEvents,
    QWidget* mainWindow)
    : session_(coreSession),
      pane_(pane),
      view_(view),
      noteList_(noteList),
      viewSession_(view->GetViewSession()),
      notebookSession_(notebookSession),
      workspaceEvents_(workspaceEvents),
      mainWindow_(mainWindow) {
  Attach();
  RebuildColumns();
  ApplySectionDisplayOptions();
  ApplyOptions();
}

NoteListPanePresenter::~NoteListPanePresenter() {
  // An open batch may still hold the callback that captures this object, so it is dropped before
  // anything else goes.
  DomainEventBatch::Forget(this);
  Detach();
}

void NoteListPanePresenter::Attach() {
  pane_->SetListener(this);
  KestrinCore::DomainEventManager* events = session_.GetDomainEvents();
  for (DomainEventKind kind : kHeardKinds) events->AddListener(kind, this);
  // The window and the section session are remembered, so Detach removes the listener from the
  // very objects it was added to, even if the view has another window by then.
  window_ = view_->GetWindow();
  if (window_) window_->AddListener(this);
  view_->AddListener(this);
  if (workspaceEvents_) workspaceEvents_->AddListener(this);
  if (notebookSession_) {
    sectionSession_ = &notebookSession_->GetSectionSession(view_->GetSectionId());
    sectionSession_->AddListener(this);
  }
  if (Options* options = GetOptions()) options->AddListener(this);
  GetNotesMovedDispatcher().AddListener(this);
}

// Undoes Attach in reverse order. A listener added there needs its removal here, since the sources
// hold bare pointers to this object.
void NoteListPanePresenter::Detach() {
  GetNotesMovedDispatcher().RemoveListener(this);
  if (Options* options = GetOptions()) options->RemoveListener(this);
  if (sectionSession_) sectionSession_->RemoveListener(this);
  if (workspaceEvents_) workspaceEvents_->RemoveListener(this);
  view_->RemoveListener(this);
  if (window_) window_->RemoveListener(this);
  // The notebook may have been closed before the pane goes away. Its event manager is then not
  // touched.
  if (session_.GetCoreSession() && !session_.GetCoreSession()->IsInvalid()) {
    KestrinCore::DomainEventManager* events = session_.GetDomainEvents();
    for (DomainEventKind kind : kHeardKinds) events->RemoveListener(kind, this);
  }
  pane_->SetListener(nullptr);
}

// Follows notebookSession_ unchecked. Callers must know that there is one, either by testing it,
// as ColumnMoved does, or by holding a result of GetPerspectiveSession.
SectionSession& NoteListPanePresenter::GetSectionSession() {
  return notebookSession_->GetSectionSession(view_->GetSectionId());
}

// Looked up anew at each call, because the active perspective can change between calls. Null
// without a notebook session or a view session.
PerspectiveSession* NoteListPanePresenter::GetPerspectiveSession() {
  if (!notebookSession_ || !viewSession_) return nullptr;
  return &GetSectionSession().GetPerspectiveSession(viewSession_->GetActivePerspectiveId());
}

// Three tests that are easily mixed up: this one asks whether the view is the active one in its
// window, IsActiveList whether the view currently shows this list, and IsWindowActive whether the
// window itself is active. A view can be active in a window that is not.
bool NoteListPanePresenter::IsActiveView() const {
  Window* window = view_->GetWindow();
  return window && window->GetActiveView() == view_;
}

bool NoteListPanePresenter::IsActiveList() const { return view_->GetActiveNoteList() == noteList_; }

bool NoteListPanePresenter::IsWindowActive() const {
  Window* window = view_->GetWindow();
  return window && window->IsActive();
}

// Columns.

void NoteListPanePresenter::AddAttributeColumn(const KestrinCore::Uuid& attributeId) {
  if (!session_.GetAttributeRepository()->Find(attributeId)) return;
  pane_->AddColumn(attributeId);
}

void NoteListPanePresenter::RebuildColumns() {
  // The title is always the first column.
  const AutoUuid title = GetSystemAttributeUuid(SystemAttributeIndex::kTitle);
  std::vector<AutoUuid> wanted;
  if (session_.GetAttributeRepository()->Find(title.Get())) wanted.push_back(title);
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Attribute*>> all(
      session_.GetAttributeRepository()->GetAll());
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Attribute*>> each(
      all ? all->GetEnumerator() : nullptr);
  while (each && each->MoveNext()) {
    const KestrinCore::Attribute* attribute = each->GetCurrent();
    // The title is skipped because it already stands first in the list; it would otherwise get a
    // second column.
    if (IsHiddenColumnAttribute(*attribute) || UuidEquals(attribute->GetId(), title.Get())) {
      continue;
    }
    wanted.emplace_back(attribute->GetId());
  }
  ScopedUpdate<NoteListPaneView> update(pane_);
  // The same attributes keep their columns, set up anew: new columns would have the views lay
  // out every expanded row again.
  if (pane_->HasColumnsFor(wanted)) {
    for (const AutoUuid& id : wanted) pane_->UpdateColumn(id.Get());
    return;
  }
  // Reached when the set of attributes differs. The new columns have lost their layout, so a
  // caller that wants it back applies it next, as OnViewRefreshed does.
  pane_->RemoveAllColumns();
  for (const AutoUuid& id : wanted) AddAttributeColumn(id.Get());
}

void NoteListPanePresenter::ApplyColumnLayout() {
  // Without a perspective session the column list is empty, so no widths are set and a view that
  // cannot be modified shows just the title.
  PerspectiveSession* session = GetPerspectiveSession();
  ApplyColumnLayout(view_->GetActivePerspective(),
                    session ? session->GetColumns() : ColumnSessions());
}

// The layout has two sources. A view that can be modified takes visibility and order from the
// perspective; otherwise both come from the columns kept in the session. Widths come from the
// session in either case.
void NoteListPanePresenter::ApplyColumnLayout(KestrinCore::Perspective* perspective,
                                              const ColumnSessions& columns) {
  ScopedUpdate<NoteListPaneView> update(pane_);
  // Starting with everything hidden, a column that the source does not mention stays hidden.
  pane_->HideAllColumns();
  if (view_->CanModify() && perspective) {
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Uuid*>> shown(
        perspective->GetVisibleAttributes().GetEnumerator());
    AutoUuid previous;
    bool first = true;
    while (shown && shown->MoveNext()) {
      const KestrinCore::Uuid& id = *shown->GetCurrent();
      pane_->SetColumnVisible(id, true);
      // Chains the columns: for Title, Tags, Created it puts Tags after Title and Created after
      // Tags. The first has nothing to follow and is not moved.
      if (!first) pane_->MoveColumnAfter(id, previous.Get());
      previous = AutoUuid(id);
      first = false;
    }
  } else {
    // Hidden columns are moved as well, so one that is shown later appears at its kept place.
    for (size_t i = 0; i < columns.size(); ++i) {
      pane_->SetColumnVisible(columns[i].GetAttributeId(), columns[i].IsVisible());
      if (i > 0)
        pane_->MoveColumnAfter(columns[i].GetAttributeId(), columns[i - 1].GetAttributeId());
    }
  }
  // Comes after both sources, so the title stays visible even when neither lists it.
  pane_->SetColumnVisible(GetSystemAttributeUuid(SystemAttributeIndex::kTitle).Get(), true);
  for (const ColumnSession& column : columns) {
    // A null width means that none was stored; the column then keeps the width it has.
    if (!column.GetWidth().IsNull()) {
      pane_->SetColumnWidth(column.GetAttributeId(), column.GetWidth().GetValue());
    }
  }
}

// Stores visibility and width for every attribute. The order is not stored here, because
// ColumnMoved hands it to the section session at the time of the move.
void NoteListPanePresenter::SaveColumnLayout() {
  PerspectiveSession* perspective = GetPerspectiveSession();
  if (!perspective) return;
  const AutoUuid perspectiveId(viewSession_->GetActivePerspectiveId());
  SectionSession& section = GetSectionSession();
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Attribute*>> all(
      session_.GetAttributeRepository()->GetAll());
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Attribute*>> each(
      all ? all->GetEnumerator() : nullptr);
  while (each && each->MoveNext()) {
    const AutoUuid id(each->GetCurrent()->GetId());
    // The record exists before the setters look for it.
    section.GetPerspectiveSession(perspectiveId.Get()).GetColumn(id.Get());
    section.SetColumnVisible(perspectiveId.Get(), id.Get(), pane_->IsColumnVisible(id.Get()));
    // Without a width from the pane the stored one stays. The clamp guards the 16-bit field: 70000
    // is stored as 65535, where a plain cast would wrap it to 4464.
    if (const std::optional<int> width = pane_->GetColumnWidth(id.Get())) {
      section.SetColumnWidth(perspectiveId.Get(), id.Get(),
                             ColumnWidth(static_cast<uint16_t>(std::clamp(*width, 0, 65535))));
    }
  }
}

void NoteListPanePresenter::PostSaveColumnLayout() {
  if (mainWindow_) {
    // Posted and not run at once, so the save happens after the pane has finished the change it is
    // reporting. Qt takes ownership of the event object.
    QCoreApplication::postEvent(mainWindow_, new PrivateMessageEvent(SaveColumnLayoutEvent, 0));
  }
}

// The pane's reports.

std::unique_ptr<AttributeUiBuilder> NoteListPanePresenter::CreateColumnBuilder(
    const KestrinCore::Uuid& attributeId, const ImageList* images) {
  KestrinCore::Attribute* attribute = session_.GetAttributeRepository()->Find(attributeId);
  if (!attribute) return nullptr;
  try {
    return CreateAttributeUiBuilder(*attribute, Manager(), images, AttributeUiMode::OnNotes);
  } catch (const NotImplementedException&) {
    // Formatting and photo values have no column editor; such a column is left out.
    return nullptr;
  }
}

// Works for list perspectives alone. The user's sorting lives in the perspective session and lies
// over the perspective's own order, which is not changed.
void NoteListPanePresenter::ColumnHeaderClicked(const KestrinCore::Uuid& attributeId) {
  KestrinCore::Perspective* perspective = view_->GetActivePerspective();
  KestrinCore::Attribute* attribute = session_.GetAttributeRepository()->Find(attributeId);
  PerspectiveSession* session = GetPerspectiveSession();
  if (!perspective || perspective->GetType() != KestrinCore::PerspectiveType::List || !attribute ||
      !session) {
    return;
  }
  // Stays -1 when the user sorts by another column, so a click on a new column starts its cycle
  // from the beginning.
  int current = -1;
  if (session->HasSorting() && UuidEquals(session->GetSorting().GetAttributeId(), attributeId)) {
    current = session->GetSorting().IsDescending() ? 1 : 0;
  }
  const KestrinCore::OrderSpec* primary = perspective->GetSortSpec();
  const bool ordered = primary && UuidEquals(primary->GetAttributeId(), attributeId);
  // The perspective's own direction is the default for the column it orders by; other columns take
  // the default of their attribute.
  const int defaultDirection =
      ordered ? OrderDirectionToSortDirection(primary->GetDirection())
              : OrderDirectionToSortDirection(GetDefaultOrderDirection(*attribute));
  const int next = NextUserSortDirection(current, ordered, defaultDirection);
  // A negative result stores an empty sorting, which brings the perspective's order back. For a
  // column the perspective orders ascending, the first click gives descending and the second
  // returns here with -1.
  session->SetSorting(next < 0 ? AttributeSorting() : AttributeSorting(attributeId, next == 1));
  if (NoteList* active = view_->GetActiveNoteList()) active->Refresh();
  pane_->RefreshRowHeights();
}

void NoteListPanePresenter::ColumnHidden(const KestrinCore::Uuid& attributeId) {
  UuidCommandArgs args(attributeId);
  // The command is a toggle, so it runs only while the attribute still counts as shown; otherwise
  // it would bring the column back.
  if (view_->GetState(CommandIds::View::TogglePerspectiveAttribute, &args).IsChecked()) {
    view_->Execute(CommandIds::View::TogglePerspectiveAttribute, &args);
  }
  PostSaveColumnLayout();
}

// A move is recorded twice: in the section session, which keeps it even for a view that cannot be
// modified, and in the perspective, where it is an edit of the notebook that can be undone.
void NoteListPanePresenter::ColumnMoved(const KestrinCore::Uuid& attributeId,
                                        const KestrinCore::Uuid& afterAttributeId) {
  if (notebookSession_ && viewSession_) {
    GetSectionSession().MoveColumn(viewSession_->GetActivePerspectiveId(), attributeId,
                                   afterAttributeId);
  }
  KestrinCore::Perspective* perspective = view_->GetActivePerspective();
  KestrinCore::Attribute* attribute = session_.GetAttributeRepository()->Find(attributeId);
  if (!view_->CanModify() || !attribute || !perspective) return;
  // The flush depends on the result, so a move that leaves the perspective as it was makes no undo
  // step.
  if (MovePerspectiveAttributeAfter(perspective, attributeId, afterAttributeId)) {
    FlushWithUndo(session_.GetCoreSession(), CommandIds::Pseudo::MovePerspectiveAttribute,
                  AttributeFacade(attribute).GetDisplayName());
  }
}

void NoteListPanePresenter::ColumnResized() { PostSaveColumnLayout(); }

// Markers 0 and 1 are the user's ascending and descending sorting, 2 and 3 the same for the
// perspective's own order. On the column the user sorts by, the user's marker wins. The
// perspective's column keeps its marker while the user sorts by another one.
int NoteListPanePresenter::GetSortMarker(const KestrinCore::Uuid& attributeId) {
  PerspectiveSession* session = GetPerspectiveSession();
  if (session && session->HasSorting() &&
      UuidEquals(session->GetSorting().GetAttributeId(), attributeId)) {
    return session->GetSorting().IsDescending() ? 1 : 0;
  }
  KestrinCore::Perspective* perspective = view_->GetActivePerspective();
  const KestrinCore::OrderSpec* primary = perspective ? perspective->GetSortSpec() : nullptr;
  if (primary && UuidEquals(primary->GetAttributeId(), attributeId)) {
    return IsDescendingSortDirection(OrderDirectionToSortDirection(primary->GetDirection())) ? 3
                                                                                             : 2;
  }
  return kTreeListNoSortMarker;
}

int NoteListPanePresenter::CompareNotes(const KestrinCore::Uuid& a, const KestrinCore::Uuid& b) {
  return CompareNotesInViewOrder(a, b, view_, Manager());
}

// The text arrives filled in and is changed in place, so each early return leaves what the cell
// would show anyway.
void NoteListPanePresenter::GetDisplayText(const KestrinCore::Uuid& noteId,
                                           const KestrinCore::Uuid& attributeId, bool isFocusedRow,
                                           QString& text) {
  KestrinCore::Attribute* attribute = session_.GetAttributeRepository()->Find(attributeId);
  if (!attribute) return;
  const AttributeFacade facade(attribute);
  if (facade.IsDateTimeValued()) {
    const NoteFacade note = NoteFacade::FromNoteId(*Manager(), noteId);
    // A note without the date keeps the incoming text, since there is no value to format.
    if (note.GetNote() && note.HasValue(attributeId)) {
      text = FormatDateTimeByKind(facade.GetDateTimeFormat(), GetNoteDateValue(note, facade));
    }
  } else {
    FormatNumericValueText(*attribute, text);
  }
  if (!isFocusedRow || !GetOptions() || !GetOptions()->showTreeHints) return;
  if (!IsAttributeEditable(*attribute)) return;
  const NoteFacade note = NoteFacade::FromNoteId(*Manager(), noteId);
  // Goes by the stored value and not by the text, which formatting may have emptied: a currency
  // value of "0" shows blank but is no missing value. An empty editable attribute named Due shows
  // "Due?" in the focused row.
  if (note.GetNote() && note.GetValueText(attributeId).isEmpty()) {
    text = facade.GetDisplayName() + QLatin1Char('?');
  }
}

void NoteListPanePresenter::EditorButtonClicked(const KestrinCore::Uuid& attributeId,
                                                const QVariant& value) {
  KestrinCore::Attribute* attribute = session_.GetAttributeRepository()->Find(attributeId);
  if (!attribute) return;
  const AttributeFacade facade(attribute);
  // Opens the value handed in by the pane, not the one stored in the note. Attributes that are
  // neither mail nor web addresses do nothing.
  if (facade.IsEmail()) {
    OpenMailAddress(value.toString(), LauncherOf(view_));
  } else if (facade.IsUrlType() || facade.IsUrl()) {
    OpenUrlAddingScheme(value.toString(), LauncherOf(view_));
  }
}

// Rebuilds.

void NoteListPanePresenter::RequestRebuild() {
  // A list nobody sees is not rebuilt; the request is remembered. Any number of requests made
  // meanwhile cost one rebuild, done by OnActiveViewChanged or RunPendingRebuild.
  if (IsActiveView() && IsActiveList()) {
    RebuildNow();
  } else {
    rebuildPending_ = true;
  }
}

void NoteListPanePresenter::RebuildNow() {
  noteList_->Refresh();
  rebuildPending_ = false;
}

void NoteListPanePresenter::RunPendingRebuild() {
  if (rebuildPending_) RebuildNow();
}

// Tells whether a changed note can be handled by patching its row. Without a hoist it can. Under a
// hoist the list shows one branch, and the changed note may lie outside it or have moved out; the
// exception is the note selected in the active view, which has a row here.
bool NoteListPanePresenter::MayPlaceInPlace(const KestrinCore::Uuid& noteId) {
  OutlineSession* outline = view_->GetOutlineSession();
  if (!outline || !outline->HasNoteId()) return true;
  return IsActiveView() && noteList_->IsFocusedNodeSelected() &&
         UuidEquals(noteList_->GetSelectedNoteId(), noteId);
}

void NoteListPanePresenter::PlaceNoteNode(const KestrinCore::Uuid& noteId) {
  KestrinCore::Note* note = session_.GetNoteRepository()->Find(noteId);
  // The event reaches the panes of all sections of the notebook, so notes of other sections are
  // dropped here, as are notes that no longer exist.
  if (!note || !UuidEquals(note->GetOutline()->GetSectionId(), view_->GetSectionId())) return;
  pane_->InvalidateNote(noteId);
  const bool windowActive = IsWindowActive();
  // In an inactive window nobody else moves the row, so it is put under the note's parent here. In
  // the active window an outline row stays where the command placed it.
  if (noteList_->IsOutline() && !windowActive) {
    KestrinCore::Note* parent = note->GetParent();
    // A top-level note has the outline's root, or nothing, as its parent; the pane is then given
    // the null id and the flag.
    const bool atRoot = !parent || parent->IsRoot();
    pane_->MoveNoteNode(noteId, atRoot ? IdOf(nullptr) : parent->GetId(), atRoot);
  }
  // A flat list is reordered in the active window too, because an edited value can change the
  // note's place in the sort order.
  if (noteList_->IsFlatList() || !windowActive) pane_->ReorderNoteNode(noteId);
}

void NoteListPanePresenter::NoteCreated(const KestrinCore::Uuid& noteId) {
  if (!IsActiveList()) return;
  KestrinCore::Note* note = session_.GetNoteRepository()->Find(noteId);
  if (!note) return;
  const AutoUuid sectionId(note->GetOutline()->GetSectionId());
  // Before the section test, because a pending cut is judged by the note's own section, whether or
  // not this view shows it.
  ClearCutIfFrom(sectionId.Get());
  if (!UuidEquals(sectionId.Get(), view_->GetSectionId())) return;
  if (view_->IsTemplatesSection() && !IsActiveView()) {
    RequestRebuild();
    return;
  }
  // In the active window the inserter that made the note has added its row.
  if (IsWindowActive()) return;
  // Where the view is not editable, the row is not placed singly; the rebuild works out the list
  // as a whole.
  if (!IsViewEditable(view_)) {
    RequestRebuild();
    return;
  }
  ScopedUpdate<NoteListPaneView> update(pane_);
  KestrinCore::Note* parent = note->GetParent();
  // A flat list has no levels, so a child note goes to the root there as well.
  const bool atRoot = noteList_->IsFlatList() || !parent || parent->IsRoot();
  pane_->InsertNoteNode(noteId, atRoot ? IdOf(nullptr) : parent->GetId(), atRoot);
  // The row is in the tree but not yet at its place among its siblings; this call orders it,
  // inside the same update bracket.
  PlaceNoteNode(noteId);
}

// Events.

bool NoteListPanePresenter::TakeBatchedNoteEvent(DomainEventKind kind,
                                                 const KestrinCore::Uuid& noteId) {
  // A removed note loses its rows at once, even inside a batch, so no row is left standing for a
  // note that is gone. Everything else is only noted down: pasting 50 notes asks for one rebuild
  // at the end instead of 50 insertions.
  if (kind == DomainEventKind::NoteRemoved) {
    pane_->RemoveNoteNodes(noteId);
    batchClearCut_ = true;
  } else if (IsActiveList()) {
    KestrinCore::Note* note = session_.GetNoteRepository()->Find(noteId);
    // Nothing to gather for a note that cannot be found. The event still counts as taken, so
    // OnDomainEvent does not handle it a second time.
    if (!note) return true;
    const AutoUuid sectionId(note->GetOutline()->GetSectionId());
    const auto same = [&sectionId](const AutoUuid& seen) {
      return UuidEquals(seen.Get(), sectionId.Get());
    };
    // Each section is kept once, so the clipboard is checked once per section and not once per
    // note.
    if (std::none_of(batchCutSections_.begin(), batchCutSections_.end(), same))
      batchCutSections_.push_back(sectionId);
    // Whoever opens a batch rebuilds the active window's list, as an inserter adds its rows.
    if (UuidEquals(sectionId.Get(), view_->GetSectionId()) && !IsWindowActive())
      batchRebuild_ = true;
  }
  // Asked for with every gathered event. OnBatchClosed resets the state it has read, so a further
  // call would find nothing to do.
  DomainEventBatch::CallWhenClosed(this, [this] { OnBatchClosed(); });
  return true;
}

void NoteListPanePresenter::OnBatchClosed() {
  // Dropping any cut covers the cuts of single sections, so the list of sections matters only when
  // no note was removed.
  if (batchClearCut_) {
    ClearCut();
  } else {
    for (const AutoUuid& section : batchCutSections_) ClearCutIfFrom(section.Get());
  }
  if (batchRebuild_) RequestRebuild();
  batchRebuild_ = false;
  batchClearCut_ = false;
  batchCutSections_.clear();
}

void NoteListPanePresenter::OnDomainEvent(DomainEventKind kind,
                                          const KestrinCore::DomainEventArgs& args) {
  const AutoUuid id(args.GetEntityId());
  const bool noteEvent =
      kind == DomainEventKind::NoteAdded || kind == DomainEventKind::NoteChanged ||
      kind == DomainEventKind::NoteTreePositionChanged || kind == DomainEventKind::NoteRemoved;
  // Only the four note kinds are gathered; attribute, perspective, section and tag events are
  // handled at once, even while a batch is open.
  if (noteEvent && DomainEventBatch::IsOpen() && TakeBatchedNoteEvent(kind, id.Get())) return;
  switch (kind) {
    case DomainEventKind::AttributeAdded:
      AddAttributeColumn(id.Get());
      break;
    case DomainEventKind::AttributeChanged: {
      KestrinCore::Attribute* attribute = session_.GetAttributeRepository()->Find(id.Get());
      if (!attribute) break;
      pane_->UpdateColumn(id.Get());
      // A hidden column has no influence on the rows shown, so updating its setup is enough.
      if (pane_->IsColumnVisible(id.Get())) {
        if (attribute->GetType() == KestrinCore::AttributeType::MultiSelectList) {
          pane_->InvalidateColumnValues(id.Get());
        } else {
          pane_->RefreshRowHeights();
        }
      }
      break;
    }
    case DomainEventKind::AttributeRemoved:
      pane_->RemoveColumn(id.Get());
      break;
    case DomainEventKind::FormattingRuleAdded:
    case DomainEventKind::FormattingRuleChanged:
    case DomainEventKind::FormattingRuleRemoved:
      pane_->RefreshRowHeights();
      break;
    case DomainEventKind::NoteAdded:
      NoteCreated(id.Get());
      break;
    case DomainEventKind::NoteChanged:
    case DomainEventKind::NoteTreePositionChanged: {
      if (!IsActiveList()) break;
      // An autosave of the editor lands here: the one row is patched, never the whole list.
      if (IsViewEditable(view_) && MayPlaceInPlace(id.Get())) {
        PlaceNoteNode(id.Get());
      } else {
        RequestRebuild();
      }
      if (KestrinCore::Note* note = session_.GetNoteRepository()->Find(id.Get())) {
        ClearCutIfFrom(note->GetOutline()->GetSectionId());
      }
      break;
    }
    case DomainEventKind::NoteRemoved:
      pane_->RemoveNoteNodes(id.Get());
      // The event carries just an id, so the cut is cleared without asking which section it came
      // from.
      ClearCut();
      break;
    case DomainEventKind::PerspectiveAttributesChanged: {
      KestrinCore::Perspective* perspective = view_->GetActivePerspective();
      // Changes to a perspective that is not active need no work now; its layout is applied when
      // it becomes active.
      if (perspective && UuidEquals(perspective->GetId(), id.Get())) ApplyColumnLayout();
      break;
    }
    case DomainEventKind::PerspectiveViewChanged: {
      KestrinCore::Perspective* perspective = view_->GetActivePerspective();
      if (perspective && UuidEquals(perspective->GetId(), id.Get())) RequestRebuild();
      if (UuidEquals(view_->GetDefaultPerspectiveId().Get(), id.Get())) ApplyDragMode();
      break;
    }
    case DomainEventKind::SectionOrGroupChanged:
      if (UuidEquals(id.Get(), view_->GetSectionId())) ApplySectionDisplayOptions();
      break;
    case DomainEventKind::TagChanged:
    case DomainEventKind::TagRemoved:
      // One tag can appear in many rows, so the whole tags column is invalidated and no single
      // notes are looked for.
      pane_->InvalidateColumnValues(GetSystemAttributeUuid(SystemAttributeIndex::kTags).Get());
      break;
    default:
      throw InvalidArgumentException();
  }
}

void NoteListPanePresenter::OnActivePerspectiveChanging(ActivePerspectiveChangeArgs&) {
  // Ends the edit while the rows and columns it belongs to are still those of the old perspective.
  noteList_->EndEdit();
}

void NoteListPanePresenter::OnActivePerspectiveChanged(ActivePerspectiveChangeArgs&) {
  ApplyColumnLayout();
  ApplyDragMode();
  // The view rebuilt the list it shows itself.
  if (IsActiveList()) rebuildPending_ = false;
}

void NoteListPanePresenter::OnViewRefreshed(ViewEventArgs&) {
  // The order matters: RebuildColumns may replace all columns, and the layout has to be applied to
  // the new ones.
  RebuildColumns();
  ApplyColumnLayout();
}

void NoteListPanePresenter::OnActiveViewChanged(ActiveViewChangedArgs& args) {
  // The request stays pending when the view becomes active with another list showing.
  if (args.GetActiveView() == view_ && rebuildPending_ && IsActiveList()) RebuildNow();
}

void NoteListPanePresenter::OnChildNotesSorted(const ChildNotesSortedEventArgs& args) {
  // The workspace's events may concern another notebook, so the core session is compared along
  // with the section.
  if (args.session == session_.GetCoreSession() &&
      UuidEquals(args.sectionId, view_->GetSectionId())) {
    RequestRebuild();
  }
}

void NoteListPanePresenter::OnColumnMoved(MovedColumnSessionEventArgs* args) {
  pane_->MoveColumnAfter(args->GetColumn().GetAttributeId(), args->GetAfterAttributeId());
}

void NoteListPanePresenter::OnColumnWidthChanged(ColumnSessionEventArgs* args) {
  const ColumnWidth width = args->GetColumn().GetWidth();
  // No width stored means there is nothing to apply; the pane keeps its own.
  if (width.IsNull()) return;
  ScopedUpdate<NoteListPaneView> update(pane_);
  pane_->SetColumnWidth(args->GetColumn().GetAttributeId(), width.GetValue());
}

void NoteListPanePresenter::OnColumnVisibilityChanged(ColumnSessionEventArgs* args) {
  pane_->SetColumnVisible(args->GetColumn().GetAttributeId(), args->GetColumn().IsVisible());
  PostSaveColumnLayout();
}

void NoteListPanePresenter::OnColumnsChanged(PerspectiveSessionEventArgs* args) {
  if (!viewSession_ ||
      !UuidEquals(args->GetPerspectiveId(), viewSession_->GetActivePerspectiveId())) {
    return;
  }
  PerspectiveSession& session = GetSectionSession().GetPerspectiveSession(args->GetPerspectiveId());
  ApplyColumnLayout(view_->GetActivePerspective(), session.GetColumns());
}

void NoteListPanePresenter::OnOptionsChanged(const EventArgs&) { ApplyOptions(); }

// Matching the section id alone is not enough: built-in sections, such as the one for deleted
// notes, have the same id in every notebook. A missing view matches nothing.
bool NoteListPanePresenter::ShowsSectionOf(const View* other,
                                           const KestrinCore::Uuid& sectionId) const {
  return other != nullptr &&
         const_cast<View*>(other)->GetCoreSession() == session_.GetCoreSession() &&
         UuidEquals(sectionId, view_->GetSectionId());
}

bool NoteListPanePresenter::InViewSection(const KestrinCore::Uuid& noteId) {
  KestrinCore::Note* note = session_.GetNoteRepository()->Find(noteId);
  // A note that no longer exists counts as outside the section, which lets the caller end a hoist
  // on it.
  return note != nullptr && UuidEquals(note->GetOutline()->GetSectionId(), view_->GetSectionId());
}

// A move within the section both starts and ends here. The steps run in a fixed order: end a hoist
// that lost its branch, take the rows away, choose the new selection, then rebuild for notes that
// arrived.
void NoteListPanePresenter::OnNotesMovedBetweenViews(NotesMovedBetweenViewsEventArgs& args) {
  const bool startsHere = ShowsSectionOf(args.GetSourceView(), args.GetSourceSectionId());
  const bool endsHere = ShowsSectionOf(args.GetTargetView(), args.GetTargetSectionId());
  if (startsHere) {
    // A hoisted branch that leaves the section would leave the view hoisted on nothing. The
    // notebook's own events may have rebuilt the rows already, so the note's section is asked too.
    OutlineSession* outline = view_->GetOutlineSession();
    if (outline && outline->HasNoteId() &&
        (pane_->IsNoteOrAncestorSelected(outline->GetNoteId()) ||
         !InViewSection(outline->GetNoteId()))) {
      CommandArgs none;
      view_->Execute(CommandIds::View::ToggleHoist, &none);
    }
  }
  // Tests for this very view as the source, not just its section: the selected rows deleted below
  // are the moved notes only in the view the move came from. Other views of the section take the
  // branch after it.
  const bool toTrash = args.GetSourceView() == view_ &&
                       UuidEquals(args.GetTargetSectionId(), GetDeletedNotesSectionId());
  if (toTrash) {
    if (!IsActiveList()) {
      RequestRebuild();
    } else {
      // Read before the rows go, since the answer depends on the selection that is about to be
      // deleted.
      const AutoUuid keep = noteList_->GetNoteIdAfterRemoval();
      const ViewSession* session = view_->GetViewSession();
      pane_->DeleteSelectedNodes(session != nullptr && !session->GetFilterText().isEmpty());
      noteList_->SelectNote(keep.Get());
    }
  } else if (startsHere) {
    // Stays null unless the one focused note is among the moved ones. It has to be found before
    // RebuildNow, which replaces the rows it is worked out from.
    AutoUuid keep;
    if (IsActiveList() && noteList_->IsSingleFocusedNote()) {
      const AutoUuid selected(noteList_->GetSelectedNoteId());
      for (const AutoUuid& id : args.GetNoteIds()) {
        if (UuidEquals(id.Get(), selected.Get())) {
          keep = noteList_->GetNoteIdAfterRemoval();
          break;
        }
      }
    }
    RebuildNow();
    const bool otherWindow = args.GetSourceView() && args.GetTargetView() &&
                             args.GetSourceView()->GetWindow() != args.GetTargetView()->GetWindow();
    const bool sameSection = UuidEquals(args.GetSourceSectionId(), args.GetTargetSectionId());
    // When notes move between two windows on the same section, this list keeps the selection the
    // rebuild leaves, because the notes are still in the section.
    if (!(sameSection && otherWindow)) noteList_->SelectNote(keep.Get());
  }
  if (endsHere) RequestRebuild();
}

// Display options.

void NoteListPanePresenter::ApplySectionDisplayOptions() {
  const KestrinCore::Section* section =
      session_.GetSectionRepository()->Find(view_->GetSectionId());
  // Without the section the pane keeps the display settings it has.
  if (!section) return;
  pane_->ShowNodeImages(section->GetShowStateyIcons());
  pane_->SetTitleWordWrap(section->GetMultilineNoteTitles());
}

void NoteListPanePresenter::ApplyOptions() {
  const Options* options = GetOptions();
  // The options may not exist; the pane then stays as it is set up.
  if (!options) return;
  pane_->SetIncrementalSearch(options->GetIncrementalSearch());
  pane_->SetGridLines(options->GetShowTreeGrid());
  pane_->SetTreeLines(options->GetShowTreeLines());
}

// Must be called again whenever the view may have become editable or stopped being so; the
// perspective events do that.
void NoteListPanePresenter::ApplyDragMode() {
  if (IsViewEditable(view_)) {
    pane_->EnableDragging();
  } else {
    pane_->DisableDragging();
  }
}

// The pending cut.

void NoteListPanePresenter::ClearCutIfFrom(const KestrinCore::Uuid& sectionId) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  // Clipboard content of any other kind is left alone, so text the user copied is not lost when a
  // note changes.
  if (!data || !data->hasFormat(NotesCutClipboardFormatName.toString())) return;
  if (UuidEquals(ReadNotesSelectionFromMimeData(data).GetSectionId(), sectionId))
    clipboard->clear();
}

// Drops a pending cut from whatever section, for callers that cannot tell where the note belonged.
// Other clipboard content stays, as above.
void NoteListPanePresenter::ClearCut() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  if (data && data->hasFormat(NotesCutClipboardFormatName.toString())) clipboard->clear();
}

}  // namespace Kestrin
