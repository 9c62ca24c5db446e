/*
 * Shows the tags that the selected notes have in common as an editable strip and writes changes
 * back to those notes as one undoable step. The view turns the tag editor's callbacks into
 * listener calls and runs the auto-completer; the presenter decides what is shown, what may be
 * edited and in which colour. An edit travels from the editor through the listener to ChangeTags,
 * which ends the transaction and then refills the strip from the notes. Refills are flagged so
 * that they are not taken for edits. The presenter stays registered with its event sources until
 * it is destroyed, so they must outlive it.
 */
#include "panes/note_tags_fragment.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QWidget>
#include <set>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/system_attributes.h"
#include "api/tag.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/exceptions.h"
#include "base/fixed_captions.h"
#include "base/storage_failure.h"
#include "base/ui_texts.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "panes/editor_auto_completer.h"
#include "panes/tag_editor.h"
#include "platform/res_string.h"
#include "sessions/core_lookups.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/note_value_texts.h"
#include "sessions/scoped_transaction.h"
#include "sessions/tag_lineage.h"
#include "sessions/tag_parser.h"
#include "settings/options.h"
#include "startup/app.h"
#include "views/drag_objects.h"
#include "widgets/look_and_feel.h"
#include "widgets/plain_editor_adaptors.h"
#include "widgets/task_dialog.h"

namespace Kestrin {
namespace {

// The strip's control, as the frame's form gives it.
constexpr int kNoteStripMaxHeight = 80;
constexpr int kNoteStripTagHeight = 20;
constexpr int kNoteStripSpacing = 3;
const QColor kNoteStripTagBg(0xF1, 0xF1, 0xF1);
const QColor kNoteStripTagBorder(0xCB, 0xCB, 0xCB);

using KestrinCore::DestroyingPtr;

// As long as there are no options the strip counts as switched on.
bool ShowTagEditorOption() {
  const Options* options = GetOptions();
  return options == nullptr || options->GetBoolSetting();
}

// The widgets are not owned here and may be deleted first, so they are held as QPointers and
// checked in the methods the presenter calls. The callbacks given to the editor capture this
// object and have to be withdrawn before it goes.
class NoteTagsFragmentViewImpl final : public NoteTagsFragmentView {
 public:
  NoteTagsFragmentViewImpl(TTagEditor* editor, const QString& instructions, QWidget* panel,
                           QWidget* alternate, double scale)
      : editor_(editor),
        instructions_(instructions),
        panel_(panel),
        alternate_(alternate),
        scale_(scale) {
    // A reference to the editor's own event table: the assignments below take effect at once, and
    // the destructor resets the same table.
    TagEditorEvents& events = editor_->Events();
    events.tagClick = [this](int, const QString& tag) {
      if (listener_ != nullptr) listener_->OnTagClicked(tag);
    };
    // The result tells the editor whether the names were taken; false comes back when the commit
    // failed. Without a listener they count as taken.
    events.tagsAdded = [this](const QStringList& names) {
      return listener_ == nullptr || listener_->OnAddTags(names);
    };
    events.tagRemoved = [this](const QString& tag) {
      if (listener_ != nullptr) listener_->OnRemoveTag(tag);
    };
    events.change = [this] {
      // A removal reports itself; the owner's own refills report nothing.
      if (filling_ || editor_->IsRemovingTag() || listener_ == nullptr) return;
      // The whole list is passed on; the listener works out what was added and removed.
      listener_->OnTagsReplaced(editor_->GetTags());
    };
    // Tags dragged out of this same editor are turned down, as they are in the strip already.
    events.dragOver = [this](const QMimeData* data, QObject* source) {
      return IsTagDragObject(data) && source != editor_ && !editor_->IsReadOnly();
    };
    // The source and the read-only state are checked again at the drop. Data that cannot be read
    // as tags yields no value and is ignored.
    events.dragDrop = [this](const QMimeData* data, QObject* source) {
      if (listener_ == nullptr || source == editor_ || editor_->IsReadOnly()) return;
      if (const std::optional<QStringList> tags = ReadTagDrag(data)) listener_->OnAddTags(*tags);
    };
    // A completer lives from entering the in-place editor to leaving it, so each entry starts with
    // a current list of tags.
    events.enter = [this] { CreateCompleter(); };
    events.exit = [this] { RetireCompleter(); };
    // While the suggestion list is open, Escape belongs to the completer. Otherwise it closes the
    // in-place editor and tells the listener, which moves on to the next pane.
    events.keyDown = [this](QKeyEvent& event) {
      if (event.key() == Qt::Key_Escape &&
          (completer_ == nullptr || !completer_->IsPopupVisible())) {
        editor_->HideEditor();
        if (listener_ != nullptr) listener_->OnEditorLeft();
        return true;
      }
      return completer_ != nullptr && Guarded([&] { return completer_->HandleKeyDown(event); });
    };
    // The key-down handler has already dealt with Escape, so the press that follows is swallowed.
    events.keyPress = [this](QKeyEvent& event) {
      if (event.key() == Qt::Key_Escape) return true;
      return completer_ != nullptr && Guarded([&] { return completer_->HandleKeyPress(event); });
    };
    events.keyUp = [this](QKeyEvent& event) {
      if (completer_ != nullptr)
        Guarded([&] {
          // The result of a key release is not needed; true is returned only because Guarded
          // expects a bool.
          completer_->HandleKeyUp(event);
          return true;
        });
    };
  }
  // The editor can outlive this object. With an empty event table it no longer calls into the
  // destroyed view.
  ~NoteTagsFragmentViewImpl() override {
    if (editor_ != nullptr) editor_->Events() = TagEditorEvents();
  }

