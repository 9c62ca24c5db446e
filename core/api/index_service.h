// The full-text index of a notebook's notes. The entity manager owns the service; callers never
// delete it. Errors of the database and of the services it reads propagate to the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace KestrinCore {

class Note;
class Resource;
class String;

// What an update of a note's index row may leave as it is stored: the two columns that are
// expensive to compute. Both false computes everything.
struct IndexOptions {
  bool SkipAttachments = false;
  bool SkipText = false;
};

// Gives the text of an attachment whose file type the library does not read itself; returns a
// new String (never null) that the service destroys after reading.
using AttachmentTextExtractor = std::function<String*(Resource& resource)>;

// Told how many notes a rebuild of the index has indexed so far, after every note; true stops
// the rebuild, which then leaves the index as it was.
class IndexRebuildProgress {
 public:
  virtual bool NotesIndexed(uint64_t done) = 0;

 protected:
  ~IndexRebuildProgress() = default;
};

class IndexService {
 public:
  // An empty one removes the extractor.
  virtual void SetAttachmentTextExtractor(AttachmentTextExtractor extractor) = 0;
  // Writes the note's row, or nothing when the stored row is the same; null options computes
  // everything.
  virtual void IndexNote(Note* note, const IndexOptions* options) = 0;
  // Empties the index and indexes every note that is no template, all in one transaction.
  virtual void RebuildIndex() = 0;
  virtual ~IndexService() = default;
  // RebuildIndex telling its progress (null tells nothing); false when the progress stopped it.
  // After the destructor, so that callers built against the older table keep their slots.
  virtual bool RebuildIndexReporting(IndexRebuildProgress* progress) = 0;
  // Starts reading, on a thread of its own, what the index takes from this markup (UTF-8, copied):
  // its has-tokens and its normalised text. The next update of a note that holds exactly this
  // markup takes them from there instead of reading them itself; a prepared markup that no note
  // holds goes unused. For markup that is about to be stored, such as a long note's new text.
  virtual void PrepareMarkup(const char* utf8, size_t size) = 0;
  // IndexNote, left for IndexPendingNotes, which every search and filter of the notebook runs
  // first, so none finds the row behind its note: for a note whose text is being typed, stored
  // at every pause and indexed once a burst. What several calls ask for is computed once. Only
  // inside a transaction, which marks the file too, so that a notebook whose program ended
  // before the rows were written has its texts indexed again when it opens.
  virtual void IndexNoteLater(Note* note, const IndexOptions* options) = 0;
  // Writes the rows left for later and clears the file's mark; in a transaction of its own
  // outside one. Nothing to write costs nothing.
  virtual void IndexPendingNotes() = 0;
};

}  // namespace KestrinCore
