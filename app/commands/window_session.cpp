/*
 * Keeps one window's layout state (pane visibility and sizes, expanded notebooks, collapsed
 * attribute categories and editor mode) and converts it to and from a JSON record. Pane and
 * editor-mode setters store the value and then notify listeners, but only on a real change;
 * changes to the notebook and category sets raise no event. Copying and loading both go through
 * these setters, so they follow the same rule. Loading treats the session's current values as
 * defaults, so a partial record changes only what it names.
 */
#include "commands/window_session.h"

#include <optional>
#include <vector>

#include "base/exceptions.h"
#include "base/json_utils.h"
#include "interop/core_conversions.h"

namespace Kestrin {
namespace {

struct PaneKeys {
  WindowPane pane;
  const char16_t* visible;
  const char16_t* size;
};

// Writing and reading both walk this table, so a pane without a row here is neither stored nor
// restored. The key names are the stored format: after a rename, values saved under the old key
// are ignored and the pane keeps its current state.
constexpr PaneKeys kPaneKeys[] = {
    {WindowPane::Attributes, u"attributesPaneVisible", u"attributesPaneSize"},
    {WindowPane::Backlinks, u"backlinksPaneVisible", u"backlinksPaneSize"},
    {WindowPane::MessageLog, u"messageLogPaneVisible", u"messageLogPaneSize"},
    {WindowPane::NotebookList, u"notebookListVisible", u"notebookListSize"},
    {WindowPane::NoteStructure, u"noteStructurePaneVisible", u"noteStructurePaneSize"},
    {WindowPane::Revisions, u"revisionsPaneVisible", u"revisionsPaneSize"},
    {WindowPane::Search, u"searchPaneVisible", u"searchPaneSize"},
    {WindowPane::Tags, u"tagsPaneVisible", u"tagsPaneSize"},
};
constexpr char16_t kExpandedNotebooksKey[] = u"expandedNotebooks";
constexpr char16_t kCollapsedCategoriesKey[] = u"collapsedAttributeCategories";
constexpr char16_t kEditorModeKey[] = u"editorModeEnabled";

bool IsVisibleByDefault(WindowPane pane) {
  return pane == WindowPane::Attributes || pane == WindowPane::NotebookList;
}

QString Key(const char16_t* name) { return QString::fromUtf16(name); }

// The strings of the array under name; none when the record has no array there.
std::optional<std::vector<QString>> ReadStrings(const JsonValue& record, const char16_t* name) {
  const JsonValue* value = record.Find(Key(name));
  // No array and an empty array are different answers: the first leaves the session's set alone,
  // the second clears it. Elements that are not strings are skipped, so ["a", 5, "b"] gives a and
  // b.
  if (value == nullptr || !value->IsArray()) return std::nullopt;
  std::vector<QString> texts;
  for (const JsonValue& element : value->Elements())
    if (element.GetKind() == JsonValue::Kind::String) texts.push_back(element.GetText());
  return texts;
}

}  // namespace

WindowSession::WindowSession() {
  // Fills the map directly instead of through SetPaneVisible, so construction raises no event.
  for (WindowPane pane : kWindowPanes) visibility_.emplace(pane, IsVisibleByDefault(pane));
}

void WindowSession::AddListener(WindowSessionEventListener* listener) {
  dispatcher_.AddListener(listener);
}
void WindowSession::RemoveListener(WindowSessionEventListener* listener) {
  dispatcher_.RemoveListener(listener);
}

// Raises one event per pane or editor-mode value that differs: a pane with both a new visibility
// and a new size gives two. A listener called midway sees a partly copied session. Listeners are
// not copied.
void WindowSession::CopyFrom(const WindowSession& source) {
  for (WindowPane pane : kWindowPanes) {
    SetPaneVisible(pane, source.IsPaneVisible(pane));
    SetPaneSize(pane, source.GetPaneSize(pane));
  }
  SetExpandedNotebooks(source.expandedNotebooks_);
  SetCollapsedAttributeCategories(source.collapsedCategories_);
  SetEditorModeEnabled(source.editorMode_);
}

bool WindowSession::IsPaneVisible(WindowPane pane) const {
  const auto found = visibility_.find(pane);
  // A pane without an entry falls back to the same default the constructor uses.
  return found == visibility_.end() ? IsVisibleByDefault(pane) : found->second;
}

void WindowSession::SetPaneVisible(WindowPane pane, bool visible) {
  // Setting the current value again is silent, so a listener that writes back the value it was
  // just told about does not start a loop.
  if (IsPaneVisible(pane) == visible) return;
  visibility_.insert_or_assign(pane, visible);
  Notify();
}

void WindowSession::TogglePaneVisible(WindowPane pane) {
  SetPaneVisible(pane, !IsPaneVisible(pane));
}

DIP WindowSession::GetPaneSize(WindowPane pane) const {
  const auto found = sizes_.find(pane);
  // A pane whose size was never set reports 0, so setting 0 on it stores nothing and raises no
  // event.
  return found == sizes_.end() ? DIP(0) : found->second;
}

void WindowSession::SetPaneSize(WindowPane pane, DIP size) {
  if (GetPaneSize(pane) == size) return;
  sizes_.insert_or_assign(pane, size);
  Notify();
}

bool WindowSession::IsNotebookExpanded(const KestrinCore::Uuid& notebookId) const {
  return expandedNotebooks_.count(AutoUuid(notebookId)) != 0;
}

void WindowSession::AddExpandedNotebook(const KestrinCore::Uuid& notebookId) {
  // Adding an id that is already present changes nothing, and no listener is told in either case.
  expandedNotebooks_.insert(AutoUuid(notebookId));
}

void WindowSession::RemoveExpandedNotebook(const KestrinCore::Uuid& notebookId) {
  expandedNotebooks_.erase(AutoUuid(notebookId));
}

void WindowSession::SetExpandedNotebooks(const AutoUuidSet& notebookIds) {
  // Passing the session's own set, as a self-copy does, skips the assignment.
  if (&notebookIds != &expandedNotebooks_) expandedNotebooks_ = notebookIds;
}

void WindowSession::AddCollapsedAttributeCategory(const QString& category) {
  collapsedCategories_.insert(category);
}

int WindowSession::RemoveCollapsedAttributeCategory(const QString& category) {
  // The set holds a category at most once, so the result is 1 when it was there and 0 when it was
  // not.
  return static_cast<int>(collapsedCategories_.erase(category));
}

void WindowSession::SetCollapsedAttributeCategories(const std::set<QString>& categories) {
  if (&categories != &collapsedCategories_) collapsedCategories_ = categories;
}

void WindowSession::SetEditorModeEnabled(bool enabled) {
  if (editorMode_ == enabled) return;
  // Stored before notifying, so listeners read the new mode from the session they receive.
  editorMode_ = enabled;
  Notify();
}

void WindowSession::Notify() {
  // The event carries the session but not which value changed; a listener has to read what it
  // needs and compare for itself.
  dispatcher_.Raise(&WindowSessionEventListener::OnWindowSessionChanged, *this);
}

std::unique_ptr<WindowSession> NewWindowSession(const WindowSession& source) {
  // The new session has no listeners yet, so the events raised by the copy reach nobody. Later
  // changes to either session do not affect the other.
  auto session = std::make_unique<WindowSession>();
  session->CopyFrom(source);
  return session;
}

JsonValue WindowSessionToJson(const WindowSession& session) {
  JsonValue record = JsonValue::Object();
  // Each pane's visibility, then its size.
  for (const PaneKeys& keys : kPaneKeys) {
    // Values are written even when they equal the defaults, so a later change of defaults does not
    // alter a stored layout.
    SetJsonBool(record, Key(keys.visible), session.IsPaneVisible(keys.pane));
    SetJsonNumber(record, Key(keys.size), session.GetPaneSize(keys.pane).Value());
  }
  JsonValue notebooks = JsonValue::Array();
  for (const AutoUuid& id : session.GetExpandedNotebooks())
    notebooks.Elements().push_back(JsonValue::String(UuidToUnicodeString(id.Get())));
  // Written even when empty: on reading, an empty array collapses every notebook, while a missing
  // one would keep those already expanded.
  SetJsonValue(record, Key(kExpandedNotebooksKey), std::move(notebooks));
  JsonValue categories = JsonValue::Array();
  for (const QString& category : session.GetCollapsedAttributeCategories())
    categories.Elements().push_back(JsonValue::String(category));
  SetJsonValue(record, Key(kCollapsedCategoriesKey), std::move(categories));
  SetJsonBool(record, Key(kEditorModeKey), session.IsEditorModeEnabled());
  return record;
}

// Can be applied to a session in use: listeners then get an event for each pane or editor-mode
// value that changes, while later keys are still unread.
void ReadWindowSessionJson(WindowSession& session, const JsonValue& record) {
  for (const PaneKeys& keys : kPaneKeys) {
    session.SetPaneVisible(
        keys.pane, GetJsonBool(record, Key(keys.visible), session.IsPaneVisible(keys.pane)));
    const int current = session.GetPaneSize(keys.pane).Value();
    int size = current;
    try {
      size = GetJsonInt(record, Key(keys.size), current);
    } catch (const InvalidArgumentException&) {
      // A size that is no 32-bit integer keeps the pane as it is; the rest still loads.
    }
    session.SetPaneSize(keys.pane, DIP(size));
  }
  if (auto texts = ReadStrings(record, kExpandedNotebooksKey)) {
    AutoUuidSet notebooks;
    for (const QString& text : *texts) {
      const CoreUuidPtr id = ToCoreUuid(text);
      // Text that converts to a null id is dropped, and repeated ids merge in the set.
      if (!id->IsNull()) notebooks.insert(AutoUuid(*id));
    }
    // Replaces the whole set instead of merging, so a notebook expanded before but absent from the
    // array ends up collapsed.
    session.SetExpandedNotebooks(notebooks);
  }
  if (auto texts = ReadStrings(record, kCollapsedCategoriesKey))
    session.SetCollapsedAttributeCategories(std::set<QString>(texts->begin(), texts->end()));
  // Comes last, so a listener told of an editor-mode change already sees the loaded panes,
  // notebooks and categories.
  session.SetEditorModeEnabled(
      GetJsonBool(record, Key(kEditorModeKey), session.IsEditorModeEnabled()));
}

}  // namespace Kestrin
