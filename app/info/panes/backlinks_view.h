// The backlinks list as its presenter sees it: the notes that link to the note of the active
// view, each with one child row per link, and the list's sorting and auto-expand settings. The
// view reports to one listener; it knows no notebook.
#pragma once

#include <QString>

#include "api/uuid.h"

namespace Kestrin {

// Sorting modes: 0 section position then note path, 1 section position then title, 2 title
// then section position.
namespace BacklinksSorting {
inline constexpr int kBySectionPath = 0;
inline constexpr int kBySectionTitle = 1;
inline constexpr int kByNoteTitle = 2;
}  // namespace BacklinksSorting

class BacklinksViewEventListener {
 public:
  // The view became active (its host shows it).
  virtual void OnActivated() = 0;
  // A row was clicked: its note, and for a link row the link's place in the note's markup.
  virtual void OnLinkClicked(const KestrinCore::Uuid& noteId, const QString& linkPath) = 0;
  virtual void OnSortingChosen(int mode) = 0;
  virtual void OnAutoExpandToggled() = 0;

 protected:
  ~BacklinksViewEventListener() = default;
};

class BacklinksView {
 public:
  virtual ~BacklinksView() = default;
  virtual BacklinksViewEventListener* GetListener() const = 0;
  // Null detaches.
  virtual void SetListener(BacklinksViewEventListener* listener) = 0;
  virtual bool IsActive() const = 0;
  virtual void BeginUpdate() = 0;
  // The list is shown exactly when it holds a row, so an empty one lets the host's caption show.
  virtual void EndUpdate() = 0;
  // NotImplementedException for an unknown mode.
  virtual void SetSorting(int mode) = 0;
  virtual void Clear() = 0;
  // A top-level row for a linking note; an empty section text means the view's own section.
  virtual void AddNote(const QString& title, int icon, const QString& sectionText,
                       int sectionPosition, const KestrinCore::Uuid& noteId,
                       const QString& notePath) = 0;
  // A child row under the first note row of the id; nothing without one.
  virtual void AddLink(const QString& text, const QString& linkPath,
                       const KestrinCore::Uuid& noteId) = 0;
  virtual void ExpandAll() = 0;
  virtual int GetSortingChoice() const = 0;
  // NotImplementedException for an unknown mode.
  virtual void SetSortingChoice(int mode) = 0;
  virtual bool GetAutoExpand() const = 0;
  virtual void SetAutoExpand(bool autoExpand) = 0;
};

}  // namespace Kestrin
