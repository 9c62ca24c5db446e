/*
 * Turns the rows of a select script into list items, one per MoveNext. Step creates the record set
 * on the first call and moves its cursor on later ones, then ReadRow copies the row into the
 * enumerator's single item. The filtered reader gets its script from the caller, while the heading
 * reader builds one from the section id. Both hold the session by reference, so it must outlive
 * them.
 */
#include "search/note_list_enumerators.h"

#include <Poco/Data/RecordSet.h>

#include "base/boundary_guard.h"
#include "schema/system_attributes.h"
#include "sql/format_sql.h"
#include "storage/select_statement.h"
#include "values/value_conversion.h"

namespace KestrinCore {
namespace {

// The attribute ids are tested in the joins and not in the WHERE, so a note without a title or an
// icon still gives a row, with null in that column.
constexpr char kHeadingStatement[] =
    "SELECT n.id as id, n.parent_id as parent_id, tav.text_value as title, iav.number_value as "
    "icon\n"
    "FROM {note} n\n"
    "LEFT OUTER JOIN {attribute_value} tav ON tav.note_id = n.id\n"
    "AND tav.attribute_id = %s\n"
    "LEFT OUTER JOIN {attribute_value} iav ON iav.note_id = n.id\n"
    "AND iav.attribute_id = %s\n"
    "WHERE %s\n";
// True for every row, so the statement keeps its WHERE when no section is given.
constexpr char kAllSections[] = "1";

// Runs the statement on the first call, then moves on; false past the last row.
bool Step(Poco::Data::Session& session, const SqlScript& script,
          std::unique_ptr<Poco::Data::RecordSet>& rows, bool& more) {
  // No record set yet means the first call. If running the script throws, rows stays null and the
  // next call runs it again.
  if (!rows) {
    rows = ExecuteSelectScript(session, script);
    more = rows->moveFirst();
  } else if (more) {
    more = rows->moveNext();
  }
  // Once more is false it stays so: further calls neither rerun the statement nor move the cursor.
  return more;
}

}  // namespace

FilteredItemEnumeratorImpl::FilteredItemEnumeratorImpl(Poco::Data::Session& session,
                                                       SqlScript script, const OrderSpec* groupSpec)
    : session_(session),
      script_(std::move(script)),
      groupSpec_(groupSpec != nullptr ? groupSpec->Clone() : nullptr) {}

// Defined here because the header only declares RecordSet, and the unique_ptr needs the complete
// type to delete it.
FilteredItemEnumeratorImpl::~FilteredItemEnumeratorImpl() = default;

bool FilteredItemEnumeratorImpl::MoveNext() {
  return GuardInterface("FilteredItemEnumerator::MoveNext", [&]() -> bool {
    // Past the last row the item is left alone, so GetCurrent goes on returning the last row's
    // values.
    if (!Step(session_, script_, rows_, more_)) return false;
    ReadRow();
    return true;
  });
}

void FilteredItemEnumeratorImpl::ReadRow() {
  // The same item is refilled for each row, so a pointer taken from GetCurrent shows the new row
  // after the next MoveNext.
  if (!current_) current_ = std::make_unique<FilteredItemImpl>();
  current_->SetNoteId(PocoUuid((*rows_)["id"].convert<std::string>()));
  if (groupSpec_) {
    // Column "g1" is read only with a grouping, as a script without one need not have it. The item
    // takes ownership of the new value.
    current_->SetGroupValue(CreateGroupValueFrom(groupSpec_->GetAttributeId(),
                                                 groupSpec_->GetValueType(), (*rows_)["g1"]));
  }
}

void HeadingItemImpl::Set(const Uuid& noteId, bool hasParent, std::string title, int32_t icon) {
  noteId_ = PocoUuid(noteId);
  hasParent_ = hasParent;
  title_ = StringImpl(std::move(title));
  icon_ = icon;
}

HeadingItemEnumeratorImpl::HeadingItemEnumeratorImpl(Poco::Data::Session& session,
                                                     const Uuid& sectionId)
    : session_(session) {
  SqlParameters ids;
  const std::string title = ids.Add(UuidToStdString(SystemAttributeIdAt(SystemAttribute::Title)));
  const std::string icon = ids.Add(UuidToStdString(SystemAttributeIdAt(SystemAttribute::Icon)));
  const std::string where = sectionId.IsNull()
                                ? std::string(kAllSections)
                                : "n.section_id = " + ids.Add(UuidToStdString(sectionId));
  script_ = SqlScript({FormatSql(kHeadingStatement, title, icon, where)}, std::move(ids));
}

HeadingItemEnumeratorImpl::~HeadingItemEnumeratorImpl() = default;

bool HeadingItemEnumeratorImpl::MoveNext() {
  return GuardInterface("HeadingItemEnumerator::MoveNext", [&]() -> bool {
    if (!Step(session_, script_, rows_, more_)) return false;
    ReadRow();
    return true;
  });
}

void HeadingItemEnumeratorImpl::ReadRow() {
  Poco::Data::RecordSet& row = *rows_;
  const Poco::Dynamic::Var title = row["title"];
  const Poco::Dynamic::Var icon = row["icon"];
  if (!current_) current_ = std::make_unique<HeadingItemImpl>();
  // Converting an empty Var throws, hence the tests for null first. A note without an icon gets 0,
  // the same as one whose stored icon is 0.
  current_->Set(PocoUuid(row["id"].convert<std::string>()), !row["parent_id"].isEmpty(),
                title.isEmpty() ? std::string() : title.convert<std::string>(),
                icon.isEmpty() ? 0 : icon.convert<int32_t>());
}

}  // namespace KestrinCore
