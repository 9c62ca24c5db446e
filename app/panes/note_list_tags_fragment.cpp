/*
 * Connects a tag editor to the tag filter held by the view session. A user's change runs from the
 * editor's events through the view class to the presenter, which issues commands and does not
 * touch the filter itself. The changed filter comes back through OnTagFilterChanged, which refills
 * the strip and then applies the tags to the active perspective. The presenter keeps no copy of
 * the tags but reads them from the session each time. It registers with its event sources on
 * construction and leaves them on destruction, so they must outlive it.
 */
#include "panes/note_list_tags_fragment.h"

#include <QMimeData>
#include <QWidget>

#include "api/perspective.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/exceptions.h"
#include "panes/tag_editor.h"
#include "sessions/perspective_rules.h"
#include "sessions/view_session.h"
#include "views/drag_objects.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {
namespace {

// Two boxes of 19 one above the other would need 38, more than the 26 the strip may grow to.
constexpr int kStripMaxHeight = 26;
constexpr int kStripTagHeight = 19;
constexpr int kStripSpacing = 3;
const QColor kStripTagBg(0xF1, 0xF1, 0xF1);
const QColor kStripTagBorder(0xCB, 0xCB, 0xCB);

// Both widgets are held by QPointer, which turns null when Qt deletes them, hence the checks in
// the methods. The constructor uses the editor at once, so that one must not be null; the panel
// may be.
class NoteListTagsFragmentViewImpl final : public NoteListTagsFragmentView {
 public:
  NoteListTagsFragmentViewImpl(QWidget* panel, TTagEditor* editor, double scale)
      : panel_(panel), editor_(editor), scale_(scale) {
    TagEditorEvents& events = editor_->Events();
    events.dragOver = [](const QMimeData* data, QObject*) { return IsTagDragObject(data); };
    events.dragDrop = [this](const QMimeData* data, QObject*) {
      if (listener_ == nullptr) return;
      // Data that yields no tag list is dropped without a report.
      if (const std::optional<QStringList> tags = ReadTagDrag(data)) listener_->OnAddTags(*tags);
    };
    events.tagRemoved = [this](const QString& tag) {
      if (listener_ != nullptr) listener_->OnRemoveTag(tag);
    };
    events.change = [this] {
      // Filling the strip from the session is not a user's edit, and a tag being removed is
      // reported by tagRemoved. Without these checks the first would come back as a replacement
      // and the second would be reported twice.
      if (filling_ || editor_->IsRemovingTag() || listener_ == nullptr) return;
      listener_->OnTagsReplaced(editor_->GetTags());
    };
    if (panel_ != nullptr) panel_->hide();
  }
  ~NoteListTagsFragmentViewImpl() override {
    // The handlers capture this object, and the editor may live longer, so they are replaced by
    // empty ones.
    if (editor_ != nullptr) editor_->Events() = TagEditorEvents();
  }

  bool IsVisible() const override { return editor_ != nullptr && editor_->isVisible(); }
  void SetVisible(bool visible) override {
    // isHidden is the panel's own flag, while isVisible also depends on its parents, so this works
    // before the window is shown. A hidden panel asked to show differs and is switched; a shown
    // one asked to show is left alone.
    if (panel_ != nullptr && panel_->isHidden() == visible) panel_->setVisible(visible);
  }
  void SetListener(NoteListTagsFragmentViewEventListener* listener) override {
    listener_ = listener;
  }
  void ApplySkinColors() override {
    if (editor_ == nullptr) return;
    const QColor color = GetSkinLayoutControlColor().ToQColor();
    editor_->SetBgColor(color);
    editor_->SetEditorColor(color);
  }
  void SetTags(const std::set<QString>& tags) override {
    if (editor_ == nullptr) return;
    // Stays set until the scale is applied too, so no change event from the refill reaches the
    // listener.
    filling_ = true;
    editor_->BeginUpdate();
    editor_->SetTags(QStringList(tags.begin(), tags.end()));
    editor_->EndUpdate();
    // The editor takes a percentage: a scale of 1.25 becomes 125.
    editor_->SetScalePercent(static_cast<int>(100 * scale_));
    filling_ = false;
  }
  QStringList GetTags() const override {
    return editor_ != nullptr ? editor_->GetTags() : QStringList();
  }

