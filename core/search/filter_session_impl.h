// The hits of one search within one section, materialised once in a temporary table of the
// notebook connection with an index on note_id, so that asking for each note shown is a single
// indexed lookup instead of a new full-text search.
#pragma once

#include <memory>
#include <string>

#include "api/filter_session.h"
#include "search/search_query_tree.h"

namespace Poco::Data {
class Session;
}

namespace KestrinCore {

class FilterSessionImpl : public FilterSession {
 public:
  // The session is borrowed, the query taken. The table is "temp.filter_" and the suffix; a
  // suffix of other characters than ASCII letters, digits and "_" is refused
  // (InvalidArgumentException), so no caller can name a table of the notebook. Errors of the
  // database and the generators pass out and no session exists.
  FilterSessionImpl(Poco::Data::Session& session, std::unique_ptr<SearchQueryBase> query,
                    const Uuid& sectionId, const std::string& suffix);
  // Drops the table; a failure (the connection is gone) is logged, never raised.
  ~FilterSessionImpl() override;
  FilterSessionImpl(const FilterSessionImpl&) = delete;
  FilterSessionImpl& operator=(const FilterSessionImpl&) = delete;

  void Destroy() override { delete this; }
  bool ContainsNote(const Uuid& noteId) override;

  // "temp.filter_" and the suffix.
  const std::string& GetTableName() const { return tableName_; }

 private:
  void CreateResultTable(const Uuid& sectionId);

  Poco::Data::Session& session_;
  std::unique_ptr<SearchQueryBase> query_;
  std::string name_;
  std::string tableName_;
};

}  // namespace KestrinCore
