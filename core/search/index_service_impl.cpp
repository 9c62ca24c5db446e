/*
 * Builds the row that full-text search holds for a note and gives it to the mapper, for one note
 * at once, for notes put off until later, or for a whole notebook in one transaction. Every path
 * first gathers an IndexedNoteValues, then gets the content markup, reads tokens and text from it,
 * and joins all of this in BuildIndexRowFrom. Single updates keep the last markup and attachment
 * texts in members so that repeated saves of a note are cheap; a rebuild bypasses that memory and
 * reads markups on other threads. Database access stays on the calling thread, and the other
 * threads touch only the texts given to them.
 */
#include "search/index_service_impl.h"

#include <algorithm>
#include <array>
#include <exception>
#include <future>
#include <set>
#include <string_view>
#include <utility>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/attribute_value_map.h"
#include "api/entity_manager.h"
#include "api/error_code.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "api/resource.h"
#include "api/resource_repository.h"
#include "api/resource_service.h"
#include "api/tag.h"
#include "api/tag_repository.h"
#include "api/tag_service.h"
#include "api/unit_of_work.h"
#include "api/uuid.h"
#include "api/values.h"
#include "base/boundary_guard.h"
#include "base/exceptions.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/string_impl.h"
#include "base/text_utilities.h"
#include "base/unicode.h"
#include "base/vector_list.h"
#include "markup/html_cleaner.h"
#include "markup/nodus_reader.h"
#include "markup/text_extracter.h"
#include "schema/config_repository.h"
#include "schema/database_schema.h"
#include "schema/system_attributes.h"
#include "search/indexed_note_values.h"
#include "search/nodus_code_finders.h"
#include "search/search_fields.h"
#include "storage/poco_large_object.h"
#include "values/note_value_reading.h"
#include "values/value_conversion.h"

