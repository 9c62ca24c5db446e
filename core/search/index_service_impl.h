// Keeps a notebook's full-text index: builds the texts of a note's index row from its values,
// its markup and its attached files, and hands the row to the search index mapper, which writes
// it only when it changed.
#pragma once

#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <tinyxml2.h>

#include "api/index_service.h"
#include "base/poco_uuid.h"
#include "search/indexed_note_values.h"
#include "search/search_index_mapper.h"

namespace KestrinCore {

class Attribute;
class EntityManager;
class Resource;

class IndexServiceImpl : public IndexService {
 public:
  // Both are borrowed; the entity manager owns them and outlives the service.
  IndexServiceImpl(EntityManager& manager, SearchIndexMapper& mapper)
      : manager_(manager), mapper_(mapper) {}

  // A rebuild walks the stored notes through the slot, read when it runs; without a walk there
  // it fails.
  void SetStoredNotes(const std::unique_ptr<StoredNotesToIndex>* slot) { storedNotes_ = slot; }
  void SetAttachmentTextExtractor(AttachmentTextExtractor extractor) override;
  void IndexNote(Note* note, const IndexOptions* options) override;
  void RebuildIndex() override;
  bool RebuildIndexReporting(IndexRebuildProgress* progress) override;
  void PrepareMarkup(const char* utf8, size_t size) override;
  void IndexNoteLater(Note* note, const IndexOptions* options) override;
  void IndexPendingNotes() override;
  // Indexes every note that is no template again without reading its attachments, whose texts
  // stay as stored, and clears the file's mark of texts behind: for a notebook whose note texts
  // were indexed wrongly or not yet, while it opens and no extractor for other file types is set
  // yet.
  void ReindexNoteTexts();

  IndexRow BuildIndexRow(const Note& note, const IndexOptions& options);
  // The same, taking what the markup gives from the texts of the markup read last when the
  // note's markup is the same. One save raises up to three events that each index the note, and
  // reading and extracting a long note's markup is most of an index update's cost.
  IndexRow BuildIndexRowReusingMarkup(const Note& note, const IndexOptions& options);
  // The plain text of an attached file by its extension; empty for a link and for a type that
  // neither the library nor the extractor reads.
  std::string AttachmentText(Resource& resource) const;

 private:
  IndexedNoteValues ValuesOf(const Note& note);
  std::string BuildTagsText(const IndexedNoteValues& values);
  std::string BuildTemplateText(const IndexedNoteValues& values);
  std::string BuildHasTokens(const IndexedNoteValues& values,
                             const std::set<std::string>& markupTokens);
  // Through the attributes looked up already while a rebuild runs, which asks for the same few
  // attributes for every note.
  const Attribute* FindAttribute(const Uuid& id);
  // The note's attachments, then its external content.
  std::vector<Resource*> IndexedResources(const IndexedNoteValues& values);
  std::vector<Resource*> ResourcesOf(const std::vector<Poco::UUID>& ids);
  // Takes the content the values hold when nothing newer is loaded.
  std::string ContentMarkup(IndexedNoteValues& values);
  // What the row takes from a note's markup: its has-tokens and, when asked for, its text, the
  // text normalised as well when it was prepared.
  struct MarkupTexts {
    std::string markup;
    std::set<std::string> tokens;
    bool hasText = false;
    std::string text;
    bool hasNormalizedText = false;
    std::string normalizedText;
  };
  static void ReadMarkupTexts(MarkupTexts& texts, bool withText);
  // Starts ReadMarkupTexts of each with its text, normalised as well, the markups shared among
  // other threads; the texts stay until FinishReadingAside has taken every share.
  static std::vector<std::future<void>> StartReadingAside(std::vector<MarkupTexts>& texts);
  // Waits for every share; a failure then is that of the first share that failed.
  static void FinishReadingAside(std::vector<std::future<void>>& shares);
  // The prepared texts when they are those of this markup; false leaves them waiting.
  bool TakePreparedMarkup(const std::string& markup);
  // With reuse, an attached file's text is taken from the update before when the file is the
  // same: a change of the note's text indexes its attachments too, and reading them may run a
  // converter for each.
  IndexRow BuildIndexRowFrom(const IndexedNoteValues& values, const IndexOptions& options,
                             const MarkupTexts& texts, bool reuse);
  std::string AttachmentTextReusing(Resource& resource, std::map<std::string, std::string>& reused);
  // Without a walk in the slot, raises InvalidOperationException.
  std::unique_ptr<IndexedNoteWalk> WalkStoredNotes();
  IndexRow BuildIndexRowOf(IndexedNoteValues& values, const IndexOptions& options);
  bool RebuildIndexUnguarded(IndexRebuildProgress* progress);

  EntityManager& manager_;
  SearchIndexMapper& mapper_;
  const std::unique_ptr<StoredNotesToIndex>* storedNotes_ = nullptr;
  // Only while a rebuild runs: nothing changes the attributes meanwhile.
  std::unordered_map<Poco::UUID, const Attribute*, PocoUuidHash>* rebuildAttributes_ = nullptr;
  AttachmentTextExtractor textExtractor_;
  MarkupTexts lastMarkup_;
  // The texts of the files attached to the note indexed last, by resource id, digest and
  // extension.
  std::map<std::string, std::string> lastAttachmentTexts_;
  // The markup handed to PrepareMarkup, and the reading of it under way or done.
  std::string preparedMarkup_;
  std::future<MarkupTexts> prepared_;
  // The notes whose rows wait for IndexPendingNotes, by id, with what is to be computed.
  std::map<std::string, IndexOptions> pending_;
};

// Text files as stored: UTF-16 little endian with its byte-order mark is made UTF-8, anything
// else is taken as UTF-8.
std::string DecodeTextData(const std::string& bytes);

}  // namespace KestrinCore
