// The header bar above a view's note editor: the shown note's title, which the user renames in
// place, the button with its number of backlinks and the picture that tells why the note cannot
// be edited. The presenter knows no widget; the view (note_title_fragment_view_impl.h) knows no
// notebook. The presenter hears the view's note, selection and perspective, domain events 13, 16
// and 37 of the view's notebook (any other kind raises InvalidArgumentException), the window
// session, the options and the theme; it registers in its constructor and unregisters in the
// reverse order in its destructor. The view frame makes the view first and frees it last.
#pragma once

#include <QString>

#include "api/domain_events.h"
#include "base/fragment.h"
#include "commands/window_session.h"
#include "interop/auto_uuid.h"
#include "panes/command_executor.h"
#include "platform/color.h"
#include "sessions/core_session_accessor.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "startup/application_events.h"

namespace Kestrin {

// What the view's protection picture says.
enum class NoteProtectionKind : int {
  kNone = 0,
  // The note is locked, or lies in the trash.
  kLocal = 1,
  // Another user edits it.
  kUser = 2,
};

class NoteTitleFragmentViewEventListener {
 public:
  // The edit box lost the focus with a changed, non-blank text.
  virtual void OnTitleChanged(const QString& text) = 0;
  // Enter: the title is stored on the way out of the box, and the editor takes the focus.
  virtual void OnTitleAccepted() = 0;
  // Esc, or the box left blank.
  virtual void OnTitleCancelled() = 0;
  // A click on the backlinks button.
  virtual void OnShowBacklinks() = 0;
  // A second click on it within the double-click time.
  virtual void OnShowBacklinksPane() = 0;

 protected:
  ~NoteTitleFragmentViewEventListener() = default;
};

class NoteTitleFragmentView : public Fragment {
 public:
  // Null detaches; the listener is borrowed.
  virtual void SetListener(NoteTitleFragmentViewEventListener* listener) = 0;
  virtual QString GetTitle() const = 0;
  virtual void SetTitle(const QString& title) = 0;
  virtual void SetBacklinksVisible(bool visible) = 0;
  virtual void SetBacklinksCaption(const QString& caption) = 0;
  virtual void SetProtectionKind(NoteProtectionKind kind) = 0;
  // The hint of both pictures.
  virtual void SetProtectionHint(const QString& hint) = 0;
  virtual void SetTitleEditable(bool editable) = 0;
  // Nothing when the box already has the colour.
  virtual void SetTitleColor(Color color) = 0;
};

class NoteTitleFragmentPresenter final : public NoteTitleFragmentViewEventListener,
                                         public ViewEventListener,
                                         public WindowSessionEventListener,
                                         public KestrinCore::DomainEventListener,
                                         public OptionsEventListener,
                                         public ApplicationEventListener {
 public:
  // Nothing is owned; the window session, the options and the application's events may be null.
  NoteTitleFragmentPresenter(NoteTitleFragmentView* fragment, CoreSession* session, View* view,
                             WindowSession* windowSession, Options* options,
                             ApplicationEventDispatcherImpl* application, CommandExecutor executor);
  ~NoteTitleFragmentPresenter() override;
  NoteTitleFragmentPresenter(const NoteTitleFragmentPresenter&) = delete;
  NoteTitleFragmentPresenter& operator=(const NoteTitleFragmentPresenter&) = delete;

  // The notes linking to the note by title, without those in Deleted Notes.
  int CountBacklinks(const KestrinCore::Uuid& noteId);
  const KestrinCore::Uuid& GetShownNoteId() const { return noteId_.Get(); }

  void OnTitleChanged(const QString& text) override;
  void OnTitleAccepted() override;
  void OnTitleCancelled() override;
  void OnShowBacklinks() override;
  void OnShowBacklinksPane() override;

  void OnActiveNoteChanged(ActiveNoteChangedArgs& args) override;
  void OnActivePerspectiveChanged(ActivePerspectiveChangeArgs& args) override;
  void OnNoteSelectionChanged(ViewEventArgs& args) override;
  void OnWindowSessionChanged(WindowSession& session) override;
  void OnDomainEvent(KestrinCore::DomainEventKind kind,
                     const KestrinCore::DomainEventArgs& args) override;
  void OnOptionsChanged(const EventArgs& args) override;
  void OnThemeChanged(const ApplicationThemeChangedEventArgs& args) override;

 private:
  KestrinCore::Note* FindShownNote() const;
  bool CanEditFocusedNote() const;
  void ShowNote(const KestrinCore::Uuid& noteId);
  void UpdateBacklinks();
  void UpdateProtection();
  void UpdateTitleColor();
  void UpdateVisibility();

  CoreSessionAccessor accessor_;
  NoteTitleFragmentView* fragment_;
  View* view_;
  WindowSession* windowSession_;
  Options* options_;
  ApplicationEventDispatcherImpl* application_;
  CommandExecutor executor_;
  AutoUuid noteId_;
};

// The backlinks button's caption for a count: empty for none.
QString BacklinksCaption(int count);

}  // namespace Kestrin
