// Search results: one item per hit of a search-language query over the full-text index, with
// the note's title, icon, update time, section and a short excerpt of its text. The statement
// is built at the first MoveNext and steps one hit per MoveNext, so that a caller who reads the
// first rows of many hits pays for those rows alone; an excerpt, which reads and splits the
// hit's whole text, is made with its row while the caller asks for each row's, and otherwise
// only when its item is asked for it. Until the last hit or the enumerator's end the
// statement keeps its read of the notebook open. MoveNext never raises: an error (a malformed
// expression, a lost connection) is logged and answers "no more hits". Its statements are lent
// by the session's pool and given back at its end, so that a search of the same shape as one
// before it runs without compiling again.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "api/collections.h"
#include "api/note_list_items.h"
#include "api/nullable.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "search/search_query_tree.h"
#include "storage/prepared_statement.h"

namespace KestrinCore {

class SearchItemEnumeratorImpl;

class SearchItemImpl : public SearchItem {
 public:
  const Uuid& GetNoteId() const override { return noteId_; }
  const String& GetTitle() const override { return title_; }
  int32_t GetIcon() const override { return icon_; }
  int64_t GetUpdated() const override { return updated_; }
  const Uuid& GetSectionId() const override { return sectionId_; }
  // Made at the first call when the item came without one; empty when that fails.
  const String& GetExcerpt() const override;

  void Set(const PocoUuid& noteId, std::string_view title, int32_t icon, int64_t updated,
           const PocoUuid& sectionId, std::string_view excerpt);
  // The excerpt is left to the enumerator, from the hit's row of the full-text index.
  void SetExcerptSource(SearchItemEnumeratorImpl* source, int64_t indexRow);
  // The excerpt was asked for since the last Set.
  bool ExcerptAsked() const { return excerptAsked_; }

 private:
  PocoUuid noteId_{Poco::UUID::null()};
  StringImpl title_;
  int32_t icon_ = 0;
  int64_t updated_ = 0;
  PocoUuid sectionId_{Poco::UUID::null()};
  mutable StringImpl excerpt_;
  mutable SearchItemEnumeratorImpl* excerptSource_ = nullptr;
  mutable bool excerptAsked_ = false;
  int64_t indexRow_ = 0;
};

class SearchItemEnumeratorImpl : public Enumerator<const SearchItem*> {
 public:
  // The statements are lent by the session's pool, the query is taken; the scope is copied: a
  // section, or the null id for every section outside the deleted items. A null or negative
  // limit returns every hit. Without excerpts every item's excerpt is empty, without
  // withUpdated every Updated 0. A note id other than the null id keeps that note's hit alone.
  SearchItemEnumeratorImpl(const std::weak_ptr<StatementPool>& statements,
                           std::unique_ptr<SearchQueryBase> query, const Uuid& scope,
                           const Nullable<int32_t>& limit, bool withExcerpts = true,
                           bool withUpdated = true, const Uuid& noteId = NullUuid());
  ~SearchItemEnumeratorImpl() override;

  void Destroy() override { delete this; }
  bool MoveNext() override;
  // Null before the first hit; the same item is overwritten by every MoveNext.
  const SearchItem* GetCurrent() override { return current_.get(); }
  // The excerpt of the hit in that row of the full-text index.
  std::string ExcerptOf(int64_t indexRow);

 private:
  bool RunSearch();
  bool ReadRow();
  // The notebook's icons by note id; false when there are too many to read at the start.
  bool ReadIcons();
  int32_t IconOf(const std::string& noteId) const;

  std::weak_ptr<StatementPool> statements_;
  std::unique_ptr<SearchQueryBase> query_;
  PocoUuid scope_;
  Nullable<int32_t> limit_;
  bool withExcerpts_;
  bool withUpdated_;
  PocoUuid noteId_;
  std::string matchText_;
  LentStatement rows_;
  // The icons come with the rows; otherwise they were read at the start.
  bool iconJoin_ = true;
  std::unordered_map<std::string, int32_t> icons_;
  // The excerpts come with the rows.
  bool excerptColumn_ = false;
  // Bound to the statement: the next row makes its excerpt with it.
  bool excerptWanted_ = true;
  // The texts of the last row's ids, and the section's id parsed.
  std::string idText_;
  std::string sectionText_;
  PocoUuid sectionId_{Poco::UUID::null()};
  // The MATCH's rows with their excerpts, stepped as far as the rows asked for, and the
  // excerpt of one row under the same MATCH; compiled at the first excerpt asked for.
  std::string excerptsSql_;
  LentStatement excerptRows_;
  bool excerptRowsStepped_ = false;
  bool excerptRowsMore_ = false;
  int64_t excerptRowId_ = 0;
  std::string excerptSql_;
  LentStatement excerpts_;
  bool more_ = false;
  std::unique_ptr<SearchItemImpl> current_;
};

}  // namespace KestrinCore
