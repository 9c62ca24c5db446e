/*
 * Fills and looks up three keyed stores that hold a window's interface state. Outline sessions use
 * keys from MakeSessionStoreKey, view sessions and group stores those from MakeSessionStoreKey2;
 * each store must keep to its own key function, or OpenSection could miss what a restore put in.
 * Opening gets or creates entries, while restoring, importing and cloning hand new copies to
 * Replace, so the source keeps its own objects. Group sessions lie one level deeper, by section
 * and then by perspective.
 */
#include "sessions/window_session_stores.h"

#include <memory>

#include "api/section.h"
#include "interop/auto_uuid.h"

namespace Kestrin {
namespace {

// Merges: keys that only the target holds stay. Items go through T's copy constructor, so a copied
// ViewSession starts without the tag filter, sort and column.
template <class T>
void CopyEntries(const SessionStore<T>& from, SessionStore<T>& to) {
  from.ForEach(
      [&to](const std::string& key, const T& item) { to.Replace(key, std::make_unique<T>(item)); });
}

}  // namespace

OpenedSectionSessions WindowSessionStores::OpenSection(const KestrinCore::Uuid& notebookId,
                                                       const KestrinCore::Uuid& sectionId) {
  // The pointers returned below borrow store entries. A later Replace under the same key installs
  // another object, so the section must be opened again after it.
  OutlineSession& outline =
      outlineSessions_.GetOrCreate(MakeSessionStoreKey(notebookId, sectionId));
  PerspectiveGroupSessionStore& groups =
      groupSessionStores_.GetOrCreate(MakeSessionStoreKey2(notebookId, sectionId));
  ViewSession& view = viewSessions_.GetOrCreate(MakeSessionStoreKey2(notebookId, sectionId));
  return {&outline, &groups, &view};
}

PerspectiveGroupSession& WindowSessionStores::GetGroupSession(
    PerspectiveGroupSessionStore& groups, const KestrinCore::Uuid& perspectiveId) {
  return groups.GetOrCreate(UuidToSessionKey(perspectiveId));
}

// If two records share a key, the later one wins.
void WindowSessionStores::RestoreViewSessions(const std::vector<ViewSessionInfo>& infos) {
  for (const ViewSessionInfo& info : infos)
    if (IsRestorableSection(*info.sectionId))
      viewSessions_.Replace(MakeSessionStoreKey2(*info.notebookId, *info.sectionId),
                            std::make_unique<ViewSession>(*info.session));
}

void WindowSessionStores::RestoreOutlineSessions(const std::vector<OutlineSessionInfo>& infos) {
  for (const OutlineSessionInfo& info : infos)
    if (IsRestorableSection(*info.sectionId))
      outlineSessions_.Replace(MakeSessionStoreKey(*info.notebookId, *info.sectionId),
                               std::make_unique<OutlineSession>(*info.session));
}

void WindowSessionStores::RestorePerspectiveGroupSessions(
    const std::vector<PerspectiveGroupSessionInfo>& infos) {
  for (const PerspectiveGroupSessionInfo& info : infos) {
    // Comes before GetOrCreate so that a skipped section does not get an empty group store.
    if (!IsRestorableSection(*info.sectionId)) continue;
    // Several records can belong to one section, one per perspective. Replacing the section's
    // store for each would keep just the last perspective, so the store is reused and single
    // entries are replaced.
    PerspectiveGroupSessionStore& groups =
        groupSessionStores_.GetOrCreate(MakeSessionStoreKey2(*info.notebookId, *info.sectionId));
    groups.Replace(UuidToSessionKey(*info.perspectiveId),
                   std::make_unique<PerspectiveGroupSession>(*info.session));
  }
}

// Leaves the section's group sessions as they are and does not consult IsRestorableSection.
void WindowSessionStores::ReplaceSectionSessions(const KestrinCore::Uuid& notebookId,
                                                 const KestrinCore::Uuid& sectionId,
                                                 const ViewSession& view,
                                                 const OutlineSession& outline) {
  viewSessions_.Replace(MakeSessionStoreKey2(notebookId, sectionId),
                        std::make_unique<ViewSession>(view));
  outlineSessions_.Replace(MakeSessionStoreKey(notebookId, sectionId),
                           std::make_unique<OutlineSession>(outline));
}

void WindowSessionStores::CopyFrom(const WindowSessionStores& source) {
  CopyEntries(source.viewSessions_, viewSessions_);
  CopyEntries(source.outlineSessions_, outlineSessions_);
  source.groupSessionStores_.ForEach(
      [this](const std::string& key, const PerspectiveGroupSessionStore& groups) {
        // The section's store is replaced as a whole, so perspectives that only this window held
        // under that section go; sections the source lacks stay.
        auto copy = std::make_unique<PerspectiveGroupSessionStore>();
        CopyEntries(groups, *copy);
        groupSessionStores_.Replace(key, std::move(copy));
      });
}

// Compares the section id alone, so the answer is the same for every notebook.
bool IsRestorableSection(const KestrinCore::Uuid& sectionId) {
  return !UuidEquals(sectionId, GetDeletedNotesSectionId()) &&
         !UuidEquals(sectionId, GetTemplatesSectionId());
}

}  // namespace Kestrin