  // isHidden() looks at the panel's own state. isVisible() would also be false while a parent is
  // not shown yet, and SetVisible would then misjudge whether anything changes.
  bool IsVisible() const override { return panel_ != nullptr && !panel_->isHidden(); }
  void SetVisible(bool visible) override {
    // Asking for the current state does nothing, so the listener hears only of real switches.
    if (panel_ == nullptr || visible == IsVisible()) return;
    panel_->setVisible(visible);
    // The alternate widget takes the opposite state, so one of the two fills the place after each
    // switch.
    if (alternate_ != nullptr) alternate_->setVisible(!visible);
    if (listener_ == nullptr) return;
    if (visible) {
      listener_->OnShown();
    } else {
      listener_->OnHidden();
    }
  }
  void SetListener(NoteTagsFragmentViewEventListener* listener) override { listener_ = listener; }
  QStringList GetTags() const override {
    return editor_ != nullptr ? editor_->GetTags() : QStringList();
  }
  // The flag is set around the whole refill, because the editor's change event would otherwise
  // report the presenter's own tags as an edit and start another change.
  void SetTags(const QStringList& tags) override {
    if (editor_ == nullptr) return;
    filling_ = true;
    editor_->BeginUpdate();
    editor_->SetTags(tags);
    editor_->EndUpdate();
    // The scale is a factor and the editor wants whole percent: 1.25 becomes 125. It is set on
    // every refill.
    editor_->SetScalePercent(static_cast<int>(100 * scale_));
    filling_ = false;
  }
  void SetEditable(bool editable) override {
    if (editor_ != nullptr) editor_->SetReadOnly(!editable);
  }
  void SetEditorColor(Color color) override {
    // An unchanged colour is skipped, which spares the palette work on the frequent updates.
    if (editor_ == nullptr || color.ToQColor() == editor_->GetEditorColor()) return;
    const QColor value = color.ToQColor();
    editor_->SetBgColor(value);
    editor_->SetEditorColor(value);
    // The in-place editor is a widget with its own palette, so it needs the colour separately, and
    // a text colour that contrasts with it.
    QPalette palette = editor_->GetInplaceEditor()->palette();
    palette.setColor(QPalette::Base, value);
    palette.setColor(QPalette::Text, GetContrastingSkinTextColor(color).ToQColor());
    editor_->GetInplaceEditor()->setPalette(palette);
  }
  void SetPanelColor(Color color) override {
    if (panel_ == nullptr) return;
    QPalette palette = panel_->palette();
    if (palette.color(QPalette::Window) == color.ToQColor()) return;
    palette.setColor(QPalette::Window, color.ToQColor());
    panel_->setPalette(palette);
    // A child widget does not paint its Window colour unless it fills its own background.
    panel_->setAutoFillBackground(true);
  }

