// The presenter of one note tree of a view frame (the outline or the flat list). It makes one
// column per attribute and shows, orders and sizes them after the active perspective and the
// user's stored layout, writes the user's layout changes back, answers the pane while it paints
// (cell texts, sort markers, the order of two notes), and follows the notebook, the view, the
// window, the workspace, the stored layout and the options: by patching single rows where it
// can, else by a rebuild that waits while the view is not the one the user looks at.
#pragma once

#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "api/domain_events.h"
#include "api/perspective.h"
#include "commands/shared_main_core.h"
#include "commands/window.h"
#include "interop/auto_uuid.h"
#include "panes/note_list_pane_view.h"
#include "panes/note_moves.h"
#include "sessions/core_session_accessor.h"
#include "sessions/section_session.h"
#include "sessions/view.h"
#include "settings/options.h"

class QWidget;

namespace Kestrin {

class NoteList;
class NotebookSession;
class ViewSession;

// The direction a header click sorts by next: -1 none (the perspective's order), 0 ascending,
// 1 descending. A column the perspective already orders by skips its default direction.
int NextUserSortDirection(int current, bool orderedByPerspective, int defaultDirection);
// A currency cell with d decimals: "0" is empty; d = 0 rounds half away from zero, 1 to 6 round
// half to even and show the grouped number; a text that is no number stays.
QString FormatCurrencyCellText(const QString& text, int decimals);
// A number cell by its display setting: 1 rounds half away from zero, 2 to 7 give one decimal
// fewer than the setting, half to even; 8 a file size; 0, others and texts that are no number stay.
QString FormatNumberCellText(const QString& text, int setting);
// A value's text as the lists and panes show it: % Completed with its sign, currency and number
// values by the attribute's display setting; other attributes' texts stay.
void FormatNumericValueText(const KestrinCore::Attribute& attribute, QString& text);

class NoteListPanePresenter : public NoteListPaneViewEventListener,
                              public KestrinCore::DomainEventListener,
                              public ViewEventListener,
                              public WindowEventListener,
                              public WorkspaceEventListener,
                              public SectionSessionEventListener,
                              public OptionsEventListener,
                              public NotesMovedBetweenViewsListener {
 public:
  // The domain event kinds heard, in the order they are subscribed.
  static const KestrinCore::DomainEventKind kHeardKinds[15];

  NoteListPanePresenter(NoteListPaneView* pane, View* view, NoteList* noteList,
                        CoreSession* coreSession, NotebookSession* notebookSession,
                        EventDispatcher<WorkspaceEventListener>* workspaceEvents,
                        QWidget* mainWindow);
  ~NoteListPanePresenter() override;
  NoteListPanePresenter(const NoteListPanePresenter&) = delete;
  NoteListPanePresenter& operator=(const NoteListPanePresenter&) = delete;

  // Called by the main window on message 2054.
  void SaveColumnLayout();
  void RunPendingRebuild();
  bool IsRebuildPending() const { return rebuildPending_; }
  void RebuildColumns();
  void ApplyColumnLayout();

  // The pane's reports.
  std::unique_ptr<AttributeUiBuilder> CreateColumnBuilder(const KestrinCore::Uuid& attributeId,
                                                          const ImageList* images) override;
  void ColumnHeaderClicked(const KestrinCore::Uuid& attributeId) override;
  void ColumnHidden(const KestrinCore::Uuid& attributeId) override;
  void ColumnMoved(const KestrinCore::Uuid& attributeId,
                   const KestrinCore::Uuid& afterAttributeId) override;
  void ColumnResized() override;
  int GetSortMarker(const KestrinCore::Uuid& attributeId) override;
  int CompareNotes(const KestrinCore::Uuid& a, const KestrinCore::Uuid& b) override;
  void GetDisplayText(const KestrinCore::Uuid& noteId, const KestrinCore::Uuid& attributeId,
                      bool isFocusedRow, QString& text) override;
  void EditorButtonClicked(const KestrinCore::Uuid& attributeId, const QVariant& value) override;

  // Any kind not subscribed raises InvalidArgumentException.
  void OnDomainEvent(KestrinCore::DomainEventKind kind,
                     const KestrinCore::DomainEventArgs& args) override;
  void OnActivePerspectiveChanging(ActivePerspectiveChangeArgs& args) override;
  void OnActivePerspectiveChanged(ActivePerspectiveChangeArgs& args) override;
  void OnViewRefreshed(ViewEventArgs& args) override;
  void OnActiveViewChanged(ActiveViewChangedArgs& args) override;
  void OnChildNotesSorted(const ChildNotesSortedEventArgs& args) override;
  void OnColumnMoved(MovedColumnSessionEventArgs* args) override;
  void OnColumnWidthChanged(ColumnSessionEventArgs* args) override;
  void OnColumnVisibilityChanged(ColumnSessionEventArgs* args) override;
  void OnColumnsChanged(PerspectiveSessionEventArgs* args) override;
  void OnOptionsChanged(const EventArgs& args) override;
  void OnNotesMovedBetweenViews(NotesMovedBetweenViewsEventArgs& args) override;

 private:
  KestrinCore::EntityManager* Manager() const { return session_.GetEntityManager(); }
  SectionSession& GetSectionSession();
  PerspectiveSession* GetPerspectiveSession();
  bool IsActiveView() const;
  bool IsActiveList() const;
  bool IsWindowActive() const;
  // The view is of that notebook session and section.
  bool ShowsSectionOf(const View* other, const KestrinCore::Uuid& sectionId) const;
  bool InViewSection(const KestrinCore::Uuid& noteId);
  bool MayPlaceInPlace(const KestrinCore::Uuid& noteId);
  void AddAttributeColumn(const KestrinCore::Uuid& attributeId);
  void ApplyColumnLayout(KestrinCore::Perspective* perspective, const ColumnSessions& columns);
  void ApplySectionDisplayOptions();
  void ApplyOptions();
  void ApplyDragMode();
  void RequestRebuild();
  void RebuildNow();
  void PlaceNoteNode(const KestrinCore::Uuid& noteId);
  void NoteCreated(const KestrinCore::Uuid& noteId);
  void PostSaveColumnLayout();
  void ClearCutIfFrom(const KestrinCore::Uuid& sectionId);
  void ClearCut();
  // A note event inside a batch of changes: only what is due is marked, and done once when the
  // batch closes. False for the events still handled one by one.
  bool TakeBatchedNoteEvent(KestrinCore::DomainEventKind kind, const KestrinCore::Uuid& noteId);
  void OnBatchClosed();
  void Attach();
  void Detach();

  CoreSessionAccessor session_;
  NoteListPaneView* pane_;
  View* view_;
  NoteList* noteList_;
  ViewSession* viewSession_;
  NotebookSession* notebookSession_;
  EventDispatcher<WorkspaceEventListener>* workspaceEvents_;
  QPointer<QWidget> mainWindow_;
  bool rebuildPending_ = false;
  // Due when the open batch of changes closes.
  bool batchRebuild_ = false;
  bool batchClearCut_ = false;
  std::vector<AutoUuid> batchCutSections_;
  // The section session heard, so that the same one is let go.
  SectionSession* sectionSession_ = nullptr;
  Window* window_ = nullptr;
};

}  // namespace Kestrin
