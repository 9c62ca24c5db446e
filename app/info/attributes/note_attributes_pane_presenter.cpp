/*
 * Fills the attributes pane with rows for the active view's selected notes and writes edited
 * values back to them. A change of active view sets the view and its core session, whose domain
 * events then trigger refreshes. Refresh either rebuilds the rows or updates their values in
 * place. Edits come in through OnValueEdited and run in one undoable transaction; editing_ is set
 * meanwhile, so a rebuild asked for by the edit's own events is put off until the edit is over.
 * refreshPending_ and refreshAfterEdit_ carry that delayed request.
 */
#include "info/attributes/note_attributes_pane_presenter.h"

#include <QUrl>

#include "api/attribute.h"
#include "api/note.h"
#include "api/statey_traits.h"
#include "api/system_attributes.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/exceptions.h"
#include "base/format_text.h"
#include "base/scoped_update.h"
#include "base/ui_texts.h"
#include "base/url_utils.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "logging/logger.h"
#include "panes/attribute_ui_builders.h"
#include "panes/note_list_pane_presenter.h"
#include "platform/desktop_launcher.h"
#include "platform/res_string.h"
#include "sessions/attribute_facade.h"
#include "sessions/core_lookups.h"
#include "sessions/core_session_collection.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/scoped_transaction.h"
#include "sessions/tag_lineage.h"
#include "sessions/view_session.h"
#include "startup/app.h"
#include "views/view_utilities.h"
#include "widgets/launcher.h"

namespace Kestrin {
namespace {

using KestrinCore::DomainEventKind;

constexpr int kHiddenSystemAttributes[] = {
    SystemAttributeIndex::kAttachments,     SystemAttributeIndex::kCloneGroup,
    SystemAttributeIndex::kExternalContent, SystemAttributeIndex::kIsLocked,
    SystemAttributeIndex::kNoteBackground,  SystemAttributeIndex::kPrimaryAttribute,
    SystemAttributeIndex::kRecurring};
constexpr int kHiddenVirtualAttributes[] = {VirtualAttributeIndex::kHasAttachments,
                                            VirtualAttributeIndex::kHasComment,
                                            VirtualAttributeIndex::kHasExternalContent,
                                            VirtualAttributeIndex::kHasFormatting,
                                            VirtualAttributeIndex::kHasTags,
                                            VirtualAttributeIndex::kHasText,
                                            VirtualAttributeIndex::kNote,
                                            VirtualAttributeIndex::kTreePosition};

// The kinds the pane hears, registered and unregistered in this order.
constexpr DomainEventKind kDomainKinds[] = {
    DomainEventKind::AttributeAdded,      DomainEventKind::AttributeChanged,
    DomainEventKind::AttributeRemoved,    DomainEventKind::FormAdded,
    DomainEventKind::FormChanged,         DomainEventKind::FormRemoved,
    DomainEventKind::NoteChanged,         DomainEventKind::NoteLockChanged,
    DomainEventKind::NoteTemplateChanged, DomainEventKind::SectionMoved};

// The repository's list order that groups by category first.
constexpr int32_t kByCategoryAndTitle = 1;
constexpr int32_t kByTitle = 0;

bool IsSystem(const KestrinCore::Uuid& id, int index) {
  return UuidEquals(id, GetSystemAttributeId(index));
}

QString CategoryOf(const KestrinCore::Attribute& attribute) {
  return ToUnicodeString(attribute.GetCategory());
}

// Restores the earlier value instead of false, so a nested scope leaves the flag set for the outer
// one. The destructor also runs when an exception leaves the scope.
class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
  ~ScopedFlag() { flag_ = previous_; }