 private:
  // The completer's handlers may end its life (a commit moves the focus): it is freed once its
  // call has returned.
  bool Guarded(const std::function<bool()>& call) {
    // Counts nested calls: only when the outermost one returns is the retired completer freed.
    ++calling_;
    const bool result = call();
    if (--calling_ == 0) retired_.reset();
    return result;
  }
  void RetireCompleter() {
    // A key that commits a tag can trigger the exit event while the completer's own method is
    // still running. The completer is then parked in retired_, and completer_ is null at once, so
    // that later keys pass it by.
    if (calling_ > 0) {
      retired_ = std::move(completer_);
    } else {
      completer_.reset();
    }
  }
  void CreateCompleter() {
    // Entering twice without an exit must not leave an older completer attached to the same edit.
    RetireCompleter();
    QLineEdit* edit = editor_->GetInplaceEditor();
    completer_ = std::make_unique<EditorAutoCompleter>(
        std::make_unique<CustomEditAdaptor>(edit), edit, -edit->fontMetrics().height(),
        editor_->window(),
        [this](const QString& text, const QString&, int reason) { Accept(text, reason); },
        instructions_);
    // The suggestions are fetched now and offered at once, before anything is typed.
    if (listener_ != nullptr) completer_->ShowItems(listener_->GetCompletions());
  }
  // The chosen tag replaces the one at the caret; Tab and Right only insert it, the others
  // commit it as a typed comma would.
  void Accept(const QString& chosen, int reason) {
    QLineEdit* edit = editor_->GetInplaceEditor();
    const QString text = edit->text();
    const int caret = edit->cursorPosition();
    const int start = FindTagStart(text, caret);
    const int end = FindTagEnd(text, caret);
    edit->setSelection(start, end - start);
    // insert() replaces the selection just made. For "red, bl" with a start of 4 right after the
    // comma, " bl" gives way to " blue"; at the very beginning no space is needed.
    edit->insert(start > 0 ? QLatin1Char(' ') + chosen : chosen);
    if (reason != AutoCompleteReason::kTab && reason != AutoCompleteReason::kRightArrow)
      editor_->AcceptEditorText();
  }

