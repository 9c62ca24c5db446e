/*
 * Turns the saved workspace into JSON and back. When writing, the borrowed records of notebooks
 * and windows become ordered objects, and the setters append these to arrays under the root. When
 * reading, small tolerant accessors fetch each member or its default, and the getters build owned
 * records from them. Views, outlines, perspective groups and window sessions go through the
 * converters of the lower folders, so their values change JSON type on the way. Keys are kept in
 * the order they are added, which makes the order of the assignments part of the file's form.
 */
#include "services/user_session.h"

#include <QDir>
#include <QFileInfo>
#include <initializer_list>

#include "base/json_utils.h"
#include "base/json_value.h"
#include "commands/window.h"
#include "sessions/session_json.h"
#include "sessions/session_store.h"
#include "sessions/view.h"

namespace Kestrin {
namespace {

using Ordered = nlohmann::ordered_json;
using Plain = nlohmann::json;

// Writer and reader share these names, so changing one makes the entries of existing files read as
// missing. WindowToJson also spells out keys as literals for InOrder; those have to match what the
// lower converters produce.
constexpr char kWindowsKey[] = "windows";
constexpr char kWorkspaceKey[] = "workspace";
constexpr char kActiveWindowIdKey[] = "activeWindowId";
constexpr char kOpenNotebooksKey[] = "openNotebooks";
constexpr char kFileNameKey[] = "fileName";
constexpr char kNotebookIdKey[] = "notebookId";
constexpr char kActiveSectionKey[] = "activeSection";
constexpr char kSectionsKey[] = "sections";
constexpr char kNotesKey[] = "notes";
constexpr char kSectionIdKey[] = "sectionId";
constexpr char kPerspectivesKey[] = "perspectives";
constexpr char kPerspectiveIdKey[] = "perspectiveId";
constexpr char kColumnsKey[] = "columns";
constexpr char kSortAttributeIdKey[] = "sortAttributeId";
constexpr char kSortDescendingKey[] = "sortDescending";
constexpr char kAttributeIdKey[] = "attributeId";
constexpr char kVisibleKey[] = "visible";
constexpr char kWidthKey[] = "width";
constexpr char kNoteIdKey[] = "noteId";
constexpr char kCaretKey[] = "cp";
constexpr char kWindowSessionKey[] = "windowSession";
constexpr char kWindowPlacementKey[] = "windowPlacement";
constexpr char kViewSessionsKey[] = "viewSessions";
constexpr char kOutlineSessionsKey[] = "outlineSessions";
constexpr char kGroupSessionsKey[] = "perspectiveGroupSessions";
constexpr char kActiveNotebookKey[] = "activeNotebook";
constexpr char kWindowIdKey[] = "windowId";
constexpr char kBottomKey[] = "bottom";
constexpr char kLeftKey[] = "left";
constexpr char kRightKey[] = "right";
constexpr char kTopKey[] = "top";
constexpr char kMaximizedKey[] = "maximized";
constexpr char16_t kCaretSeparator = u'~';

// The records of the lower folders come as plain (key-sorted) objects: this puts their keys in
// the file's order.
Ordered InOrder(const Plain& record, std::initializer_list<const char*> keys) {
  // The list is a filter as well as an order: a key of the record that it does not name is
  // dropped, and a named key that the record lacks is skipped. With the keys b, a and a record
  // {a:1, c:2} the result is {a:1}. A new field in a lower converter therefore needs its key added
  // to the list in WindowToJson.
  Ordered ordered = Ordered::object();
  for (const char* key : keys) {
    const auto found = record.find(key);
    if (found != record.end()) ordered[key] = Ordered::parse(found->dump());
  }
  return ordered;
}

// The two JSON types meet only as text, so the value is written out and parsed again.
Ordered FromJsonValue(const JsonValue& value) {
  return Ordered::parse(value.ToJson().toUtf8().toStdString());
}

// Loses the order of the keys, which does no harm because the result is only read.
Plain ToPlain(const Ordered& value) { return Plain::parse(value.dump()); }

// Replaces whatever is not an array, including the null that operator[] creates for a missing key.
// The object itself must be an object or null. The reference is valid only until another key is
// added to the object, since that can move its members.
Ordered& ArrayMember(Ordered& object, const char* key) {
  Ordered& member = object[key];
  if (!member.is_array()) member = Ordered::array();
  return member;
}

// Accepts any kind of value, so callers can pass array elements without checking them first: a
// number or a string simply has no members. The pointer leads into the object and lasts as long as
// the member stays where it is.
const Ordered* FindMember(const Ordered& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

const Ordered& ArrayOrEmpty(const Ordered& object, const char* key) {
  // Static because a reference to it is returned; a local array would be gone by the time the
  // caller loops over it.
  static const Ordered empty = Ordered::array();
  const Ordered* member = FindMember(object, key);
  return member != nullptr && member->is_array() ? *member : empty;
}

// Tells only that the key is there. A member that is null or of the wrong kind still counts as
// present and then reads as its default.
bool Has(const Ordered& object, const char* key) { return FindMember(object, key) != nullptr; }

QString Text(const Ordered& object, const char* key) {
  const Ordered* member = FindMember(object, key);
  return member != nullptr && member->is_string()
             ? QString::fromStdString(member->get<std::string>())
             : QString();
}

// Nothing is converted: 1 or "true" gives the fallback, not true.
bool Boolean(const Ordered& object, const char* key, bool fallback) {
  const Ordered* member = FindMember(object, key);
  return member != nullptr && member->is_boolean() ? member->get<bool>() : fallback;
}

// A number that is no 32-bit whole number reads as the fallback.
int64_t Integer(const Ordered& object, const char* key, int64_t fallback) {
  const Ordered* member = FindMember(object, key);
  // A number written with a fraction, even 12.0, is stored as floating point and so gives the
  // fallback.
  if (member == nullptr || !member->is_number_integer()) return fallback;
  const int64_t value = member->get<int64_t>();
  // Keeps the callers' casts to int and int32_t lossless: 2147483647 passes, 2147483648 gives the
  // fallback.
  return value < INT32_MIN || value > INT32_MAX ? fallback : value;
}

// A missing key hands on an empty text, which yields the null id and not a null pointer; callers
// dereference the result without a check.
CoreUuidPtr Id(const Ordered& object, const char* key) { return ToCoreUuid(Text(object, key)); }

Ordered IdText(const KestrinCore::Uuid& id) { return UuidToUnicodeString(id).toStdString(); }

Ordered Str(const QString& text) { return text.toStdString(); }

Ordered ColumnToJson(const ColumnSession& column) {
  Ordered entry = Ordered::object();
  entry[kAttributeIdKey] = IdText(column.GetAttributeId());
  entry[kVisibleKey] = column.IsVisible();
  // An unset width gets no key at all, and the reader leaves the width unset when it finds none.
  if (!column.GetWidth().IsNull()) entry[kWidthKey] = column.GetWidth().GetValue();
  return entry;
}

Ordered PerspectiveToJson(const PerspectiveSession& perspective) {
  Ordered entry = Ordered::object();
  entry[kPerspectiveIdKey] = IdText(perspective.GetPerspectiveId());
  Ordered columns = Ordered::array();
  for (const ColumnSession& column : perspective.GetColumns())
    columns.push_back(ColumnToJson(column));
  entry[kColumnsKey] = std::move(columns);
  // The two sort keys are written together or not at all; the reader takes a missing sort id as no
  // sorting.
  if (perspective.HasSorting()) {
    entry[kSortAttributeIdKey] = IdText(perspective.GetSorting().GetAttributeId());
    entry[kSortDescendingKey] = perspective.GetSorting().IsDescending();
  }
  return entry;
}

// The notebook id is dereferenced and must not be null; a notebook without an id has to bring the
// null id. The session may be null, and then the entry holds the name, the ids and two empty
// lists.
Ordered NotebookToJson(const WeakNotebookInfo& info) {
  Ordered entry = Ordered::object();
  entry[kFileNameKey] = Str(info.fileName);
  entry[kNotebookIdKey] = IdText(*info.notebookId);
  // Needs a name of its own because the reference below may bind to it for the rest of the
  // function.
  const NotebookSession empty;
  const NotebookSession& session = info.session != nullptr ? *info.session : empty;
  entry[kActiveSectionKey] = IdText(session.GetActiveSectionId());
  Ordered sections = Ordered::array();
  for (const auto& [key, section] : session.GetSectionSessions()) {
    Ordered perspectives = Ordered::array();
    for (const PerspectiveSession& perspective : section.GetPerspectiveSessions()) {
      // Only perspectives with columns are stored, and a section left with none of them is skipped
      // as a whole, so sections that hold no column state take no room in the file.
      if (!perspective.GetColumns().empty()) perspectives.push_back(PerspectiveToJson(perspective));
    }
    if (perspectives.empty()) continue;
    Ordered sectionEntry = Ordered::object();
    sectionEntry[kSectionIdKey] = IdText(section.GetSectionId());
    sectionEntry[kPerspectivesKey] = std::move(perspectives);
    sections.push_back(std::move(sectionEntry));
  }
  entry[kSectionsKey] = std::move(sections);
  Ordered notes = Ordered::array();
  for (const auto& [key, note] : session.GetNoteSessions()) {
    // Without a path there is no caret to restore, so the note gets no entry.
    if (note.GetCursorPath().isEmpty()) continue;
    Ordered noteEntry = Ordered::object();
    noteEntry[kNoteIdKey] = Str(key);
    noteEntry[kCaretKey] = Str(FormatCaretPosition(note));
    notes.push_back(std::move(noteEntry));
  }
  entry[kNotesKey] = std::move(notes);
  return entry;
}

// A column needs only its attribute id: without a visible flag it reads as hidden, and without a
// usable width its width stays unset.
PerspectiveSession PerspectiveFromJson(const Ordered& entry) {
  ColumnSessions columns;
  for (const Ordered& column : ArrayOrEmpty(entry, kColumnsKey)) {
    if (!Has(column, kAttributeIdKey)) continue;
    ColumnWidth width;
    const int64_t read = Integer(column, kWidthKey, 0);
    // The width is kept in 16 bits, so the range is checked before the cast. 65535 is taken; 0, -5
    // and 70000 leave the width unset, whereas a bare cast would turn 70000 into 4464.
    if (read > 0 && read <= UINT16_MAX) width.SetValue(static_cast<uint16_t>(read));
    columns.emplace_back(*Id(column, kAttributeIdKey), Boolean(column, kVisibleKey, false), width);
  }
  AttributeSorting sorting;
  const CoreUuidPtr sortId = Id(entry, kSortAttributeIdKey);
  // The direction is looked at only when there is a sort attribute; a lone sortDescending has no
  // effect.
  if (!sortId->IsNull())
    sorting = AttributeSorting(*sortId, Boolean(entry, kSortDescendingKey, false));
  return PerspectiveSession(*Id(entry, kPerspectiveIdKey), columns, sorting);
}

NotebookInfo NotebookFromJson(const Ordered& entry) {
  SectionSessions sections;
  for (const Ordered& section : ArrayOrEmpty(entry, kSectionsKey)) {
    if (!Has(section, kSectionIdKey)) continue;
    PerspectiveSessions perspectives;
    for (const Ordered& perspective : ArrayOrEmpty(section, kPerspectivesKey)) {
      if (Has(perspective, kPerspectiveIdKey))
        perspectives.push_back(PerspectiveFromJson(perspective));
    }
    const CoreUuidPtr sectionId = Id(section, kSectionIdKey);
    // emplace keeps an entry that exists, so the old one is removed first: of two entries for the
    // same section the later one wins as a whole, and their perspectives are not merged.
    sections.erase(UuidToUnicodeString(*sectionId));
    sections.emplace(UuidToUnicodeString(*sectionId), SectionSession(*sectionId, perspectives));
  }
  NoteSessions notes;
  for (const Ordered& note : ArrayOrEmpty(entry, kNotesKey)) {
    if (!Has(note, kNoteIdKey)) continue;
    // Here too the later of two entries for a note wins, by assignment. The key is made anew from
    // the parsed id and not copied from the file's text.
    notes[UuidToUnicodeString(*Id(note, kNoteIdKey))] = ParseCaretPosition(Text(note, kCaretKey));
  }
  NotebookInfo info;
  info.fileName = Text(entry, kFileNameKey);
  info.notebookId = Id(entry, kNotebookIdKey);
  // Set even when the entry has neither sections nor notes, so the record of a notebook read from
  // the file comes with a session object.
  info.session = std::make_unique<NotebookSession>(*Id(entry, kActiveSectionKey), sections, notes);
  return info;
}

Ordered PlacementToJson(const FormPlacement& placement) {
  Ordered entry = Ordered::object();
  entry[kBottomKey] = placement.bottom.Value();
  entry[kLeftKey] = placement.left.Value();
  entry[kRightKey] = placement.right.Value();
  entry[kTopKey] = placement.top.Value();
  // The flag has three states: set, cleared and unknown. Unknown is stored as no key, which
  // PlacementFromJson reads back as unknown.
  if (!placement.maximized.IsNull()) entry[kMaximizedKey] = placement.maximized.GetValue();
  return entry;
}

FormPlacement PlacementFromJson(const Ordered* entry) {
  FormPlacement placement;
  // Takes the null that FindMember returns for a missing key and gives back a placement left at
  // its defaults.
  if (entry == nullptr || !entry->is_object()) return placement;
  placement.bottom = DIP(static_cast<int>(Integer(*entry, kBottomKey, 0)));
  placement.left = DIP(static_cast<int>(Integer(*entry, kLeftKey, 0)));
  placement.right = DIP(static_cast<int>(Integer(*entry, kRightKey, 0)));
  placement.top = DIP(static_cast<int>(Integer(*entry, kTopKey, 0)));
  // Once the key is present the flag is set, and a value that is no boolean counts as false, not
  // as unknown.
  if (Has(*entry, kMaximizedKey))
    placement.maximized.SetValue(Boolean(*entry, kMaximizedKey, false));
  return placement;
}

// Null when the view shows no notebook or its session has no entity manager; WindowToJson then
// puts the null id in its place.
const KestrinCore::Uuid* NotebookIdOf(View* view) {
  CoreSession* session = view->GetCoreSession();
  if (session == nullptr || session->GetEntityManager() == nullptr) return nullptr;
  return session->GetEntityManager()->GetNotebookId();
}

// The window may be null. The entry then has a fresh window session, the given placement, no views
// and the id 0, but still its usual arrays.
Ordered WindowToJson(const WeakWindowInfo& info) {
  Ordered entry = Ordered::object();
  Window* window = info.window;
  WindowSession* windowSession = window != nullptr ? window->GetWindowSession() : nullptr;
  const WindowSession fresh;
  entry[kWindowSessionKey] =
      FromJsonValue(WindowSessionToJson(windowSession != nullptr ? *windowSession : fresh));
  entry[kWindowPlacementKey] = PlacementToJson(info.placement);
  // Built apart: the ordered object's members move when one is added.
  Ordered views = Ordered::array();
  Ordered outlines = Ordered::array();
  Ordered groups = Ordered::array();
  const CoreUuidPtr nullId = ToCoreUuid(QString());
  for (View* view : window != nullptr ? window->GetViews() : std::vector<View*>()) {
    const KestrinCore::Uuid* notebookId = NotebookIdOf(view);
    const KestrinCore::Uuid& notebook = notebookId != nullptr ? *notebookId : *nullId;
    // A view adds at most one view entry and one outline entry, but one group entry for each
    // usable perspective in its store. All of them repeat the notebook and section ids, because
    // the three lists are kept side by side in the window entry and not nested under a view.
    const KestrinCore::Uuid& section = view->GetSectionId();
    if (const ViewSession* session = view->GetViewSession()) {
      views.push_back(InOrder(ViewSessionToJson(notebook, section, *session),
                              {"notebookId", "sectionId", "activePerspective2", "activeNote",
                               "topVisibleNote", "noteListWidth"}));
    }
    if (const OutlineSession* outline = view->GetOutlineSession()) {
      outlines.push_back(InOrder(OutlineSessionToJson(notebook, section, *outline),
                                 {"notebookId", "sectionId", "expandedHeadings"}));
    }
    if (const SessionStore<PerspectiveGroupSession>* store = view->GetPerspectiveGroupSessions()) {
      store->ForEach([&](const std::string& key, const PerspectiveGroupSession& group) {
        const CoreUuidPtr perspectiveId = ToCoreUuid(QString::fromStdString(key));
        // The store is keyed by the perspective id as text; a key that gives the null id names no
        // perspective and is passed over.
        if (perspectiveId->IsNull()) return;
        groups.push_back(InOrder(
            PerspectiveGroupSessionToJson(notebook, section, *perspectiveId, group),
            {"notebookId", "sectionId", "perspectiveId", "groupAttributeId", "expandedGroups"}));
      });
    }
  }
  entry[kViewSessionsKey] = std::move(views);
  entry[kOutlineSessionsKey] = std::move(outlines);
  entry[kGroupSessionsKey] = std::move(groups);
  // An absent key and an empty name read back alike, so the empty name is left out. The active
  // section is written in any case, with the null id standing for none.
  if (!info.activeNotebook.isEmpty()) entry[kActiveNotebookKey] = Str(info.activeNotebook);
  entry[kActiveSectionKey] = IdText(info.activeSection ? *info.activeSection : *nullId);
  entry[kWindowIdKey] = window != nullptr ? window->GetId() : 0;
  return entry;
}

WindowInfo WindowFromJson(const Ordered& entry) {
  WindowInfo info;
  // Created up front so that there is an object to fill, and so that a window without a stored
  // session still gets one with default values.
  info.windowSession = std::make_unique<WindowSession>();
  if (const Ordered* session = FindMember(entry, kWindowSessionKey);
      session && session->is_object())
    ReadWindowSessionJson(*info.windowSession,
                          ParseJsonObject(QByteArray::fromStdString(session->dump())));
  info.placement = PlacementFromJson(FindMember(entry, kWindowPlacementKey));
  // ArrayOrEmpty comes first so that the lower readers are handed an array whatever the file holds
  // under the key; skipping unusable elements inside it is left to them.
  info.viewSessions = ViewSessionsFromJson(ToPlain(ArrayOrEmpty(entry, kViewSessionsKey)));
  info.outlineSessions = OutlineSessionsFromJson(ToPlain(ArrayOrEmpty(entry, kOutlineSessionsKey)));
  info.perspectiveGroupSessions =
      PerspectiveGroupSessionsFromJson(ToPlain(ArrayOrEmpty(entry, kGroupSessionsKey)));
  info.activeNotebook = Text(entry, kActiveNotebookKey);
  // When there is no section this holds the null id and not a null pointer, so test it with
  // IsNull().
  info.activeSection = Id(entry, kActiveSectionKey);
  info.windowId = static_cast<int32_t>(Integer(entry, kWindowIdKey, 0));
  return info;
}

QString WithoutTrailingSeparators(QString folder) {
  while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\'))) folder.chop(1);
  return folder;
}

}  // namespace

std::vector<NotebookInfo> JsonUserSession::GetOpenNotebooks() const {
  std::vector<NotebookInfo> notebooks;
  for (const Ordered& entry : ArrayOrEmpty(root_, kOpenNotebooksKey)) {
    // The file name is the one key an entry needs here. A missing notebook id reads as the null
    // id, and the entry is still returned.
    if (Has(entry, kFileNameKey)) notebooks.push_back(NotebookFromJson(entry));
  }
  return notebooks;
}

void JsonUserSession::SetOpenNotebooks(const std::vector<WeakNotebookInfo>& notebooks) {
  // Entries already in the array stay, so a second call on the same root adds to the first.
  // UserSessionService::Serialize starts from a new root for each save.
  Ordered& array = ArrayMember(root_, kOpenNotebooksKey);
  for (const WeakNotebookInfo& info : notebooks) array.push_back(NotebookToJson(info));
}

std::vector<WindowInfo> JsonUserSession::GetWindows() const {
  std::vector<WindowInfo> windows;
  for (const Ordered& entry : ArrayOrEmpty(root_, kWindowsKey)) {
    // An empty object is enough for a window: it reads as one with defaults throughout and the id
    // 0.
    if (entry.is_object()) windows.push_back(WindowFromJson(entry));
  }
  return windows;
}

void JsonUserSession::SetWindows(const std::vector<WeakWindowInfo>& windows) {
  Ordered& array = ArrayMember(root_, kWindowsKey);
  for (const WeakWindowInfo& info : windows) array.push_back(WindowToJson(info));
}

int32_t JsonUserSession::GetActiveWindowId() const {
  const Ordered* workspace = FindMember(root_, kWorkspaceKey);
  // A workspace that is no object needs no test of its own, because Integer finds no member in it
  // and gives 0.
  return workspace != nullptr ? static_cast<int32_t>(Integer(*workspace, kActiveWindowIdKey, 0))
                              : 0;
}

void JsonUserSession::SetActiveWindowId(int32_t windowId) {
  Ordered& workspace = root_[kWorkspaceKey];
  // Replaces the null of a new member, or a value of another kind, so that the assignment below
  // has an object to work on. Other keys of an existing object are kept.
  if (!workspace.is_object()) workspace = Ordered::object();
  workspace[kActiveWindowIdKey] = windowId;
}

QString FormatCaretPosition(const NoteSession& note) {
  // The path "abc" gives "abc" with the offset 0 and "abc~5" with the offset 5; a text without the
  // separator reads back with the offset 0.
  if (note.GetCursorOffset() == 0) return note.GetCursorPath();
  return note.GetCursorPath() + kCaretSeparator + QString::number(note.GetCursorOffset());
}

NoteSession ParseCaretPosition(const QString& text) {
  const qsizetype separator = text.indexOf(kCaretSeparator);
  if (separator < 0) return NoteSession(text, 0);
  bool ok = false;
  const int offset = text.mid(separator + 1).toInt(&ok);
  // The path survives a bad offset: "abc~x" gives "abc" and 0, as does a number too large for an
  // int.
  return NoteSession(text.left(separator), ok ? offset : 0);
}

QString MakeStoredNotebookPath(const QString& path, const QString& notebooksFolder) {
  const QFileInfo file(path);
  // A relative path is first made absolute against the current folder, and both folders are
  // cleaned alike, so that "." parts and doubled separators do not hide a match. With the
  // notebooks folder "/n/", "/n/Plan.knb" is stored as "Plan.knb", while "/n/sub/Plan.knb" keeps
  // its path.
  const QString folder = WithoutTrailingSeparators(QDir::cleanPath(file.absolutePath()));
  const QString notebooks = WithoutTrailingSeparators(QDir::cleanPath(notebooksFolder));
  // With no notebooks folder known, the path is stored as it was given.
  if (!notebooks.isEmpty() && folder.compare(notebooks, Qt::CaseInsensitive) == 0)
    return file.fileName();
  return path;
}

QString ResolveStoredNotebookPath(const QString& stored, const QString& notebooksFolder) {
  // Either kind of slash marks a path, on every platform, so a stored path with backslashes is
  // returned unchanged and not joined to the folder.
  if (stored.contains(u'/') || stored.contains(u'\\')) return stored;
  return QDir(notebooksFolder).filePath(stored);
}

}  // namespace Kestrin
