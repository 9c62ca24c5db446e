/*
 * Decides what the panel says about the active note list and lays out its label, link and button.
 * The presenter listens to the view and the application; a change of perspective, selection or
 * count runs Update, which sets the texts and controls and then shows or hides the panel. A click
 * goes the other way: the overlay's event filter catches it on the link and calls the listener,
 * and the presenter executes a command on the view. The widgets belong to others, so the overlay
 * holds them through pointers that turn null when a widget is destroyed.
 */
#include "panes/note_multiselection_overlay.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QWidget>

#include "base/command_ids.h"
#include "base/fixed_captions.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "interop/uuid_command_args.h"
#include "platform/res_string.h"
#include "sessions/note_list.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {
namespace {

// QObject is a base so that the object can be installed as an event filter on the panel and the
// link.
class OverlayViewImpl final : public QObject, public NoteMultiselectionOverlayView {
 public:
  // Any of the controls may be null. Link and button start hidden and appear when ShowAction and
  // ShowMoreButton ask for them.
  OverlayViewImpl(QWidget* panel, QLabel* message, QLabel* action, QPushButton* button, QMenu* menu)
      : panel_(panel), message_(message), action_(action), button_(button) {
    if (panel_ != nullptr) panel_->installEventFilter(this);
    if (action_ != nullptr) {
      action_->setCursor(Qt::PointingHandCursor);
      action_->installEventFilter(this);
      action_->hide();
    }
    if (button_ != nullptr) {
      // setMenu does not take ownership, so the menu has to be kept alive elsewhere.
      if (menu != nullptr) button_->setMenu(menu);
      button_->hide();
    }
  }
  // The widgets may be gone before this object; their pointers are null then and are skipped.
  ~OverlayViewImpl() override {
    if (panel_ != nullptr) panel_->removeEventFilter(this);
    if (action_ != nullptr) action_->removeEventFilter(this);
  }

  // isHidden looks at the panel's own state, so a shown panel inside a hidden parent still counts
  // as visible.
  bool IsVisible() const override { return panel_ != nullptr && !panel_->isHidden(); }
  // The listener hears of the panel after it was raised and laid out. It is told on each call with
  // true, even if the panel was already showing, and not on hiding.
  void SetVisible(bool visible) override {
    if (panel_ == nullptr) return;
    panel_->setVisible(visible);
    if (!visible) return;
    panel_->raise();
    Layout();
    if (listener_ != nullptr) listener_->OnShown();
  }
  void SetListener(NoteMultiselectionOverlayViewEventListener* listener) override {
    listener_ = listener;
  }
  void ApplySkinColors() override {
    SetTextColor(message_, GetSkinNamedColor());
    SetTextColor(action_, GetSkinQuestionColor());
  }
  void SetMessage(const QString& text) override {
    if (message_ != nullptr) message_->setText(text);
    // The label's size depends on its text, so a new text needs a new layout to stay centred.
    Layout();
  }
  void ShowAction(const QString& caption) override {
    if (action_ == nullptr) return;
    action_->setText(caption);
    action_->show();
    Layout();
  }
  void HideAction() override {
    if (action_ != nullptr) action_->hide();
  }
  void ShowMoreButton() override {
    if (button_ != nullptr) button_->show();
    Layout();
  }
  void HideMoreButton() override {
    if (button_ != nullptr) button_->hide();
  }

 protected:
  // Returns false throughout, so the widgets still handle their events themselves. Layout moves
  // and sizes the panel's controls but not the panel, so it doesn't set off another resize of it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == panel_ && event->type() == QEvent::Resize) Layout();
    if (watched == action_ && event->type() == QEvent::MouseButtonRelease && listener_ != nullptr)
      listener_->ActionClicked(*this);
    return false;
  }

 private:
  static void SetTextColor(QLabel* label, Color color) {
    if (label == nullptr) return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color.ToQColor());
    label->setPalette(palette);
  }

  // The message in the middle, the link centred 4 pixels under it, the button centred on the
  // message with its middle on the link's bottom.
  void Layout() {
    if (panel_ == nullptr || message_ == nullptr) return;
    message_->adjustSize();
    const QRect client = panel_->rect();
    message_->move(client.center().x() - message_->width() / 2,
                   client.center().y() - message_->height() / 2);
    const int centre = message_->geometry().center().x();
    // Stands in for the link's bottom when there is no link label.
    int linkBottom = message_->geometry().bottom() + kOverlayActionGap;
    if (action_ != nullptr) {
      // A hidden link is measured as well, so the button keeps its height on the panel whether the
      // link shows or not.
      action_->adjustSize();
      action_->move(centre - action_->width() / 2,
                    message_->geometry().bottom() + 1 + kOverlayActionGap);
      // QRect's bottom is the last row inside, hence the 1 added above. A message at 90 with
      // height 20 ends at 109, so the link starts at 114 and four rows stay free. A link 16 high
      // ends at 129, and a button 30 high then starts at 114.
      linkBottom = action_->geometry().bottom();
    }
    if (button_ != nullptr) {
      button_->adjustSize();
      button_->move(centre - button_->width() / 2, linkBottom - button_->height() / 2);
    }
  }

  QPointer<QWidget> panel_;
  QPointer<QLabel> message_;
  QPointer<QLabel> action_;
  QPointer<QPushButton> button_;
  // Not owned; null until a listener is set and again after the presenter has detached.
  NoteMultiselectionOverlayViewEventListener* listener_ = nullptr;
};

}  // namespace

