// The note tags strip of a view frame: the tags every selected note carries, shown in a tag
// editor over the note editor. Typed, dropped or pasted tags go to every selected note that may
// be changed, a removed tag leaves every such note, and tags the notebook already has are offered
// as completions. The strip follows the focused note's background colour and editability. The
// presenter reads the tags from the notebook on every refresh and keeps nothing; the view knows
// no notebook.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "api/domain_events.h"
#include "base/fragment.h"
#include "commands/window.h"
#include "panes/command_executor.h"
#include "platform/color.h"
#include "sessions/core_session_accessor.h"
#include "sessions/view.h"
#include "startup/application_events.h"

class QWidget;

namespace Kestrin {

class EditorAutoCompleter;
class TTagEditor;

class NoteTagsFragmentViewEventListener : public FragmentEventListener {
 public:
  virtual void OnTagClicked(const QString& tag) = 0;
  // False when the notebook refused the change, which the listener has told.
  virtual bool OnAddTags(const QStringList& tags) = 0;
  virtual void OnRemoveTag(const QString& tag) = 0;
  // The strip's tags were replaced by paste, cut or clear: the notes take that set.
  virtual void OnTagsReplaced(const QStringList& tags) = 0;
  virtual void OnEditorLeft() = 0;
  virtual QStringList GetCompletions() = 0;

 protected:
  ~NoteTagsFragmentViewEventListener() = default;
};

class NoteTagsFragmentView : public Fragment {
 public:
  virtual void SetListener(NoteTagsFragmentViewEventListener* listener) = 0;
  virtual QStringList GetTags() const = 0;
  // Tells the listener nothing.
  virtual void SetTags(const QStringList& tags) = 0;
  virtual void SetEditable(bool editable) = 0;
  virtual void SetEditorColor(Color color) = 0;
  virtual void SetPanelColor(Color color) = 0;
};

// The strip's control settings: wrapped, sized to at most 80, sorted, a comma or Enter ends a tag.
void ApplyNoteTagsEditorSettings(TTagEditor& editor);

// Over the frame's controls, none owned; alternate shows while the strip hides (may be null).
std::unique_ptr<NoteTagsFragmentView> CreateNoteTagsFragmentView(TTagEditor* editor,
                                                                 const QString& instructions,
                                                                 QWidget* panel, QWidget* alternate,
                                                                 double scale);

// Where the strip says how many selected notes it left unchanged; empty, it says nothing.
using SkippedNotesNotifier = std::function<void(const QString& message)>;
// The program's way: an information dialog.
void ShowSkippedNotesDialog(const QString& message);

class NoteTagsFragmentPresenter final : public NoteTagsFragmentViewEventListener,
                                        public ViewEventListener,
                                        public WindowEventListener,
                                        public KestrinCore::DomainEventListener,
                                        public ApplicationEventListener {
 public:
  // Nothing is owned; the application events may be null.
  NoteTagsFragmentPresenter(NoteTagsFragmentView* fragment, CoreSession* session, View* view,
                            ApplicationEventDispatcherImpl* application, CommandExecutor executor,
                            SkippedNotesNotifier skippedNotes);
  ~NoteTagsFragmentPresenter() override;
  NoteTagsFragmentPresenter(const NoteTagsFragmentPresenter&) = delete;
  NoteTagsFragmentPresenter& operator=(const NoteTagsFragmentPresenter&) = delete;

  void Refresh();
  // The lineages every selected note carries, in the first note's order.
  QStringList GetCommonTags();

  // The view.
  void OnShown() override { Refresh(); }
  void OnTagClicked(const QString& tag) override;
  bool OnAddTags(const QStringList& tags) override;
  void OnRemoveTag(const QString& tag) override;
  void OnTagsReplaced(const QStringList& tags) override;
  void OnEditorLeft() override;
  QStringList GetCompletions() override;

  // The view's, the window's, the notebook's and the application's events.
  void OnActiveNoteChanged(ActiveNoteChangedArgs& args) override;
  void OnNoteSelectionChanged(ViewEventArgs& args) override;
  void OnDpiChanged(WindowEventArgs& args) override;
  void OnDomainEvent(KestrinCore::DomainEventKind kind,
                     const KestrinCore::DomainEventArgs& args) override;
  void OnOptionsChanged(const EventArgs& args) override;
  void OnThemeChanged(const ApplicationThemeChangedEventArgs& args) override;

 private:
  NoteList* List() const;
  bool IsFocusedNoteEditable();
  void UpdateColors();
  void UpdateVisibility();
  // Adds and removes lineages on every selected note that may change, as one undo step. False
  // when the notebook refused it: the notes keep their tags, and the person is told beside the
  // work, so the keys stay in the strip.
  bool ChangeTags(const QStringList& added, const QStringList& removed, const std::string& undoId,
                  const QString& caption);

  CoreSessionAccessor accessor_;
  NoteTagsFragmentView* fragment_;
  View* view_;
  Window* window_;
  ApplicationEventDispatcherImpl* application_;
  CommandExecutor executor_;
  SkippedNotesNotifier skippedNotes_;
};

}  // namespace Kestrin