 private:
  QPointer<QWidget> panel_;
  QPointer<TTagEditor> editor_;
  double scale_;
  NoteListTagsFragmentViewEventListener* listener_ = nullptr;
  bool filling_ = false;
};

}  // namespace

void ApplyNoteListTagsEditorSettings(TTagEditor& editor) {
  editor.SetHideEdit(true);
  editor.SetMultiLine(true);
  editor.SetAutoHeight(true);
  editor.SetMaxHeight(kStripMaxHeight);
  editor.SetTagHeight(kStripTagHeight);
  editor.SetSpacing(kStripSpacing);
  editor.SetSorted(true);
  editor.SetReorderTags(false);
  editor.SetSpaceAccepts(false);
  editor.SetSemicolonAccepts(false);
  // Background and border share one colour, so no frame stands out. ApplySkinColors sets the
  // background again, so these settings belong before it.
  const QColor face = editor.palette().color(QPalette::Button);
  editor.SetBgColor(face);
  editor.SetBorderColor(face);
  editor.SetTagBgColor(kStripTagBg);
  editor.SetTagBorderColor(kStripTagBorder);
  editor.SetTextColor(editor.palette().color(QPalette::WindowText));
}

std::unique_ptr<NoteListTagsFragmentView> CreateNoteListTagsFragmentView(QWidget* panel,
                                                                         TTagEditor* editor,
                                                                         double scale) {
  return std::make_unique<NoteListTagsFragmentViewImpl>(panel, editor, scale);
}

NoteListTagsFragmentPresenter::NoteListTagsFragmentPresenter(
    NoteListTagsFragmentView* fragment, CoreSession* session, View* view,
    ApplicationEventDispatcherImpl* application, CommandExecutor executor)
    : accessor_(session),
      fragment_(fragment),
      view_(view),
      window_(view->GetWindow()),
      application_(application),
      executor_(std::move(executor)) {
  fragment_->ApplySkinColors();
  fragment_->SetListener(this);
  accessor_.GetDomainEvents()->AddListener(KestrinCore::DomainEventKind::PerspectiveChanged, this);
  view_->AddListener(this);
  if (window_ != nullptr) window_->AddListener(this);
  if (application_ != nullptr) application_->AddListener(this);
}

NoteListTagsFragmentPresenter::~NoteListTagsFragmentPresenter() {
  if (application_ != nullptr) application_->RemoveListener(this);
  if (window_ != nullptr) window_->RemoveListener(this);
  view_->RemoveListener(this);
  accessor_.GetDomainEvents()->RemoveListener(KestrinCore::DomainEventKind::PerspectiveChanged,
                                              this);
  // The fragment is not owned and may live on; with a null listener it drops the editor's events.
  fragment_->SetListener(nullptr);
}

// Gives an empty set both without a session and without tags, so callers treat the two alike.
std::set<QString> NoteListTagsFragmentPresenter::FilterTags() const {
  ViewSession* session = view_->GetViewSession();
  return session != nullptr ? session->GetNoteListTags() : std::set<QString>();
}

// With no active perspective the strip stays as it is. Otherwise it shows only over a list
// perspective and only while there are tags.
void NoteListTagsFragmentPresenter::Refresh() {
  KestrinCore::Perspective* active = view_->GetActivePerspective();
  if (active == nullptr) return;
  const std::set<QString> tags = FilterTags();
  // An empty set leaves the old boxes, hidden with the panel.
  if (!tags.empty()) fragment_->SetTags(tags);
  fragment_->SetVisible(active->GetType() == KestrinCore::PerspectiveType::List && !tags.empty());
}

