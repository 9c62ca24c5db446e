// The light reads behind a view's note list: the notes a perspective shows, in its group and
// sort order with their group values, and the headings (title, icon, parent or not) of a
// section's notes. Both run their statement at the first MoveNext, pass database errors out of
// it, and reuse one item for every row: GetCurrent is null before the first row.
#pragma once

#include <memory>
#include <string>

#include "api/collections.h"
#include "api/note_list_items.h"
#include "api/object_deleter.h"
#include "api/order_spec.h"
#include "api/value.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "storage/select_statement.h"

namespace Poco::Data {
class RecordSet;
class Session;
}  // namespace Poco::Data

namespace KestrinCore {

class FilteredItemImpl : public FilteredItem {
 public:
  const Uuid& GetNoteId() const override { return noteId_; }
  const Value* GetGroupValue() const override { return groupValue_.get(); }
  void SetNoteId(const Uuid& id) { noteId_ = PocoUuid(id); }
  void SetGroupValue(Value* value) { groupValue_.reset(value); }

 private:
  PocoUuid noteId_;
  DestroyingPtr<Value> groupValue_;
};

class FilteredItemEnumeratorImpl : public Enumerator<const FilteredItem*> {
 public:
  // The script is complete (placeholders expanded, values escaped), its last statement the
  // SELECT; the grouping is cloned when not null, and then every item carries the value of the
  // statement's "g1" column.
  FilteredItemEnumeratorImpl(Poco::Data::Session& session, SqlScript script,
                             const OrderSpec* groupSpec);
  ~FilteredItemEnumeratorImpl() override;

  void Destroy() override { delete this; }
  bool MoveNext() override;
  const FilteredItem* GetCurrent() override { return current_.get(); }

 private:
  void ReadRow();

  Poco::Data::Session& session_;
  SqlScript script_;
  DestroyingPtr<OrderSpec> groupSpec_;
  std::unique_ptr<Poco::Data::RecordSet> rows_;
  bool more_ = false;
  std::unique_ptr<FilteredItemImpl> current_;
};

class HeadingItemImpl : public HeadingItem {
 public:
  const Uuid& GetNoteId() const override { return noteId_; }
  bool HasParent() const override { return hasParent_; }
  const String& GetTitle() const override { return title_; }
  int32_t GetIcon() const override { return icon_; }
  void Set(const Uuid& noteId, bool hasParent, std::string title, int32_t icon);

 private:
  PocoUuid noteId_;
  bool hasParent_ = false;
  StringImpl title_;
  int32_t icon_ = 0;
};

class HeadingItemEnumeratorImpl : public Enumerator<const HeadingItem*> {
 public:
  // Every section's notes for the null section id; in the order the database returns them.
  HeadingItemEnumeratorImpl(Poco::Data::Session& session, const Uuid& sectionId);
  ~HeadingItemEnumeratorImpl() override;

  void Destroy() override { delete this; }
  bool MoveNext() override;
  const HeadingItem* GetCurrent() override { return current_.get(); }

 private:
  void ReadRow();

  Poco::Data::Session& session_;
  SqlScript script_;
  std::unique_ptr<Poco::Data::RecordSet> rows_;
  bool more_ = false;
  std::unique_ptr<HeadingItemImpl> current_;
};

}  // namespace KestrinCore
