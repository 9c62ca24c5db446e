// The inserters that create a note in a view and add its row to the list shown: the outline
// inserter places the note beside or under the focused note, the list inserter makes it the last
// top-level note and moves its row to the place the view's order gives it. Neither rebuilds the
// list, and neither opens a transaction: the note is written by the next commit of the notebook.
// Every note-creating command takes a new inserter from CreateNoteListInserter for one insertion.
#pragma once

#include <QString>
#include <memory>

#include "api/note.h"
#include "api/note_destination.h"
#include "api/uuid.h"
#include "panes/tree_list_utilities.h"
#include "platform/tree_list.h"

namespace Kestrin {

class FrameLists;
class ViewFrameCore;

// The core library's outline move of a note-list position. A note-list LastSibling is the last
// child of the row's parent, so it maps to LastChild as well.
KestrinCore::NoteDestination ToOutlinePosition(NodeInsertPosition position);

// The note a row of the frame stands for: the section's root note for a row without a note id
// (the invisible root), else the note of the id; null when the notebook has no such note.
KestrinCore::Note* GetNodeNote(FrameLists& frame, const TreeListNode* node);

class AbstractNoteListInserter {
 public:
  explicit AbstractNoteListInserter(ViewFrameCore* frame) : frame_(frame) {}
  virtual ~AbstractNoteListInserter() = default;
  AbstractNoteListInserter(const AbstractNoteListInserter&) = delete;
  AbstractNoteListInserter& operator=(const AbstractNoteListInserter&) = delete;

  // Creates the note and makes its row the only selected and focused row with the Title column
  // focused, ready for editing the title in place; the editor is emptied until the note is
  // shown. Null, with nothing changed, when no note was made.
  TreeListNode* InsertAndSelect(const KestrinCore::Uuid& templateId, const QString& title,
                                NodeInsertPosition position);
  // Creates the note and its row and leaves the selection, the focus and the editor alone.
  TreeListNode* Insert(const KestrinCore::Uuid& templateId, const QString& title,
                       NodeInsertPosition position);

 protected:
  virtual TreeListNode* DoInsert(const KestrinCore::Uuid& templateId, const QString& title,
                                 NodeInsertPosition position) = 0;
  // A new template carries no Template value of its own; an empty title keeps the template's.
  void PrepareNewNote(KestrinCore::Note& note, const KestrinCore::Uuid& templateId,
                      const QString& title);

  ViewFrameCore* frame_;
};

class OutlineNoteListInserter : public AbstractNoteListInserter {
 public:
  using AbstractNoteListInserter::AbstractNoteListInserter;

 protected:
  // Relative to the focused row when it is selected, else to the selected row with the highest
  // absolute index; without either, the last top-level note. No note for the null template.
  TreeListNode* DoInsert(const KestrinCore::Uuid& templateId, const QString& title,
                         NodeInsertPosition position) override;
};

class ListNoteListInserter : public AbstractNoteListInserter {
 public:
  using AbstractNoteListInserter::AbstractNoteListInserter;

 protected:
  // The position is not used.
  TreeListNode* DoInsert(const KestrinCore::Uuid& templateId, const QString& title,
                         NodeInsertPosition position) override;
};

// The outline inserter while the frame shows its outline, else the list inserter.
std::unique_ptr<AbstractNoteListInserter> CreateNoteListInserter(ViewFrameCore* frame);

// The index among the parent's first count children before which a row for the note goes, by a
// binary search with the view's order; compare(i) is the order of child i against the note.
int FindSortedInsertIndex(int count, const std::function<int(int index)>& compareChildToNote);

}  // namespace Kestrin