namespace KestrinCore {
namespace {

constexpr char kLineFeed = '\n';
// A rebuild reads this many notes' markups at a time, on this many threads.
constexpr size_t kRebuildBatch = 512;
constexpr size_t kRebuildThreads = 3;
// A rebuild makes its rows without the note text, which the mapper is given apart.
constexpr IndexOptions kTextGivenApart{.SkipText = true};
constexpr char kTagSeparator[] = ",";
constexpr char kNodusExtension[] = "nodus";
constexpr std::array<std::string_view, 6> kHtmlExtensions = {"htm",   "html", "shtm",
                                                             "shtml", "xhtm", "xhtml"};
constexpr std::array<std::string_view, 6> kTextExtensions = {"csv", "hl7", "log",
                                                             "psv", "tsv", "txt"};

template <std::size_t N>
bool IsOneOf(const std::string& extension, const std::array<std::string_view, N>& list) {
  return std::any_of(list.begin(), list.end(),
                     [&](std::string_view item) { return SameTexts(extension, item); });
}

// Puts one blank between tokens and none at the ends, so "a" and "b" give "a b" and an empty list
// gives an empty string.
std::string JoinWithBlanks(const std::vector<std::string>& tokens) {
  std::string joined;
  for (const std::string& token : tokens) {
    if (!joined.empty()) joined += ' ';
    joined += token;
  }
  return joined;
}

// Turns a service that the entity manager does not have into an InvalidOperationException, so that
// callers can use the result without a check of their own. Ownership does not move.
template <class T>
T& Require(T* service) {
  if (service == nullptr) throw InvalidOperationException();
  return *service;
}

}  // namespace

std::string DecodeTextData(const std::string& bytes) {
  return IsUtf16LittleEndian(bytes) ? ConvertUtf16LEToUtf8(bytes) : bytes;
}

void IndexServiceImpl::SetAttachmentTextExtractor(AttachmentTextExtractor extractor) {
  textExtractor_ = std::move(extractor);
}

void IndexServiceImpl::IndexNote(Note* note, const IndexOptions* options) {
  GuardInterface("IndexService::IndexNote", [&] {
    if (note == nullptr) throw InvalidArgumentException();
    // Null options mean default ones. The conditional makes a temporary copy in either case, and
    // binding it to the reference keeps it alive to the end of the lambda.
    const IndexOptions& chosen = options != nullptr ? *options : IndexOptions();
    mapper_.Save(note->GetId(), BuildIndexRowReusingMarkup(*note, chosen));
    // What this row computed is no longer behind.
    const auto pending = pending_.find(UuidToStdString(note->GetId()));
    // The row is saved by now, so a failed save has left the pending entry as it was.
    if (pending == pending_.end()) return;
    // A part that was just computed becomes one to skip later. If an entry wanted both parts and
    // this call had SkipAttachments set, SkipText turns true and the entry stays for the
    // attachments alone; once both are true nothing is left to do and it goes.
    pending->second.SkipText |= !chosen.SkipText;
    pending->second.SkipAttachments |= !chosen.SkipAttachments;
    if (pending->second.SkipText && pending->second.SkipAttachments) pending_.erase(pending);
  });
}

std::unique_ptr<IndexedNoteWalk> IndexServiceImpl::WalkStoredNotes() {
  // The slot may never have been set, or be set and hold no walk yet. Both are checked at the time
  // of the call, since the slot's content can change after SetStoredNotes.
  if (storedNotes_ == nullptr || !*storedNotes_) throw InvalidOperationException();
  return (*storedNotes_)->WalkNotesToIndex();
}

IndexedNoteValues IndexServiceImpl::ValuesOf(const Note& note) {
  IndexedNoteValues values;
  values.noteId = PocoValueOf(note.GetId());
  // The finder goes through FindAttribute, so that the same code uses the attribute memory during
  // a rebuild and the repository otherwise.
  ReadIndexedValues(
      note.GetAttributeValueMap(), [this](const Uuid& id) { return FindAttribute(id); }, values);
  return values;
}

void IndexServiceImpl::RebuildIndex() {
  // With no progress object nothing can stop the rebuild half way, so the result would be true and
  // is dropped.
  GuardInterface("IndexService::RebuildIndex", [&] { RebuildIndexUnguarded(nullptr); });
}

bool IndexServiceImpl::RebuildIndexReporting(IndexRebuildProgress* progress) {
  // Stays false when the progress object asks for a stop; a failure leaves as an exception from
  // the rebuild instead.
  bool rebuilt = false;
  GuardInterface("IndexService::RebuildIndexReporting",
                 [&] { rebuilt = RebuildIndexUnguarded(progress); });
  return rebuilt;
}

bool IndexServiceImpl::RebuildIndexUnguarded(IndexRebuildProgress* progress) {
  // One transaction: a failure or a stop half way leaves the old index as it was, not a partial
  // one.
  std::unordered_map<Poco::UUID, const Attribute*, PocoUuidHash> attributes;
  rebuildAttributes_ = &attributes;
  // Clears the member on every way out, by return or by exception. It is declared after the map it
  // guards and so runs first; without it the member would point to a local map that is gone.
  struct ForgetAttributes {
    decltype(rebuildAttributes_)& slot;
    ~ForgetAttributes() { slot = nullptr; }
  } forget{rebuildAttributes_};
  // Begun outside the try block: if this fails there is no transaction of this method to abandon.
  manager_.BeginTransaction();
  try {
    mapper_.BeginReplacingAll();
    // The stored notes' values come from one walk of the value rows, no note made for them;
    // begun after the table is made afresh, which no statement under way may see.
    const std::unique_ptr<IndexedNoteWalk> walk = WalkStoredNotes();
    uint64_t done = 0;
    // The markups of a batch are read here, on this thread with the file, while the batch before
    // is read aside; the rows of a batch are written while the next is.
    struct Batch {
      std::vector<IndexedNoteValues> notes;
      // How many entries of notes are valid. The vector itself keeps its full size from one
      // filling to the next, so entries past count are left over and must not be read.
      size_t count = 0;
      std::vector<MarkupTexts> texts;
      // Last, so that it goes first: its shares write into texts.
      std::vector<std::future<void>> reading;
    };
    // Two batches take turns. When an exception or a stop leaves this block, the destructors of
    // the futures wait for shares still running, so no thread writes into texts that are gone.
    std::array<Batch, 2> batches;
    bool more = true;
    const auto fill = [&](Batch& batch) {
      batch.notes.resize(kRebuildBatch);
      batch.count = 0;
      // Once Next has answered false it is not called again, and the entry it failed to fill is
      // not counted. With 600 notes the fillings give 512, 88 and 0.
      while (more && batch.count < kRebuildBatch && (more = walk->Next(batch.notes[batch.count]))) {
        IndexedNoteValues& values = batch.notes[batch.count++];
        // A note that the walk hands over as a loaded object is read from its own value map
        // instead of from the stored rows.
        if (values.loaded != nullptr) values = ValuesOf(*values.loaded);
      }
      // Sized before the threads start, because they keep references into this vector. It must not
      // change size again until FinishReadingAside has run for the batch.
      batch.texts.assign(batch.count, MarkupTexts());
      for (size_t i = 0; i < batch.count; ++i)
        batch.texts[i].markup = ContentMarkup(batch.notes[i]);
      batch.reading = StartReadingAside(batch.texts);
    };
    fill(batches[0]);
    // An empty batch ends the loop. With 600 notes, turn 0 writes 512 rows and turn 1 writes 88;
    // turn 2 finds the batch that turn 1 filled with nothing. An empty notebook writes no row but
    // still goes through EndReplacingAll and the commit.
    for (size_t turn = 0; batches[turn % 2].count != 0; ++turn) {
      Batch& batch = batches[turn % 2];
      // The other batch is free to be refilled here: it is either unused, on turn 0, or had its
      // shares finished and its rows written on the turn before.
      fill(batches[(turn + 1) % 2]);
      FinishReadingAside(batch.reading);
      for (size_t i = 0; i < batch.count; ++i) {
        const IndexedNoteValues& values = batch.notes[i];
        // The text is bound as the reading aside normalized it, never copied into the row.
        mapper_.AddRow(PocoUuid(values.noteId),
                       BuildIndexRowFrom(values, kTextGivenApart, batch.texts[i], false),
                       &batch.texts[i].normalizedText);
        // After every note: one note's attached files may take long to read.
        if (progress != nullptr && progress->NotesIndexed(++done)) {
          // A stop asked for after the very last note still gives up the whole rebuild, since
          // nothing has been committed yet.
          manager_.AbandonTransaction();
          return false;
        }
      }
    }
    mapper_.EndReplacingAll();
  } catch (...) {
    manager_.AbandonTransaction();
    throw;
  }
  // The walk and the batches ended with the try block, so no walk over the value rows is open at
  // the commit. The commit answers with a code, and anything but success is raised with that code.
  const ErrorCode result = manager_.Commit();
  if (result != ErrorCode::Success) throw CommitFailedException(result);
  return true;
}

// Begins no transaction and has no interface guard of its own: exceptions go straight to the
// caller.
void IndexServiceImpl::ReindexNoteTexts() {
  const std::unique_ptr<IndexedNoteWalk> walk = WalkStoredNotes();
  const IndexOptions withoutAttachments{.SkipAttachments = true};
  IndexedNoteValues values;
  while (walk->Next(values)) {
    if (values.loaded != nullptr) values = ValuesOf(*values.loaded);
    mapper_.Save(PocoUuid(values.noteId), BuildIndexRowOf(values, withoutAttachments));
  }
  // Reached only after every note was saved. A failure in the loop leaves both the pending entries
  // and the file's mark in place, so the texts still count as behind.
  pending_.clear();
  ConfigRepository(mapper_.GetSession()).WriteFlag(kSearchTextsBehindKey, false);
}

void IndexServiceImpl::IndexNoteLater(Note* note, const IndexOptions* options) {
  GuardInterface("IndexService::IndexNoteLater", [&] {
    if (note == nullptr) throw InvalidArgumentException();
    // The mark written below has to stand or fall with the change to the note, so a transaction
    // must be open already.
    if (!manager_.IsTransaction()) throw InvalidOperationException();
    // Every time, not once: the transaction that marked the file before may have rolled back.
    ConfigRepository(mapper_.GetSession()).WriteFlag(kSearchTextsBehindKey, true);
    const IndexOptions& asked = options != nullptr ? *options : IndexOptions();
    // An entry already there is kept and its options are narrowed below; a new one takes the asked
    // options as they are.
    const auto [pending, added] = pending_.try_emplace(UuidToStdString(note->GetId()), asked);
    if (added) return;
    // A part is skipped only if every request skipped it. A request with SkipText alone followed
    // by one with SkipAttachments alone leaves both false, so both parts are computed. IndexNote
    // works the other way and sets these flags as parts get done.
    pending->second.SkipText &= asked.SkipText;
    pending->second.SkipAttachments &= asked.SkipAttachments;
  });
}

void IndexServiceImpl::IndexPendingNotes() {
  GuardInterface("IndexService::IndexPendingNotes", [&] {
    if (pending_.empty()) return;
    // Joins a transaction that is already open and leaves its commit or rollback to whoever began
    // it; otherwise the rows and the cleared mark are committed together here.
    const bool own = !manager_.IsTransaction();
    if (own) manager_.BeginTransaction();
    try {
      NoteRepository& notes = Require(manager_.GetNoteRepository());
      for (const auto& [id, options] : pending_) {
        // A note removed meanwhile took its row with it.
        const PocoUuid noteId(id);
        if (Note* note = notes.Find(noteId))
          mapper_.Save(note->GetId(), BuildIndexRowReusingMarkup(*note, options));
      }
      // Written in the same transaction as the rows, so that a rollback brings the mark back
      // together with the old rows.
      ConfigRepository(mapper_.GetSession()).WriteFlag(kSearchTextsBehindKey, false);
    } catch (...) {
      if (own) manager_.AbandonTransaction();
      throw;
    }
    if (own) {
      const ErrorCode result = manager_.Commit();
      if (result != ErrorCode::Success) throw CommitFailedException(result);
    }
    // Comes last on purpose: when a save or an own commit fails, the entries remain for another
    // call.
    pending_.clear();
  });
}

// Neither reads nor changes the texts kept from earlier updates, unlike
// BuildIndexRowReusingMarkup.
IndexRow IndexServiceImpl::BuildIndexRow(const Note& note, const IndexOptions& options) {
  IndexedNoteValues values = ValuesOf(note);
  return BuildIndexRowOf(values, options);
}

// The values are not const because ContentMarkup may move the content out of them, so they serve
// for one row only.
IndexRow IndexServiceImpl::BuildIndexRowOf(IndexedNoteValues& values, const IndexOptions& options) {
  MarkupTexts texts;
  texts.markup = ContentMarkup(values);
  // The markup is read even when the text is skipped, because the row's has-tokens come from it
  // too.
  ReadMarkupTexts(texts, !options.SkipText);
  return BuildIndexRowFrom(values, options, texts, false);
}

void IndexServiceImpl::PrepareMarkup(const char* utf8, size_t size) {
  GuardInterface("IndexService::PrepareMarkup", [&] {
    if (utf8 == nullptr) throw InvalidArgumentException();
    // Copied, since the reading goes on after this call has returned and the caller's buffer may
    // be gone by then.
    std::string markup(utf8, size);
    // A reading still under way is waited for here: one at a time is enough.
    if (prepared_.valid()) prepared_.wait();
    // The lambda holds its own copy of the markup and uses no member, so the service can go on
    // working while it runs.
    prepared_ = std::async(std::launch::async, [markup]() {
      MarkupTexts texts;
      texts.markup = markup;
      ReadMarkupTexts(texts, true);
      texts.normalizedText = NormalizeIndexText(texts.text);
      texts.hasNormalizedText = true;
      return texts;
    });
    // Set only after the launch has succeeded. If it throws, the earlier markup and its future
    // still belong together.
    preparedMarkup_ = std::move(markup);
  });
}

// Waits for the reading if it is still under way. Getting the result empties the future, so one
// preparation can be taken only once, and a second call with the same markup answers false.
bool IndexServiceImpl::TakePreparedMarkup(const std::string& markup) {
  if (!prepared_.valid() || markup != preparedMarkup_) return false;
  preparedMarkup_.clear();
  try {
    // If the reading failed, this throws before the assignment, and lastMarkup_ keeps the texts it
    // had.
    lastMarkup_ = prepared_.get();
  } catch (...) {
    // Read here instead; the reading's failure, if it is one, shows there.
    return false;
  }
  mapper_.RememberNormalizedText(lastMarkup_.text, lastMarkup_.normalizedText);
  return true;
}

IndexRow IndexServiceImpl::BuildIndexRowReusingMarkup(const Note& note,
                                                      const IndexOptions& options) {
  IndexedNoteValues values = ValuesOf(note);
  std::string markup = ContentMarkup(values);
  const bool withText = !options.SkipText;
  // The answer is not needed: after a success lastMarkup_ holds this markup and the test below
  // sees it.
  if (markup != lastMarkup_.markup) TakePreparedMarkup(markup);
  // Texts read with the note text also serve an update that skips it, but not the reverse. After
  // an update with SkipText, one for the same markup that wants the text has to read again.
  if (markup != lastMarkup_.markup || (withText && !lastMarkup_.hasText)) {
    // Made aside, so that a failure half way leaves no texts that belong to no markup.
    MarkupTexts texts;
    texts.markup = std::move(markup);
    ReadMarkupTexts(texts, withText);
    lastMarkup_ = std::move(texts);
  }
  return BuildIndexRowFrom(values, options, lastMarkup_, true);
}

std::vector<std::future<void>> IndexServiceImpl::StartReadingAside(
    std::vector<MarkupTexts>& texts) {
  // Holds the vector by reference, so the caller must keep it alive and unmoved. The ranges do not
  // overlap, so each text is written by one thread and no lock is needed.
  const auto read = [&texts](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      ReadMarkupTexts(texts[i], true);
      texts[i].normalizedText = NormalizeIndexText(texts[i].text);
      texts[i].hasNormalizedText = true;
    }
  };
  // Rounded up so that no text is left over: 512 texts give shares of 171, 171 and 170, and 2
  // texts give two shares of one. For no texts the share is 0, but the loop below then does not
  // run.
  const size_t share = (texts.size() + kRebuildThreads - 1) / kRebuildThreads;
  std::vector<std::future<void>> shares;
  for (size_t from = 0; from < texts.size(); from += share)
    shares.push_back(
        std::async(std::launch::async, read, from, std::min(from + share, texts.size())));
  return shares;
}

