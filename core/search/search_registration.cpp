#include "search/search_registration.h"

#include <array>
#include <memory>

#include "api/object_deleter.h"
#include "api/perspective.h"
#include "api/search.h"
#include "base/boundary_guard.h"
#include "base/string_impl.h"
#include "search/filter_session_impl.h"
#include "search/fts5_query_generation.h"
#include "search/index_service_impl.h"
#include "search/note_filter_queries.h"
#include "search/note_list_enumerators.h"
#include "search/note_result_factories.h"
#include "search/search_item_enumerator_impl.h"
#include "search/search_query_parser.h"
#include "search/search_term_expander.h"
#include "search/search_texts.h"
#include "storage/prepared_statement.h"
#include "storage/subsystem_registry.h"

namespace KestrinCore {
namespace {

// The default column of field-less terms by the filter bar's column kind, 1 to 7.
constexpr std::array<const char*, 7> kDefaultColumns = {"value", "title", "tag", "comment",
                                                        "url",   "text",  "file"};

class SearchNoteResultFactories : public NoteResultFactories {
 public:
  // Every search and filter first writes the index rows left for later, so that none finds a
  // note by the text it had before the last words typed.
  SearchNoteResultFactories(Poco::Data::Session& session,
                            const std::unique_ptr<NoteFilterQueries>& filterQueries,
                            IndexService& index)
      : session_(session),
        filterQueries_(filterQueries),
        index_(index),
        statements_(std::make_shared<StatementPool>(session)) {}

  FilterSession* CreateFilterSession(const std::string& text, int32_t columnKind, bool keepTerms,
                                     const Uuid& sectionId, const std::string& suffix) override {
    IndexPendingNotes();
    std::unique_ptr<SearchQueryBase> query = ParseForSearch(text);
    if (query && columnKind >= 1 && columnKind <= static_cast<int32_t>(kDefaultColumns.size())) {
      Fts5DefaultColumnSetter defaults(kDefaultColumns[columnKind - 1]);
      query->Accept(defaults);
    }
    if (query && !keepTerms) {
      SearchTermExpander expander;
      query->Accept(expander);
    }
    return new FilterSessionImpl(session_, std::move(query), sectionId, suffix);
  }

  Enumerator<const FilteredItem*>* CreateFilteredItemEnumerator(const Uuid& sectionId,
                                                                const Perspective& perspective,
                                                                const OrderSpec* order) override {
    if (!filterQueries_) throw InvalidOperationException();
    IndexPendingNotes();
    // The script comes expanded, with the user's texts in it: expanding again would rewrite a
    // typed "{tag}" into a table name.
    return new FilteredItemEnumeratorImpl(
        session_, filterQueries_->SelectPerspectiveNotes(perspective, order, sectionId),
        perspective.GetGroupSpec());
  }

  Enumerator<const HeadingItem*>* CreateHeadingItemEnumerator(const Uuid& sectionId) override {
    return new HeadingItemEnumeratorImpl(session_, sectionId);
  }

  Enumerator<const SearchItem*>* CreateSearchItemEnumerator(const std::string& text,
                                                            const Uuid& scope,
                                                            const Nullable<int32_t>& limit,
                                                            bool withExcerpts, bool withUpdated,
                                                            const Uuid& noteId) override {
    IndexPendingNotes();
    return new SearchItemEnumeratorImpl(statements_, ParseForSearch(text), scope, limit,
                                        withExcerpts, withUpdated, noteId);
  }

 private:
  // A row that cannot be written now (a full disk) leaves the search to the rows as they are:
  // the file stays marked, and the rows are tried again with the next search.
  void IndexPendingNotes() noexcept {
    try {
      index_.IndexPendingNotes();
    } catch (...) {
      LogCurrentException("Writing the index rows left for later before a search");
    }
  }

  Poco::Data::Session& session_;
  const std::unique_ptr<NoteFilterQueries>& filterQueries_;
  IndexService& index_;
  // The searches' statements, compiled once for every search of the same shape.
  const std::shared_ptr<StatementPool> statements_;
};

// The entity manager owns the mapper through the service that borrows it.
class NotebookIndexService final : public IndexServiceImpl {
 public:
  NotebookIndexService(EntityManager& manager, std::unique_ptr<SearchIndexMapper> mapper)
      : IndexServiceImpl(manager, *mapper), mapper_(std::move(mapper)) {}

 private:
  std::unique_ptr<SearchIndexMapper> mapper_;
};

}  // namespace

void RegisterSearch(SubsystemRegistry& registry) {
  ServiceSlots& services = registry.Services();
  auto index = std::make_unique<NotebookIndexService>(
      registry.GetEntityManager(), std::make_unique<SearchIndexMapper>(registry.GetSession()));
  NotebookIndexService* service = index.get();
  service->SetStoredNotes(&services.notesToIndex);
  services.index = std::move(index);
  services.noteResults = std::make_unique<SearchNoteResultFactories>(
      registry.GetSession(), services.noteFilterQueries, *service);
  registry.AddFollowUp(SchemaFollowUp::RebuildIndex, [service] { service->RebuildIndex(); });
  registry.AddFollowUp(SchemaFollowUp::ReindexNoteTexts,
                       [service] { service->ReindexNoteTexts(); });
}

}  // namespace KestrinCore