  // A QPointer turns null when its widget is deleted, which the null checks in this class rely on.
  QPointer<TTagEditor> editor_;
  QString instructions_;
  QPointer<QWidget> panel_;
  QPointer<QWidget> alternate_;
  double scale_;
  NoteTagsFragmentViewEventListener* listener_ = nullptr;
  std::unique_ptr<EditorAutoCompleter> completer_;
  // Holds a completer that was retired during one of its own calls, until Guarded sees the last
  // call return.
  std::unique_ptr<EditorAutoCompleter> retired_;
  int calling_ = 0;
  bool filling_ = false;
};

const KestrinCore::Uuid& TagsAttributeId() {
  return GetSystemAttributeId(SystemAttributeIndex::kTags);
}

// Returns the tags set through the Tags attribute. The collection and its enumerator are freed
// here, the tags themselves are not owned. A missing note or one without tags gives an empty list.
std::vector<KestrinCore::Tag*> NoteTags(const NoteFacade& note) {
  std::vector<KestrinCore::Tag*> tags;
  if (note.GetNote() == nullptr || !note.HasTags()) return tags;
  const DestroyingPtr<KestrinCore::DestroyableCollection<KestrinCore::Tag*>> found(
      note.GetNoteService()->GetTags(note.GetNote(), TagsAttributeId()));
  if (!found) return tags;
  const DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Tag*>> walk(found->GetEnumerator());
  while (walk && walk->MoveNext()) tags.push_back(walk->GetCurrent());
  return tags;
}

// The Tags attribute as the notebook names it.
QString TagsAttributeTitle(CoreSessionAccessor& accessor) {
  // The title serves as the caption of the undo step; a notebook without this attribute gets the
  // plain word instead.
  KestrinCore::Attribute* attribute = accessor.GetAttributeRepository()->Find(TagsAttributeId());
  return attribute != nullptr ? ToUnicodeString(attribute->GetTitle()) : QStringLiteral("Tags");
}

// Looks only at the note itself. Whether the view allows changes at all is checked separately by
// both callers.
bool MayChange(const NoteFacade& note) {
  return note.GetNote() != nullptr && !note.IsLocked() && IsNoteEditableByCurrentUser(note);
}

}  // namespace

void ApplyNoteTagsEditorSettings(TTagEditor& editor) {
  editor.SetMultiLine(true);
  // The strip grows with its rows of tags, but no further than the maximum height set next.
  editor.SetAutoHeight(true);
  editor.SetMaxHeight(kNoteStripMaxHeight);
  editor.SetTagHeight(kNoteStripTagHeight);
  editor.SetSpacing(kNoteStripSpacing);
  // The tags are kept in sorted order, so moving them by hand is switched off along with it.
  editor.SetSorted(true);
  editor.SetReorderTags(false);
  // Neither a space nor a semicolon ends the input, so a tag such as "to do" can be typed as one.
  editor.SetSpaceAccepts(false);
  editor.SetSemicolonAccepts(false);
  editor.SetPromptText(QStringLiteral("Click to add tag.."));
  // These colours are read from the palette once. The background follows later changes through
  // SetEditorColor.
  editor.SetBgColor(editor.palette().color(QPalette::Base));
  editor.SetBorderColor(QColor(Qt::lightGray));
  editor.SetTagBgColor(kNoteStripTagBg);
  editor.SetTagBorderColor(kNoteStripTagBorder);
  editor.SetTextColor(editor.palette().color(QPalette::WindowText));
}

std::unique_ptr<NoteTagsFragmentView> CreateNoteTagsFragmentView(TTagEditor* editor,
                                                                 const QString& instructions,
                                                                 QWidget* panel, QWidget* alternate,
                                                                 double scale) {
  return std::make_unique<NoteTagsFragmentViewImpl>(editor, instructions, panel, alternate, scale);
}

// There is nothing to decide, so the dialog offers no cancel button.
void ShowSkippedNotesDialog(const QString& message) {
  TaskDialog().SetMessage(message).SetIcon(TaskDialog::Information).NoCancelButton().Execute();
}

namespace {
// The constructor and the destructor both walk this list, so the registrations match. A kind added
// here also needs a case in OnDomainEvent, which throws for any it does not know.
const KestrinCore::DomainEventKind kNoteTagsKinds[] = {
    KestrinCore::DomainEventKind::NoteChanged, KestrinCore::DomainEventKind::NoteLockChanged,
    KestrinCore::DomainEventKind::SectionMoved, KestrinCore::DomainEventKind::TagChanged,
    KestrinCore::DomainEventKind::TagRemoved};
}  // namespace

// The view must exist, as its window is asked for at once; the window and the application may be
// null. The window is kept so that the destructor leaves the same one it joined.
NoteTagsFragmentPresenter::NoteTagsFragmentPresenter(NoteTagsFragmentView* fragment,
                                                     CoreSession* session, View* view,
                                                     ApplicationEventDispatcherImpl* application,
                                                     CommandExecutor executor,
                                                     SkippedNotesNotifier skippedNotes)
    : accessor_(session),
      fragment_(fragment),
      view_(view),
      window_(view->GetWindow()),
      application_(application),
      executor_(std::move(executor)),
      skippedNotes_(std::move(skippedNotes)) {
  // Visibility and colours are set before the listener, so this first switch does not call back
  // into a presenter still being built.
  fragment_->SetVisible(ShowTagEditorOption());
  UpdateColors();
  fragment_->SetListener(this);
  for (KestrinCore::DomainEventKind kind : kNoteTagsKinds)
    accessor_.GetDomainEvents()->AddListener(kind, this);
  view_->AddListener(this);
  if (window_ != nullptr) window_->AddListener(this);
  if (application_ != nullptr) application_->AddListener(this);
}

// Undoes each registration. The fragment is not owned and may live on, so its pointer to this
// object is cleared as well.
NoteTagsFragmentPresenter::~NoteTagsFragmentPresenter() {
  if (application_ != nullptr) application_->RemoveListener(this);
  if (window_ != nullptr) window_->RemoveListener(this);
  view_->RemoveListener(this);
  for (KestrinCore::DomainEventKind kind : kNoteTagsKinds)
    accessor_.GetDomainEvents()->RemoveListener(kind, this);
  fragment_->SetListener(nullptr);
}

// Asked for anew each time because the active list can change; it may be null, which the callers
// check.
NoteList* NoteTagsFragmentPresenter::List() const { return view_->GetActiveNoteList(); }

// Starts with the tags of the first note and strikes out those that another note lacks: {a, b, c},
// {b, c} and {c} leave c. The result keeps the first note's order and names each tag by its
// lineage.
QStringList NoteTagsFragmentPresenter::GetCommonTags() {
  NoteList* list = List();
  if (list == nullptr) return {};
  KestrinCore::EntityManager& manager = *accessor_.GetEntityManager();
  const std::vector<AutoUuid> selected =
      list->GetSelectedNoteIds(NoteSelectionScope::kSelectedNodes);
  if (selected.empty()) return {};
  const NoteFacade first = NoteFacade::FromNoteId(manager, selected.front().Get());
  // Without the first note there is nothing to start from, so the result is empty. A later note
  // that cannot be found is merely passed over.
  if (first.GetNote() == nullptr) return {};
  std::vector<KestrinCore::Tag*> common = NoteTags(first);
  // Stops early once nothing is left in common.
  for (size_t i = 1; i < selected.size() && !common.empty(); ++i) {
    const NoteFacade note = NoteFacade::FromNoteId(manager, selected[i].Get());
    if (note.GetNote() == nullptr) continue;
    // Tags are compared by id, not by name, so two tags of the same name stay distinct.
    std::set<QString> carried;
    for (KestrinCore::Tag* tag : NoteTags(note)) carried.insert(UuidToUnicodeString(tag->GetId()));
    std::erase_if(common, [&carried](KestrinCore::Tag* tag) {
      return carried.count(UuidToUnicodeString(tag->GetId())) == 0;
    });
  }
  QStringList lineages;
  for (KestrinCore::Tag* tag : common) lineages << GetTagLineage(manager, *tag);
  return lineages;
}

void NoteTagsFragmentPresenter::Refresh() { fragment_->SetTags(GetCommonTags()); }

// One note that may change is enough; ChangeTags later skips and counts the others. Without a
// list, a modifiable view or a selection the answer is no.
bool NoteTagsFragmentPresenter::IsFocusedNoteEditable() {
  NoteList* list = List();
  if (list == nullptr || !view_->CanModify()) return false;
  KestrinCore::EntityManager& manager = *accessor_.GetEntityManager();
  // With several notes selected the strip takes edits while one of them may change.
  for (const AutoUuid& id : list->GetSelectedNoteIds(NoteSelectionScope::kSelectedNodes))
    if (MayChange(NoteFacade::FromNoteId(manager, id.Get()))) return true;
  return false;
}

// The colour is chosen in steps: the layout colour when nothing may be edited, the content colour
// when something may, and over that the background of the list's selected note if it has one.
// Editor and panel get the same colour, so the strip looks like one surface.
void NoteTagsFragmentPresenter::UpdateColors() {
  NoteList* list = List();
  Color color = GetSkinLayoutControlColor();
  if (list != nullptr && IsFocusedNoteEditable()) {
    color = GetSkinContentColor();
    const NoteFacade note =
        NoteFacade::FromNoteId(*accessor_.GetEntityManager(), list->GetSelectedNoteId());
    if (note.GetNote() != nullptr && note.HasBackground())
      color = GetPaletteColor(note.GetBackgroundColorCode(), false);
  }
  fragment_->SetEditorColor(color);
  fragment_->SetPanelColor(color);
}

void NoteTagsFragmentPresenter::UpdateVisibility() { fragment_->SetVisible(ShowTagEditorOption()); }

// Applies both lists to each selected note that may change. It returns false only when the commit
// fails; having nothing to do or skipping notes counts as success.
bool NoteTagsFragmentPresenter::ChangeTags(const QStringList& added, const QStringList& removed,
                                           const std::string& undoId, const QString& caption) {
  NoteList* list = List();
  if (list == nullptr || (added.isEmpty() && removed.isEmpty())) return true;
  KestrinCore::EntityManager& manager = *accessor_.GetEntityManager();
  std::vector<AutoUuid> removedIds;
  for (const QString& lineage : removed) {
    // Lineages are resolved once, before the notes are touched. One that matches no tag is
    // dropped, and if nothing else is left no transaction is started.
    const KestrinCore::Uuid& id = FindTagIdByLineage(lineage, manager);
    if (!id.IsNull()) removedIds.emplace_back(id);
  }
  if (added.isEmpty() && removedIds.empty()) return true;
  int skipped = 0;
  int changed = 0;
  // Starts as a success, so that abandoning the transaction is not reported as a storage failure
  // below.
  CommitResult written = CommitResult::Written();
  {
    CoreSession* session = accessor_.GetCoreSession();
    // The inner block ends the transaction before the strip is refilled and before any message
    // appears.
    ScopedTransaction transaction(session);
    for (const AutoUuid& id : list->GetSelectedNoteIds(NoteSelectionScope::kSelectedNodes)) {
      const NoteFacade note = NoteFacade::FromNoteId(manager, id.Get());
      if (note.GetNote() == nullptr) continue;
      // Locked notes, another user's edit lock and a view that may not change stay as they are.
      if (!view_->CanModify() || !MayChange(note)) {
        ++skipped;
        continue;
      }
      note.AddTags(added);
      for (const AutoUuid& tagId : removedIds) note.RemoveTag(tagId.Get());
      ++changed;
    }
    if (changed > 0) {
      // The undo step is named before the commit and only when a note has changed; otherwise the
      // transaction is abandoned and no empty step remains.
      SetUndoStep(session, undoId, caption);
      written = transaction.TryCommit();
    } else {
      transaction.Abandon();
    }
  }
  // Runs after a failure too, as the strip has to show what the notes hold.
  Refresh();
  if (!written.IsWritten()) {
    // Beside the work, as a refused text is: a modal box would take the keys from the strip,
    // which still holds what was typed.
    ShowErrorAside(
        DescribeTagsStorageFailure(written.GetCause(), accessor_.GetCoreSession()->GetFileName()));
    return false;
  }
  // With three notes selected and one locked, two are changed and the singular text reports the
  // third. It also appears when all were skipped, but not after a failed commit.
  if (skipped > 0 && skippedNotes_)
    skippedNotes_(FormatCountResString(Reconst::TagsSkippedNoteSingle,
                                       Reconst::TagsSkippedNotesMultiple, skipped));
  return true;
}

void NoteTagsFragmentPresenter::OnTagClicked(const QString& tag) {
  // The arguments live on the stack, so they are valid only until the executor returns.
  StringCommandArgs args(tag);
  if (executor_) executor_(CommandIds::View::ToggleNoteListTag, &args);
}

bool NoteTagsFragmentPresenter::OnAddTags(const QStringList& tags) {
  return ChangeTags(tags, {}, CommandIds::Pseudo::EditAttributeValue,
                    TagsAttributeTitle(accessor_));
}

void NoteTagsFragmentPresenter::OnRemoveTag(const QString& tag) {
  KestrinCore::EntityManager& manager = *accessor_.GetEntityManager();
  const KestrinCore::Uuid& id = FindTagIdByLineage(tag, manager);
  // The tag may have vanished since the strip was filled. Refilling removes it from the strip, and
  // no note is changed.
  if (id.IsNull()) {
    Refresh();
    return;
  }
  KestrinCore::Tag* found = accessor_.GetTagRepository()->Find(id);
  // The undo caption uses the tag's own name instead of its whole lineage.
  const QString name = found != nullptr ? ToUnicodeString(found->GetName()) : tag;
  ChangeTags({}, {tag}, CommandIds::View::RemoveNoteTag, name);
}

// Works out the difference between the strip and the common tags, ignoring case. With Red and Blue
// shown and red and Green in the strip, Green is added, Blue is removed and Red is left alone.
void NoteTagsFragmentPresenter::OnTagsReplaced(const QStringList& tags) {
  const QStringList shown = GetCommonTags();
  QStringList added;
  QStringList removed;
  for (const QString& tag : tags)
    if (!shown.contains(tag, Qt::CaseInsensitive)) added << tag;
  for (const QString& tag : shown)
    if (!tags.contains(tag, Qt::CaseInsensitive)) removed << tag;
  // Only spelling or order differs, so nothing is written and the refill brings back the stored
  // form.
  if (added.isEmpty() && removed.isEmpty()) {
    Refresh();
    return;
  }
  ChangeTags(added, removed, CommandIds::Pseudo::EditAttributeValue, TagsAttributeTitle(accessor_));
}

void NoteTagsFragmentPresenter::OnEditorLeft() {
  if (executor_) executor_(CommandIds::Window::GoNextPane, nullptr);
}

// Tags that all the selected notes share are left out. One that only some of them have is still
// offered, so it can be given to the rest.
QStringList NoteTagsFragmentPresenter::GetCompletions() {
  KestrinCore::EntityManager& manager = *accessor_.GetEntityManager();
  const QStringList shown = GetCommonTags();
  QStringList completions;
  for (const QString& path : GetAllTagPaths(manager)) {
    if (shown.contains(path, Qt::CaseInsensitive)) continue;
    // A path that leads to no tag is left out, as there would be nothing to look up when it is
    // chosen.
    if (FindTagIdByLineage(path, manager).IsNull()) continue;
    completions << path;
  }
  return completions;
}

// The new note may have other rights and another background, so editability and colours follow the
// tags.
void NoteTagsFragmentPresenter::OnActiveNoteChanged(ActiveNoteChangedArgs&) {
  Refresh();
  fragment_->SetEditable(IsFocusedNoteEditable());
  UpdateColors();
}

void NoteTagsFragmentPresenter::OnNoteSelectionChanged(ViewEventArgs&) {
  Refresh();
  fragment_->SetEditable(IsFocusedNoteEditable());
  UpdateVisibility();
  UpdateColors();
}

// The refill also sets the editor's scale again, as SetTags does both.
void NoteTagsFragmentPresenter::OnDpiChanged(WindowEventArgs&) { Refresh(); }

void NoteTagsFragmentPresenter::OnDomainEvent(KestrinCore::DomainEventKind kind,
                                              const KestrinCore::DomainEventArgs& args) {
  using Kind = KestrinCore::DomainEventKind;
  NoteList* list = List();
  switch (kind) {
    case Kind::NoteChanged:
      // Changes to notes outside the selection cannot alter the strip, so they are ignored.
      if (list != nullptr && list->IsNoteSelected(args.GetEntityId())) {
        Refresh();
        UpdateColors();
      }
      return;
    // These affect only what may be edited, so the tags are not read again.
    case Kind::NoteLockChanged:
    case Kind::SectionMoved:
      if (list != nullptr) fragment_->SetEditable(IsFocusedNoteEditable());
      return;
    // A changed or removed tag can alter the lineages on show, so the strip is refilled without
    // asking which tag it was.
    case Kind::TagChanged:
    case Kind::TagRemoved:
      Refresh();
      return;
    default:
      throw InvalidArgumentException();
  }
}

// Options decide whether the strip is shown; the tags stay as they are, so no refill is needed.
void NoteTagsFragmentPresenter::OnOptionsChanged(const EventArgs&) {
  UpdateVisibility();
  UpdateColors();
}

// The skin colours are read on each call, so asking for them again is enough.
void NoteTagsFragmentPresenter::OnThemeChanged(const ApplicationThemeChangedEventArgs&) {
  UpdateColors();
}

}  // namespace Kestrin
