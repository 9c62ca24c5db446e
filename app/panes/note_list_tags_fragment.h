// The "Notes tagged:" strip over a view's note list: it shows the view session's tag filter in a
// tag editor without typing, and asks the view's note-list tag commands to change it (a close
// mark, tags dropped from the tags pane, a paste). When the view reports the filter changed, the
// strip shows it again and writes it into the active list perspective's tag criteria, which
// refilters the list. The criteria stay in memory: they go to the view's own tag-filter
// perspective or to the perspective's additional criteria, which the notebook never stores.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <set>

#include "api/domain_events.h"
#include "base/fragment.h"
#include "commands/window.h"
#include "panes/command_executor.h"
#include "sessions/core_session_accessor.h"
#include "sessions/view.h"
#include "startup/application_events.h"

class QWidget;

namespace Kestrin {

class TTagEditor;

class NoteListTagsFragmentViewEventListener {
 public:
  virtual void OnAddTags(const QStringList& tags) = 0;
  virtual void OnRemoveTag(const QString& tag) = 0;
  virtual void OnClearTags() = 0;
  // The strip's tags were replaced by a paste or a clear: the filter takes that set.
  virtual void OnTagsReplaced(const QStringList& tags) = 0;

 protected:
  ~NoteListTagsFragmentViewEventListener() = default;
};

class NoteListTagsFragmentView : public Fragment {
 public:
  virtual void SetListener(NoteListTagsFragmentViewEventListener* listener) = 0;
  virtual void ApplySkinColors() = 0;
  // Tells the listener nothing.
  virtual void SetTags(const std::set<QString>& tags) = 0;
  virtual QStringList GetTags() const = 0;
};

// The strip's control settings: no typing, wrapped up to 26 high, sorted.
void ApplyNoteListTagsEditorSettings(TTagEditor& editor);

std::unique_ptr<NoteListTagsFragmentView> CreateNoteListTagsFragmentView(QWidget* panel,
                                                                         TTagEditor* editor,
                                                                         double scale);

class NoteListTagsFragmentPresenter final : public NoteListTagsFragmentViewEventListener,
                                            public ViewEventListener,
                                            public WindowEventListener,
                                            public KestrinCore::DomainEventListener,
                                            public ApplicationEventListener {
 public:
  // Nothing is owned; the application events may be null.
  NoteListTagsFragmentPresenter(NoteListTagsFragmentView* fragment, CoreSession* session,
                                View* view, ApplicationEventDispatcherImpl* application,
                                CommandExecutor executor);
  ~NoteListTagsFragmentPresenter() override;
  NoteListTagsFragmentPresenter(const NoteListTagsFragmentPresenter&) = delete;
  NoteListTagsFragmentPresenter& operator=(const NoteListTagsFragmentPresenter&) = delete;

  void Refresh();
  void ApplyTagFilter();

  void OnAddTags(const QStringList& tags) override;
  void OnRemoveTag(const QString& tag) override;
  void OnClearTags() override;
  void OnTagsReplaced(const QStringList& tags) override;

  void OnActivePerspectiveChanged(ActivePerspectiveChangeArgs& args) override;
  void OnTagFilterChanged(ViewEventArgs& args) override;
  void OnDpiChanged(WindowEventArgs& args) override;
  void OnDomainEvent(KestrinCore::DomainEventKind kind,
                     const KestrinCore::DomainEventArgs& args) override;
  void OnThemeChanged(const ApplicationThemeChangedEventArgs& args) override;

 private:
  std::set<QString> FilterTags() const;

  CoreSessionAccessor accessor_;
  NoteListTagsFragmentView* fragment_;
  View* view_;
  Window* window_;
  ApplicationEventDispatcherImpl* application_;
  CommandExecutor executor_;
};

}  // namespace Kestrin
