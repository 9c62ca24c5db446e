// The message panel a view frame shows in place of a note when its list has no single note to
// show: an empty perspective (with a link to the section's default perspective), an empty
// section, a list without selection (the note count) or several selected notes (their count and
// the "Note Actions" button with the frame's note menu). The presenter reads the view's active
// note list afresh on every update and keeps nothing; the view only drives the frame's controls.
#pragma once

#include <QPointer>
#include <QString>
#include <memory>

#include "base/fragment.h"
#include "sessions/view.h"
#include "startup/application_events.h"

class QLabel;
class QMenu;
class QPushButton;
class QWidget;

namespace Kestrin {

class NoteMultiselectionOverlayView;

class NoteMultiselectionOverlayViewEventListener : public FragmentEventListener {
 public:
  virtual void ActionClicked(NoteMultiselectionOverlayView& view) = 0;

 protected:
  ~NoteMultiselectionOverlayViewEventListener() = default;
};

class NoteMultiselectionOverlayView : public Fragment {
 public:
  // Null detaches.
  virtual void SetListener(NoteMultiselectionOverlayViewEventListener* listener) = 0;
  virtual void ApplySkinColors() = 0;
  virtual void SetMessage(const QString& text) = 0;
  virtual void ShowAction(const QString& caption) = 0;
  virtual void HideAction() = 0;
  virtual void ShowMoreButton() = 0;
  virtual void HideMoreButton() = 0;
};

// Pixels between the message and the action link.
inline constexpr int kOverlayActionGap = 4;

// Over the frame's controls, none owned; the button drops down menu (may be null).
std::unique_ptr<NoteMultiselectionOverlayView> CreateNoteMultiselectionOverlayView(
    QWidget* panel, QLabel* messageLabel, QLabel* actionLabel, QPushButton* button, QMenu* menu);

class NoteMultiselectionOverlayPresenter final : public NoteMultiselectionOverlayViewEventListener,
                                                 public ViewEventListener,
                                                 public ApplicationEventListener {
 public:
  // Nothing is owned; the application events may be null.
  NoteMultiselectionOverlayPresenter(NoteMultiselectionOverlayView* overlay, View* view,
                                     ApplicationEventDispatcherImpl* application);
  ~NoteMultiselectionOverlayPresenter() override;
  NoteMultiselectionOverlayPresenter(const NoteMultiselectionOverlayPresenter&) = delete;
  NoteMultiselectionOverlayPresenter& operator=(const NoteMultiselectionOverlayPresenter&) = delete;

  void Update();

  void ActionClicked(NoteMultiselectionOverlayView& view) override;
  void OnActivePerspectiveChanged(ActivePerspectiveChangeArgs& args) override;
  void OnNoteSelectionChanged(ViewEventArgs& args) override;
  // The count without a selection changes with the notebook too: an import, an undo, a delete.
  void OnNoteCountChanged(NoteListNoteCountChangedArgs& args) override;
  void OnThemeChanged(const ApplicationThemeChangedEventArgs& args) override;

 private:
  NoteMultiselectionOverlayView* overlay_;
  View* view_;
  ApplicationEventDispatcherImpl* application_;
};

}  // namespace Kestrin