// Ends the view's own tag-filter perspective when its last tag is gone; otherwise writes the tags
// into the active perspective. An empty set is written as well, which is how a stored perspective
// loses its filter.
void NoteListTagsFragmentPresenter::ApplyTagFilter() {
  const std::set<QString> tags = FilterTags();
  if (view_->IsTagFilterPerspectiveActive() && tags.empty()) {
    // Back to the perspective the section showed before the filter.
    KestrinCore::Perspective* back = nullptr;
    const AutoUuid lastId = view_->GetActivePerspectiveId();
    if (!lastId.Get().IsNull()) back = accessor_.GetPerspectiveRepository()->FindById(lastId.Get());
    // The remembered perspective may no longer be found, so the view's default takes its place.
    if (back == nullptr) back = view_->GetDefaultPerspective();
    if (back != nullptr) view_->SetActivePerspective(back);
    return;
  }
  KestrinCore::Perspective* active = view_->GetActivePerspective();
  if (active == nullptr || !CanFilterByTags(*active)) return;
  // The view's own perspective takes the tags as its criteria; a stored one only as additional
  // criteria, which the notebook never writes.
  if (view_->IsTagFilterPerspectiveActive()) {
    SetTagCriteria(active->GetCriteria(), tags);
  } else {
    SetTagCriteria(active->GetAdditionalCriteria(), tags);
  }
  // Sets the same perspective again so that the view applies the new criteria. Its id does not
  // change, which is why OnActivePerspectiveChanged compares ids before it clears the tags.
  view_->SetActivePerspective(active);
}

void NoteListTagsFragmentPresenter::OnAddTags(const QStringList& tags) {
  // The arguments live on the stack, so the executor must be done with them when it returns.
  StringsCommandArgs args(tags);
  if (executor_) executor_(CommandIds::View::AddNoteListTags, &args);
}

void NoteListTagsFragmentPresenter::OnRemoveTag(const QString& tag) {
  StringCommandArgs args(tag);
  if (executor_) executor_(CommandIds::View::RemoveNoteListTag, &args);
}

void NoteListTagsFragmentPresenter::OnClearTags() {
  if (executor_) executor_(CommandIds::View::ClearNoteListTags, nullptr);
}

void NoteListTagsFragmentPresenter::OnTagsReplaced(const QStringList& tags) {
  // A copy, which matters because the commands below may change the session's filter during the
  // loop. With a and b in the filter and b and c pasted, a is removed, c is added and b is left
  // alone.
  const std::set<QString> shown = FilterTags();
  QStringList added;
  for (const QString& tag : tags)
    if (shown.count(tag) == 0) added << tag;
  for (const QString& tag : shown)
    if (!tags.contains(tag)) OnRemoveTag(tag);
  if (!added.isEmpty()) OnAddTags(added);
  Refresh();
}

void NoteListTagsFragmentPresenter::OnActivePerspectiveChanged(ActivePerspectiveChangeArgs& args) {
  // The view's own tag-filter perspective shows the filter: switching to it keeps the tags.
  if (!UuidEquals(args.GetPreviousPerspectiveId(), args.GetNewPerspectiveId()) &&
      !view_->IsTagFilterPerspectiveActive() && executor_)
    executor_(CommandIds::View::ClearNoteListTags, nullptr);
  // Needed even when the tags are kept, since the new perspective may be of another type.
  Refresh();
}

void NoteListTagsFragmentPresenter::OnTagFilterChanged(ViewEventArgs&) {
  Refresh();
  // May switch the perspective, in which case OnActivePerspectiveChanged refreshes the strip for
  // the new one.
  ApplyTagFilter();
}

void NoteListTagsFragmentPresenter::OnDpiChanged(WindowEventArgs&) { Refresh(); }

void NoteListTagsFragmentPresenter::OnDomainEvent(KestrinCore::DomainEventKind kind,
                                                  const KestrinCore::DomainEventArgs& args) {
  // The presenter registers for this one kind, so another means it was wired up wrongly.
  if (kind != KestrinCore::DomainEventKind::PerspectiveChanged) throw InvalidArgumentException();
  KestrinCore::Perspective* active = view_->GetActivePerspective();
  // Changes to other perspectives do not concern the strip; a change to the active one may affect
  // whether it shows.
  if (active != nullptr && UuidEquals(args.GetEntityId(), active->GetId())) Refresh();
}

void NoteListTagsFragmentPresenter::OnThemeChanged(const ApplicationThemeChangedEventArgs&) {
  fragment_->ApplySkinColors();
}

}  // namespace Kestrin