 private:
  bool& flag_;
  bool previous_;
};

bool IsDirectlyOpenedAddress(const QString& address) {
  const QString scheme = QUrl(address).scheme().toLower();
  return scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

}  // namespace

// Text that is not a number, zero and negative numbers give an empty caption. Traits with an index
// other than the one asked for count as no match, and the trimmed number is shown instead of a
// wrong name.
QString IconCaption(const QString& iconNumber) {
  bool ok = false;
  const int icon = iconNumber.trimmed().toInt(&ok);
  if (!ok || icon <= 0) return QString();
  const KestrinCore::StateyTraits* traits = GetStateyTraitsFor(icon);
  return traits != nullptr && traits->GetIndex() == icon ? ToUnicodeString(traits->GetName())
                                                         : iconNumber.trimmed();
}

bool IsAlwaysHiddenPaneAttribute(const KestrinCore::Uuid& attributeId) {
  for (int index : kHiddenSystemAttributes)
    if (IsSystem(attributeId, index)) return true;
  for (int index : kHiddenVirtualAttributes)
    if (UuidEquals(attributeId, GetVirtualAttributeId(index))) return true;
  return false;
}

// The templates view hides the Template system attribute and lets template-category attributes
// through; other views do the reverse and hide that whole category. The fixed lists apply in both
// cases.
bool IsPaneHiddenAttribute(const KestrinCore::Attribute& attribute, bool templatesView) {
  if (IsAlwaysHiddenPaneAttribute(attribute.GetId())) return true;
  if (templatesView) return IsSystem(attribute.GetId(), SystemAttributeIndex::kTemplate);
  return CategoryOf(attribute) == GetCategoryText(kTemplateCategory);
}

// A pinned attribute gets a row even when the selected notes do not have it. Template-category
// attributes are pinned just in the templates view, as elsewhere they are hidden before this is
// asked.
bool IsPanePinnedAttribute(const KestrinCore::Attribute& attribute, bool templatesView) {
  const QString category = CategoryOf(attribute);
  return category == GetCategoryText(kCommonCategory) ||
         (templatesView && category == GetCategoryText(kTemplateCategory));
}

// For one note the title follows the name on a second line; for several notes the name stands
// alone and noteTitle is ignored.
QString EditAttributeValueCaption(const QString& attributeName, bool oneNote,
                                  const QString& noteTitle) {
  return oneNote ? attributeName + u'\n' + noteTitle : attributeName;
}

// Blank values do nothing. The http prefix is added before the scheme is checked, so a bare host
// name opens without a question, while an address with some other scheme opens only if Confirm
// returns true.
void OpenAttributeLink(const QString& value, bool mail, DesktopLauncher& launcher) {
  if (mail) {
    OpenMailAddress(value, launcher);
    return;
  }
  QString address = value.trimmed();
  if (address.isEmpty()) return;
  if (!HasUrlScheme(address)) address = QStringLiteral("http://") + address;
  // A value is outside content: only web and mail addresses go to the desktop unasked.
  if (!IsDirectlyOpenedAddress(address) &&
      !launcher.Confirm(FormatText(LoadResString(Reconst::OpenLinkTargetQuestion), {address})))
    return;
  OpenWithShell(address, launcher);
}

// The default sinks are filled in before any listener is registered, so a callback finds both
// callable. No view is attached here: rows appear once OnActiveViewChanged supplies one. The view,
// window and options must outlive the presenter, because its destructor calls them to unregister.
NoteAttributesPanePresenter::NoteAttributesPanePresenter(NoteAttributesPaneView& view,
                                                         CoreSessionCollection& sessions,
                                                         Window& window, WindowPopupVars& popupVars,
                                                         Options& options,
                                                         AttributeEditErrorSink showError,
                                                         AttributeLinkOpener openLink)
    : view_(view),
      sessions_(sessions),
      window_(window),
      popupVars_(popupVars),
      options_(options),
      showError_(std::move(showError)),
      openLink_(std::move(openLink)) {
  if (!showError_)
    showError_ = [](const QString& message) {
      if (theApp != nullptr) theApp->ShowError(message);
    };
  if (!openLink_)
    openLink_ = [](const QString& address, bool mail) {
      OpenAttributeLink(address, mail, SystemDesktopLauncher());
    };
  view_.SetListener(this);
  window_.AddListener(this);
  if (WindowSession* session = window_.GetWindowSession()) session->AddListener(this);
  options_.AddListener(this);
  if (WindowSession* session = window_.GetWindowSession()) ApplyWindowSession(*session);
}

// SetView clears the rows and SetSession drops the domain listeners, so both run while the view
// and the core session can still be reached. The pane's own listener is detached last.
NoteAttributesPanePresenter::~NoteAttributesPanePresenter() {
  SetView(nullptr);
  SetSession(0);
  options_.RemoveListener(this);
  if (WindowSession* session = window_.GetWindowSession()) session->RemoveListener(this);
  window_.RemoveListener(this);
  view_.SetListener(nullptr);
}

// Looked up on each use instead of being stored, because an edit or an event can change the list
// or detach the view.
NoteList* NoteAttributesPanePresenter::ActiveList() const {
  return activeView_ != nullptr ? activeView_->GetActiveNoteList() : nullptr;
}

bool NoteAttributesPanePresenter::IsTemplatesView() const {
  return activeView_ != nullptr && activeView_->IsInTemplatesSectionGroup();
}

// Null stands for no core session as well as for an unknown attribute, and callers handle both
// alike.
KestrinCore::Attribute* NoteAttributesPanePresenter::FindAttribute(
    const KestrinCore::Uuid& attributeId) const {
  if (accessor_.GetCoreSession() == nullptr) return nullptr;
  return accessor_.GetAttributeRepository()->Find(attributeId);
}

// Runs the window's toggle command instead of hiding the view directly.
void NoteAttributesPanePresenter::OnCloseRequested() {
  CommandArgs args;
  window_.Execute(CommandIds::Window::ToggleAttributesPane, &args);
}

std::unique_ptr<AttributeUiBuilder> NoteAttributesPanePresenter::CreateAttributeUiBuilder(
    const KestrinCore::Uuid& attributeId, const ImageList* images) {
  KestrinCore::Attribute* attribute = FindAttribute(attributeId);
  if (attribute == nullptr || !HasAttributeUiBuilder(attribute->GetType())) return nullptr;
  // The qualifier is needed: inside the class the member of the same name hides the free function.
  return Kestrin::CreateAttributeUiBuilder(*attribute, accessor_.GetEntityManager(), images,
                                           AttributeUiMode::OnNotes);
}

void NoteAttributesPanePresenter::OnContextPopup(const KestrinCore::Uuid& attributeId) {
  if (activeView_ == nullptr) return;
  if (ViewSession* session = activeView_->GetViewSession())
    session->SetColumnAttributeId(attributeId);
}

// A deferred refresh that arrived during the edit left refreshAfterEdit_ set, and it is posted
// again here. The editing_ test matters for nested edits: an inner one returns while the outer is
// still running, so the outermost does the posting.
void NoteAttributesPanePresenter::OnValueEdited(const KestrinCore::Uuid& attributeId,
                                                const Variant& value) {
  if (activeView_ != nullptr) EditValue(attributeId, value);
  if (refreshAfterEdit_ && !editing_) {
    refreshAfterEdit_ = false;
    view_.PostDeferredRefresh();
  }
}

// The icon is recognised by its id before the attribute type is looked at, and its button runs a
// view command instead of opening a link. Types other than Email and Url do nothing.
void NoteAttributesPanePresenter::OnButtonClick(const KestrinCore::Uuid& attributeId,
                                                const QString& value) {
  KestrinCore::Attribute* attribute = FindAttribute(attributeId);
  if (attribute == nullptr) return;
  if (IsSystem(attributeId, SystemAttributeIndex::kIcon)) {
    if (activeView_ != nullptr) {
      CommandArgs args;
      activeView_->Execute(CommandIds::View::StateIconDialog, &args);
    }
  } else if (attribute->GetType() == KestrinCore::AttributeType::Email) {
    openLink_(value, true);
  } else if (attribute->GetType() == KestrinCore::AttributeType::Url) {
    openLink_(value, false);
  }
}

// text comes in as the raw value and is changed in place. An empty value is left empty and not
// formatted as a number.
void NoteAttributesPanePresenter::OnGetDisplayText(const KestrinCore::Uuid& attributeId,
                                                   QString& text) {
  // The Icon row shows its picture beside the icon's name, not the number it is stored as.
  if (IsSystem(attributeId, SystemAttributeIndex::kIcon)) {
    text = IconCaption(text);
    return;
  }
  const KestrinCore::Attribute* attribute = FindAttribute(attributeId);
  if (attribute != nullptr && !text.isEmpty()) FormatNumericValueText(*attribute, text);
}

bool NoteAttributesPanePresenter::IsAutoCompleteAttribute(const KestrinCore::Uuid& attributeId) {
  return IsSystem(attributeId, SystemAttributeIndex::kTags);
}

bool NoteAttributesPanePresenter::IsIconAttribute(const KestrinCore::Uuid& attributeId) {
  return IsSystem(attributeId, SystemAttributeIndex::kIcon);
}

bool NoteAttributesPanePresenter::IsImmediatePostAttribute(const KestrinCore::Uuid& attributeId) {
  const KestrinCore::Attribute* attribute = FindAttribute(attributeId);
  return attribute != nullptr && attribute->GetType() == KestrinCore::AttributeType::Rating;
}

// The list is empty for attributes other than Tags, and also when no core session is attached.
QStringList NoteAttributesPanePresenter::GetAutoCompleteItems(
    const KestrinCore::Uuid& attributeId) {
  QStringList items;
  if (accessor_.GetCoreSession() == nullptr || !IsAutoCompleteAttribute(attributeId)) return items;
  for (const QString& path : GetAllTagPaths(*accessor_.GetEntityManager())) items << path;
  return items;
}

// Collapsed categories are kept in the window session, from which BuildRows collapses them again
// after a rebuild has cleared the rows.
void NoteAttributesPanePresenter::OnCategoryCollapsed(const QString& categoryName) {
  if (WindowSession* session = window_.GetWindowSession())
    session->AddCollapsedAttributeCategory(categoryName);
}

void NoteAttributesPanePresenter::OnCategoryExpanded(const QString& categoryName) {
  if (WindowSession* session = window_.GetWindowSession())
    session->RemoveCollapsedAttributeCategory(categoryName);
}

// A call with nothing pending is stale, since a rebuild in the meantime has done the work. During
// an edit refreshPending_ stays set and OnValueEdited posts the refresh again once the edit ends.
void NoteAttributesPanePresenter::OnDeferredRefresh() {
  if (!refreshPending_) return;
  if (editing_) {
    refreshAfterEdit_ = true;
    return;
  }
  refreshPending_ = false;
  RebuildAttributes();
}

// The rows are rebuilt last because they need both the new view's note list and its core session.
// Without a view the session id is 0, which detaches the session.
void NoteAttributesPanePresenter::OnActiveViewChanged(ActiveViewChangedArgs& args) {
  SetView(args.GetActiveView());
  SetSession(args.GetActiveView() != nullptr ? args.GetActiveView()->GetCoreSessionId() : 0);
  RebuildAttributes();
}

// HideEdit comes first: posting an open edit goes through OnValueEdited, which ignores the value
// once activeView_ is null.
void NoteAttributesPanePresenter::OnViewRemoving(ViewEventArgs& args) {
  if (args.GetView() != activeView_ || activeView_ == nullptr) return;
  view_.HideEdit();
  SetView(nullptr);
  SetSession(0);
}

// Reacts only to the grouping option. While grouping_ holds no value there is nothing to compare
// with, so the first notification rebuilds.
void NoteAttributesPanePresenter::OnOptionsChanged(const EventArgs&) {
  const bool grouping = options_.GetGroupAttributesByCategory();
  const bool changed = !grouping_.has_value() || *grouping_ != grouping;
  grouping_ = grouping;
  if (changed) RebuildAttributes();
}

// Changes to attributes, forms, locks or templates can alter which rows exist or can be edited, so
// they rebuild. A changed note or a moved section refreshes values only, and just when it concerns
// the active view. A kind added to kDomainKinds needs a case here, or its event throws.
void NoteAttributesPanePresenter::OnDomainEvent(KestrinCore::DomainEventKind kind,
                                                const KestrinCore::DomainEventArgs& args) {
  switch (kind) {
    case DomainEventKind::AttributeAdded:
    case DomainEventKind::AttributeChanged:
    case DomainEventKind::AttributeRemoved:
    case DomainEventKind::FormAdded:
    case DomainEventKind::FormChanged:
    case DomainEventKind::FormRemoved:
    case DomainEventKind::NoteLockChanged:
    case DomainEventKind::NoteTemplateChanged:
      RebuildAttributes();
      return;
    case DomainEventKind::NoteChanged: {
      if (activeView_ == nullptr) return;
      const KestrinCore::Uuid& id = args.GetEntityId();
      NoteList* list = ActiveList();
      const bool focused = UuidEquals(id, activeView_->GetShownNoteId()) ||
                           (list != nullptr && UuidEquals(id, list->GetSelectedNoteId()));
      if (focused) Refresh(false);
      return;
    }
    case DomainEventKind::SectionMoved:
      if (activeView_ != nullptr && UuidEquals(args.GetEntityId(), activeView_->GetSectionId()))
        Refresh(false);
      return;
    default:
      throw InvalidArgumentException();
  }
}

// Does nothing while the pane is hidden or has no view. An empty pane or an empty selection turns
// a value update into a rebuild. During an edit a rebuild is posted once, however many events ask
// for it, while a plain value update goes ahead at once.
void NoteAttributesPanePresenter::Refresh(bool rebuild) {
  if (!view_.IsVisible() || activeView_ == nullptr) return;
  NoteList* list = ActiveList();
  const bool noSelection = list == nullptr || !list->HasSelectedNotes();
  const bool needsRebuild = rebuild || view_.IsEmpty() || noSelection;
  if (editing_ && needsRebuild) {
    if (!refreshPending_) {
      refreshPending_ = true;
      view_.PostDeferredRefresh();
    }
    return;
  }
  // This pass does the pending work, so a deferred call already posted will find the flag clear
  // and return.
  if (needsRebuild) refreshPending_ = false;
  view_.HideEdit();
  // Posting the edit may have changed what is selected or detached the view.
  list = ActiveList();
  if (activeView_ == nullptr || list == nullptr || !list->HasSelectedNotes()) {
    view_.Clear();
    return;
  }
  const bool grouping = options_.GetGroupAttributesByCategory();
  const ScopedUpdate<NoteAttributesPaneView> update(&view_);
  // IsEmpty is asked again because posting the edit may have cleared the rows since needsRebuild
  // was worked out.
  if (needsRebuild || view_.IsEmpty()) {
    BuildRows(grouping);
  } else {
    UpdateValues();
  }
}

// Pinned attributes get a row in any case, others only if all selected notes have them. A row is
// editable when the notes, the attribute and its type all allow it. Callers wrap this in a
// ScopedUpdate and have checked that notes are selected.
void NoteAttributesPanePresenter::BuildRows(bool grouping) {
  view_.Clear();
  NoteList* list = ActiveList();
  if (list == nullptr || accessor_.GetCoreSession() == nullptr) return;
  KestrinCore::EntityManager* manager = accessor_.GetEntityManager();
  const bool selectionEditable = list->AreSelectedNotesEditable();
  const bool templatesView = IsTemplatesView();
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Attribute*>>
      attributes(accessor_.GetAttributeRepository()->GetVisibleSorted(grouping ? kByCategoryAndTitle
                                                                               : kByTitle));
  // The template note is looked up only when the selection yields a common template value.
  // Otherwise templateNote stays null, which is why inTemplate tests it before asking the facade.
  const Variant templateValue =
      list->GetCommonValue(GetSystemAttributeId(SystemAttributeIndex::kTemplate));
  KestrinCore::Note* templateNote = nullptr;
  if (!templateValue.IsEmpty())
    templateNote = manager->GetNoteRepository()->Find(*ToCoreUuid(templateValue.ToText()));
  const NoteFacade templateFacade(templateNote, manager);
  for (int32_t i = 0; attributes && i < attributes->GetCount(); ++i) {
    KestrinCore::Attribute* attribute = attributes->Get(i);
    if (IsPaneHiddenAttribute(*attribute, templatesView)) continue;
    const KestrinCore::Uuid& id = attribute->GetId();
    const bool pinned = IsPanePinnedAttribute(*attribute, templatesView);
    if (!pinned && !list->AllSelectedNotesHaveAttribute(id)) continue;
    const AttributeFacade facade(attribute);
    const bool inTemplate = templateNote != nullptr && templateFacade.ContainsValue(id);
    const NoteAttributeProperties properties(
        id, facade.GetDisplayName(), CategoryOf(*attribute),
        selectionEditable && IsAttributeEditable(*attribute) &&
            HasAttributeUiBuilder(attribute->GetType()),
        !pinned && !inTemplate, selectionEditable && IsSystem(id, SystemAttributeIndex::kIcon));
    const Variant value = list->GetCommonValue(id);
    if (grouping) {
      view_.AddRowInCategory(properties, value);
    } else {
      view_.AddRow(properties, value);
    }
  }
  if (grouping)
    if (WindowSession* session = window_.GetWindowSession())
      for (const QString& category : session->GetCollapsedAttributeCategories())
        view_.CollapseCategory(category);
  // The requested attribute is taken after the rows are in place, so there is a row to focus. A
  // refresh that returns earlier leaves the request in popupVars_ for a later build.
  const AutoUuid focus = popupVars_.TakeAttributeId();
  if (!focus.Get().IsNull()) view_.FocusAttribute(focus.Get());
}

// Sets values by attribute id and adds or removes no rows, so the order of the attributes does not
// matter and the unsorted list will do.
void NoteAttributesPanePresenter::UpdateValues() {
  NoteList* list = ActiveList();
  if (list == nullptr || accessor_.GetCoreSession() == nullptr) return;
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Attribute*>>
      attributes(accessor_.GetAttributeRepository()->GetVisible());
  for (int32_t i = 0; attributes && i < attributes->GetCount(); ++i) {
    const KestrinCore::Attribute* attribute = attributes->Get(i);
    if (IsPaneHiddenAttribute(*attribute, false)) continue;
    view_.SetRowValue(attribute->GetId(), list->GetCommonValue(attribute->GetId()));
  }
}

// The values for all selected notes and the undo entry share one transaction. An exception
// destroys it uncommitted before the handler runs, so the refresh there reads the stored values. A
// missing attribute or list ends the call without an error.
void NoteAttributesPanePresenter::EditValue(const KestrinCore::Uuid& attributeId,
                                            const Variant& value) {
  const ScopedFlag editing(editing_);
  KestrinCore::Attribute* attribute = FindAttribute(attributeId);
  NoteList* list = ActiveList();
  if (attribute == nullptr || list == nullptr) return;
  const AttributeFacade facade(attribute);
  const bool oneNote = list->IsSingleNoteSelected();
  try {
    ScopedTransaction transaction(accessor_.GetCoreSession());
    SetValueFromTextOnNotes(activeView_, accessor_.GetEntityManager(), facade, value, false);
    transaction.CommitWithUndo(
        CommandIds::Pseudo::EditAttributeValue,
        EditAttributeValueCaption(facade.GetDisplayName(), oneNote,
                                  oneNote ? list->GetSelectedNoteTitle() : QString()));
  } catch (...) {
    // Every failure is shown: the notebook kept its values, and the rows show them again.
    LogCurrentException(kEditAttributeValueFailed, __FILE__, __LINE__);
    QString message;
    // RethrowStorageFailure has to be called while the first exception is being handled. The inner
    // handler takes the message from whatever it throws; if it throws nothing, the message stays
    // empty.
    try {
      RethrowStorageFailure(accessor_.GetEntityManager());
    } catch (...) {
      message = GetCurrentExceptionMessage();
    }
    // Rows are put right before the message appears. editing_ is still set here, so if this needs
    // a rebuild it is deferred.
    Refresh(false);
    showError_(message);
  }
}

// The old view loses its listener before the pointer is replaced, as it could not be reached
// afterwards. Rows are cleared only when no view follows; for a new view the caller rebuilds them.
void NoteAttributesPanePresenter::SetView(View* view) {
  if (activeView_ != nullptr) activeView_->RemoveListener(this);
  activeView_ = view;
  if (activeView_ != nullptr) activeView_->AddListener(this);
  if (activeView_ == nullptr) view_.Clear();
}

// The listeners come off before the accessor lets go of its session, because GetDomainEvents is
// reached through it. The id is stored before the lookup, so it stays set even when the session is
// not found, and id 0 means none.
void NoteAttributesPanePresenter::SetSession(SessionId sessionId) {
  if (sessionId == sessionId_) return;
  if (accessor_.GetCoreSession() != nullptr) {
    for (DomainEventKind kind : kDomainKinds)
      accessor_.GetDomainEvents()->RemoveListener(kind, this);
    accessor_.SetCoreSession(nullptr);
  }
  sessionId_ = sessionId;
  if (sessionId == 0) return;
  try {
    accessor_.SetCoreSession(sessions_.Get(sessionId));
  } catch (const NotFoundException&) {
    // A view of a notebook that is closing: no rows until another view comes.
    return;
  }
  if (accessor_.GetCoreSession() == nullptr) return;
  for (DomainEventKind kind : kDomainKinds) accessor_.GetDomainEvents()->AddListener(kind, this);
}

// Writes to the view only where a value differs. A stored width of 0 leaves the pane at its
// present size.
void NoteAttributesPanePresenter::ApplyWindowSession(WindowSession& session) {
  const bool visible = session.IsPaneVisible(WindowPane::Attributes);
  if (view_.IsVisible() != visible) view_.SetVisible(visible);
  const int width = session.GetPaneSize(WindowPane::Attributes).Value();
  if (width != 0 && view_.GetSize() != width) view_.SetSize(width);
}

}  // namespace Kestrin