void IndexServiceImpl::FinishReadingAside(std::vector<std::future<void>>& shares) {
  // Every share is waited for before a failure leaves: they write into the texts.
  std::exception_ptr failure;
  for (std::future<void>& share : shares) {
    try {
      share.get();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  shares.clear();
  if (failure) std::rethrow_exception(failure);
}

void IndexServiceImpl::ReadMarkupTexts(MarkupTexts& texts, bool withText) {
  // The markup is read once for its has-tokens and its text: the elements the finders look
  // for are the same whether the blanks between them are kept or not.
  tinyxml2::XMLDocument content(kNodusProcessEntities, kNodusWhitespace);
  // Markup that cannot be read gives no tokens and an empty text rather than a failure, so the
  // note is still indexed by its other values.
  const bool read = IsRead(ReadNodus(content, texts.markup, NodusBlanks::Kept));
  if (read) texts.tokens = FindDocumentHasTokens(content);
  if (withText) texts.text = read ? ExtractTextFromDocument(content, LineEnding::Lf) : "";
  // Records that the text was asked for, not that there is any. Unreadable or empty markup is
  // therefore not read again for its text on the next update.
  texts.hasText = withText;
}

std::string IndexServiceImpl::AttachmentTextReusing(Resource& resource,
                                                    std::map<std::string, std::string>& reused) {
  // The digest changes with the bytes and the extension chooses the reader, so a change to either
  // misses the remembered text. The line feeds keep the three parts apart.
  std::string key = UuidToStdString(resource.GetId()) + kLineFeed + resource.GetSha1().c_str() +
                    kLineFeed + resource.GetExtension().c_str();
  const auto known = lastAttachmentTexts_.find(key);
  std::string text = known != lastAttachmentTexts_.end() ? known->second : AttachmentText(resource);
  // Empty texts are remembered as well, so a file that gave nothing is not read again while it
  // stays the same.
  reused[std::move(key)] = text;
  return text;
}

IndexRow IndexServiceImpl::BuildIndexRowFrom(const IndexedNoteValues& values,
                                             const IndexOptions& options, const MarkupTexts& texts,
                                             bool reuse) {
  IndexRow row;
  row.Title = values.title;
  row.Tags = BuildTagsText(values);
  row.Template = BuildTemplateText(values);
  row.Comment = values.comment;
  row.Url = values.url;
  std::string custom;
  for (const IndexedNoteValues::UserValue& user : values.userValues) {
    // Each text ends with a line feed, so "a" and "b" give "a", line feed, "b", line feed. Values
    // without text count only for the has-tokens.
    if (user.hasText) custom += user.text + kLineFeed;
  }
  row.Custom = std::move(custom);
  row.Has = BuildHasTokens(values, texts.tokens);
  if (!options.SkipText) row.Text = texts.text;
  // Fetched even when attachments are skipped, since the file names and types below need them.
  const std::vector<Resource*> resources = IndexedResources(values);
  if (!options.SkipAttachments) {
    std::string attachments;
    std::map<std::string, std::string> reused;
    for (Resource* resource : resources) {
      const std::string text =
          reuse ? AttachmentTextReusing(*resource, reused) : AttachmentText(*resource);
      if (!text.empty()) attachments += text + kLineFeed;
    }
    // Assigned even when no file gave any text; with SkipAttachments the field is left untouched.
    row.Attachments = attachments;
    // Replaces the whole memory, so it holds only this note's files and does not grow from note to
    // note. An update that skips attachments keeps the earlier memory.
    if (reuse) lastAttachmentTexts_ = std::move(reused);
  }
  // Names and types are added in the same order, one line each. Links are included here although
  // they give no attachment text.
  for (Resource* resource : resources) {
    row.FileName += std::string(resource->GetFileName().c_str()) + kLineFeed;
    row.FileType += std::string(resource->GetExtension().c_str()) + kLineFeed;
  }
  return row;
}

std::string IndexServiceImpl::BuildTagsText(const IndexedNoteValues& values) {
  if (values.tagIds.empty()) return std::string();
  TagRepository& repository = Require(manager_.GetTagRepository());
  // The list only borrows the tags; its policy releases nothing when it goes.
  VectorList<Tag*, NoReleasePolicy> tags;
  for (const Poco::UUID& id : values.tagIds) {
    // Ids without a tag are passed over, and if none is left the tag service is not asked at all.
    if (Tag* tag = repository.Find(PocoUuid(id))) tags.Add(tag);
  }
  if (tags.IsEmpty()) return std::string();
  const DestroyingPtr<String> joined(
      Require(manager_.GetTagService()).JoinLineages(tags, StringImpl(kTagSeparator)));
  return joined ? std::string(joined->c_str()) : std::string();
}

std::string IndexServiceImpl::BuildTemplateText(const IndexedNoteValues& values) {
  if (values.templateId.isNull()) return std::string();
  // A template that cannot be found gives an empty text, not a failure.
  const Note* templateNote =
      Require(manager_.GetNoteRepository()).Find(PocoUuid(values.templateId));
  return templateNote != nullptr ? SystemTextOf(*templateNote, SystemAttribute::TemplateName)
                                 : std::string();
}

const Attribute* IndexServiceImpl::FindAttribute(const Uuid& id) {
  AttributeRepository& attributes = Require(manager_.GetAttributeRepository());
  if (rebuildAttributes_ == nullptr) return attributes.Find(id);
  // An id without an attribute is remembered as null, so a rebuild looks it up once and not again
  // for each note that has a value for it.
  const auto [known, added] = rebuildAttributes_->try_emplace(PocoValueOf(id), nullptr);
  if (added) known->second = attributes.Find(id);
  return known->second;
}

std::string IndexServiceImpl::BuildHasTokens(const IndexedNoteValues& values,
                                             const std::set<std::string>& markupTokens) {
  std::vector<std::string> tokens;
  const auto& system = SystemAttributeHasTokens();
  for (size_t i = 0; i < system.size(); ++i) {
    // Bit i stands for entry i of the token table, the same order in which ReadIndexedValues sets
    // the bits. A value of 5 has bits 0 and 2 set and adds the first and third tokens.
    if ((values.systemHas & (uint32_t{1} << i)) != 0) tokens.push_back(system[i].second);
  }
  // Two values of the same attribute type add their token twice; nothing here removes duplicates.
  for (const IndexedNoteValues::UserValue& user : values.userValues) {
    for (const auto& [type, token] : AttributeTypeHasTokens()) {
      if (type != user.type) continue;
      tokens.push_back(token);
      break;
    }
  }
  for (const std::string& token : markupTokens) tokens.push_back(token);
  return JoinWithBlanks(tokens);
}

std::vector<Resource*> IndexServiceImpl::ResourcesOf(const std::vector<Poco::UUID>& ids) {
  std::vector<Resource*> resources;
  // Returns before the repository is required, so a note without files needs none.
  if (ids.empty()) return resources;
  ResourceRepository& repository = Require(manager_.GetResourceRepository());
  for (const Poco::UUID& id : ids) {
    if (Resource* resource = repository.Find(PocoUuid(id))) resources.push_back(resource);
  }
  return resources;
}

std::vector<Resource*> IndexServiceImpl::IndexedResources(const IndexedNoteValues& values) {
  std::vector<Resource*> resources = ResourcesOf(values.attachmentIds);
  for (Resource* external : ResourcesOf(values.externalContentIds)) resources.push_back(external);
  return resources;
}

// Tries the loaded resource, then the content read with the values, then the stored data. The
// order matters: either of the last two may be older than what is in memory.
std::string IndexServiceImpl::ContentMarkup(IndexedNoteValues& values) {
  if (values.contentIds.empty()) return std::string();
  // Only the first content id counts; ReadIndexedValues sorts them, so the choice does not depend
  // on the order in the note.
  const PocoUuid id(values.contentIds.front());
  // A loaded resource may hold bytes not written yet. Any other is taken as the reading gave
  // it, or read from its row with no resource made for it: a rebuild reads every note's content
  // once.
  UnitOfWork* work = manager_.GetUnitOfWork();
  if (Entity* loaded = work ? work->FindLoaded(id, EntityType::Resource) : nullptr) {
    if (auto* resource = dynamic_cast<Resource*>(loaded)) return ToStdString(resource->GetData());
  }
  // Moves the content out, so a second call with the same values would not get it again.
  if (values.contentRead) return std::move(values.content);
  const DestroyingPtr<LargeObject> data(Require(manager_.GetResourceService()).GetData(id));
  return data ? ToStdString(*data) : std::string();
}

std::string IndexServiceImpl::AttachmentText(Resource& resource) const {
  if (resource.IsLink()) return std::string();
  const std::string extension = resource.GetExtension().c_str();
  // This type goes to the text extraction as it is, while the HTML types below are first decoded
  // and cut down to their cleaned body.
  if (SameTexts(extension, kNodusExtension)) {
    return ExtractTextFromHtmlStdString(ToStdString(resource.GetData()), LineEnding::Lf);
  }
  if (IsOneOf(extension, kHtmlExtensions)) {
    const std::string body =
        CleanHtml(DecodeTextData(ToStdString(resource.GetData())), HtmlOutputPart::Body);
    return ExtractTextFromHtmlStdString(body, LineEnding::Lf);
  }
  if (IsOneOf(extension, kTextExtensions)) return DecodeTextData(ToStdString(resource.GetData()));
  // Reached only by extensions that none of the branches above took, so an extractor cannot
  // replace the built-in reading of those.
  if (textExtractor_ == nullptr) return std::string();
  const DestroyingPtr<String> text(textExtractor_(resource));
  // The extractor must answer a String; a null one counts as no text rather than a crash.
  return text ? std::string(text->c_str()) : std::string();
}

}  // namespace KestrinCore