std::unique_ptr<NoteMultiselectionOverlayView> CreateNoteMultiselectionOverlayView(
    QWidget* panel, QLabel* messageLabel, QLabel* actionLabel, QPushButton* button, QMenu* menu) {
  return std::make_unique<OverlayViewImpl>(panel, messageLabel, actionLabel, button, menu);
}

// Overlay and view must not be null and must outlive the presenter, whose destructor still calls
// both. The constructor applies the colours but doesn't run Update, so the panel keeps its state
// until an event or a caller does.
NoteMultiselectionOverlayPresenter::NoteMultiselectionOverlayPresenter(
    NoteMultiselectionOverlayView* overlay, View* view, ApplicationEventDispatcherImpl* application)
    : overlay_(overlay), view_(view), application_(application) {
  overlay_->SetListener(this);
  view_->AddListener(this);
  if (application_ != nullptr) application_->AddListener(this);
  overlay_->ApplySkinColors();
}

NoteMultiselectionOverlayPresenter::~NoteMultiselectionOverlayPresenter() {
  if (application_ != nullptr) application_->RemoveListener(this);
  view_->RemoveListener(this);
  overlay_->SetListener(nullptr);
}

void NoteMultiselectionOverlayPresenter::Update() {
  NoteList* list = view_->GetActiveNoteList();
  // Without an active list the panel stays as it was.
  if (list == nullptr) return;
  const bool noSelection = !list->HasSelectedNotes();
  // With exactly one note selected both flags are false, so the panel is hidden at the end and a
  // non-empty list leaves its texts untouched.
  const bool several = !noSelection && !list->IsSingleNoteSelected();
  if (list->IsEmpty()) {
    overlay_->HideMoreButton();
    if (list->IsFlatList()) {
      overlay_->SetMessage(LoadResString(Reconst::EmptyPerspectiveMessage));
      overlay_->ShowAction(LoadResString(Reconst::ViewAllNotesCaption));
    } else {
      overlay_->SetMessage(LoadResString(Reconst::EmptySectionMessage));
      overlay_->HideAction();
    }
  } else if (noSelection) {
    overlay_->HideMoreButton();
    overlay_->SetMessage(FormatCountResString(Reconst::NotesSingleCountCaption,
                                              Reconst::NotesMultipleCountCaption,
                                              list->GetNoteCount()));
    overlay_->HideAction();
  } else if (several) {
    overlay_->ShowMoreButton();
    overlay_->SetMessage(FormatText(LoadResString(Reconst::SelectedNotesCountCaption),
                                    {static_cast<long long>(list->GetSelectionCount())}));
    overlay_->HideAction();
  }
  // Last on purpose: the panel appears with its new text and controls already in place.
  overlay_->SetVisible(noSelection || several);
}

void NoteMultiselectionOverlayPresenter::ActionClicked(NoteMultiselectionOverlayView&) {
  // The perspective is looked up at the click, so the link follows a default that changed after it
  // was shown.
  UuidCommandArgs args(view_->GetDefaultPerspectiveId().Get());
  view_->Execute(CommandIds::View::ApplyPerspective, &args);
}

void NoteMultiselectionOverlayPresenter::OnActivePerspectiveChanged(ActivePerspectiveChangeArgs&) {
  Update();
}

void NoteMultiselectionOverlayPresenter::OnNoteSelectionChanged(ViewEventArgs&) { Update(); }

void NoteMultiselectionOverlayPresenter::OnNoteCountChanged(NoteListNoteCountChangedArgs&) {
  Update();
}

void NoteMultiselectionOverlayPresenter::OnThemeChanged(const ApplicationThemeChangedEventArgs&) {
  // Colours don't depend on the list, so no Update is needed here.
  overlay_->ApplySkinColors();
}

}  // namespace Kestrin
