// The logic of a main window's attributes pane: it follows the window's active view, decides
// which attributes of the selected notes get a row, fills the rows through the pane view, stores
// an edited value on every selected note in one transaction with one undo step, and refreshes
// the rows when the notebook, the window, the view or the options change. A rebuild asked for
// while a value is being stored waits for a queued refresh, so rows are never freed under the
// edit that posts them. UI thread only; it knows no widget.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "api/domain_events.h"
#include "commands/note_attributes_pane.h"
#include "commands/window.h"
#include "commands/window_popup_vars.h"
#include "commands/window_session.h"
#include "sessions/core_session_accessor.h"
#include "sessions/view.h"
#include "settings/options.h"

namespace Kestrin {

class CoreSessionCollection;

inline constexpr const char* kEditAttributeValueFailed = "Editing an attribute value failed";

// Attributes that never get a row, whatever the view; Template and the "Template" category
// depend on the view (IsPaneHiddenAttribute).
bool IsAlwaysHiddenPaneAttribute(const KestrinCore::Uuid& attributeId);
// The name of the note icon an Icon value's text stands for; empty for no icon ("0").
QString IconCaption(const QString& iconNumber);
bool IsPaneHiddenAttribute(const KestrinCore::Attribute& attribute, bool templatesView);
// A pinned attribute gets a row even when no selected note has a value.
bool IsPanePinnedAttribute(const KestrinCore::Attribute& attribute, bool templatesView);
// The attribute's name, and with one note a line break and the note's title.
QString EditAttributeValueCaption(const QString& attributeName, bool oneNote,
                                  const QString& noteTitle);

// Shows an edit's failure to the user; the application's error box unless a test sets another.
using AttributeEditErrorSink = std::function<void(const QString& message)>;
// Opens a URL or mail button's value; the desktop's launcher with the pane's rules unless the
// owner gives another.
using AttributeLinkOpener = std::function<void(const QString& address, bool mail)>;
// The pane's own link rule: "http://" for a text without a scheme; web and mail addresses open
// at once, any other scheme or a file only after the user confirmed it.
void OpenAttributeLink(const QString& value, bool mail, DesktopLauncher& launcher);

class NoteAttributesPanePresenter final : public NoteAttributesPaneViewEventListener,
                                          public WindowEventListener,
                                          public WindowSessionEventListener,
                                          public KestrinCore::DomainEventListener,
                                          public ViewEventListener,
                                          public OptionsEventListener {
 public:
  // Everything is borrowed; the view outlives the presenter.
  NoteAttributesPanePresenter(NoteAttributesPaneView& view, CoreSessionCollection& sessions,
                              Window& window, WindowPopupVars& popupVars, Options& options,
                              AttributeEditErrorSink showError = {},
                              AttributeLinkOpener openLink = {});
  ~NoteAttributesPanePresenter() override;
  NoteAttributesPanePresenter(const NoteAttributesPanePresenter&) = delete;
  NoteAttributesPanePresenter& operator=(const NoteAttributesPanePresenter&) = delete;

  void RebuildAttributes() { Refresh(true); }
  View* GetActiveView() const { return activeView_; }

  // NoteAttributesPaneViewEventListener.
  void OnFragmentVisible() override { RebuildAttributes(); }
  void OnCloseRequested() override;
  std::unique_ptr<AttributeUiBuilder> CreateAttributeUiBuilder(const KestrinCore::Uuid& attributeId,
                                                               const ImageList* images) override;
  void OnContextPopup(const KestrinCore::Uuid& attributeId) override;
  void OnEditingStarted(const KestrinCore::Uuid&) override {}
  int GetSessionId() override { return sessionId_; }
  void OnValueEdited(const KestrinCore::Uuid& attributeId, const Variant& value) override;
  void OnButtonClick(const KestrinCore::Uuid& attributeId, const QString& value) override;
  // Numbers, currency and percentages by the attribute's display setting.
  void OnGetDisplayText(const KestrinCore::Uuid& attributeId, QString& text) override;
  bool IsAutoCompleteAttribute(const KestrinCore::Uuid& attributeId) override;
  bool IsIconAttribute(const KestrinCore::Uuid& attributeId) override;
  bool IsImmediatePostAttribute(const KestrinCore::Uuid& attributeId) override;
  QStringList GetAutoCompleteItems(const KestrinCore::Uuid& attributeId) override;
  void OnCategoryCollapsed(const QString& categoryName) override;
  void OnCategoryExpanded(const QString& categoryName) override;
  void OnDeferredRefresh() override;

  // WindowEventListener.
  void OnActiveViewChanged(ActiveViewChangedArgs& args) override;
  // WindowSessionEventListener.
  void OnWindowSessionChanged(WindowSession& session) override { ApplyWindowSession(session); }
  // DomainEventListener.
  void OnDomainEvent(KestrinCore::DomainEventKind kind,
                     const KestrinCore::DomainEventArgs& args) override;
  // ViewEventListener.
  void OnActiveNoteChanged(ActiveNoteChangedArgs&) override { RebuildAttributes(); }
  void OnNoteSelectionChanged(ViewEventArgs&) override { RebuildAttributes(); }
  void OnActivePerspectiveChanging(ActivePerspectiveChangeArgs&) override { view_.HideEdit(); }
  void OnViewRemoving(ViewEventArgs& args) override;
  // OptionsEventListener.
  void OnOptionsChanged(const EventArgs& args) override;

 private:
  void Refresh(bool rebuild);
  void BuildRows(bool grouping);
  void UpdateValues();
  void EditValue(const KestrinCore::Uuid& attributeId, const Variant& value);
  void SetView(View* view);
  void SetSession(SessionId sessionId);
  void ApplyWindowSession(WindowSession& session);
  NoteList* ActiveList() const;
  bool IsTemplatesView() const;
  KestrinCore::Attribute* FindAttribute(const KestrinCore::Uuid& attributeId) const;

  CoreSessionAccessor accessor_;
  NoteAttributesPaneView& view_;
  CoreSessionCollection& sessions_;
  Window& window_;
  WindowPopupVars& popupVars_;
  Options& options_;
  AttributeEditErrorSink showError_;
  AttributeLinkOpener openLink_;
  View* activeView_ = nullptr;
  SessionId sessionId_ = 0;
  bool editing_ = false;
  bool refreshPending_ = false;
  bool refreshAfterEdit_ = false;
  // Each pane remembers the grouping it built with: with two windows both rebuild on a toggle.
  std::optional<bool> grouping_;
};

}  // namespace Kestrin
