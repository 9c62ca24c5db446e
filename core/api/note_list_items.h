// The rows the note repository's list and search enumerators hand out. An item belongs to its
// enumerator and changes its contents on the next MoveNext: copy what is needed first. The
// texts and ids are the item's own.
#pragma once

#include <cstdint>

namespace KestrinCore {

class String;
class Uuid;
class Value;

class FilteredItem {
 public:
  virtual const Uuid& GetNoteId() const = 0;
  // Null when the perspective does not group; the null value of the group's type when the
  // note has no value to group by.
  virtual const Value* GetGroupValue() const = 0;
  virtual ~FilteredItem() = default;
};

class HeadingItem {
 public:
  virtual const Uuid& GetNoteId() const = 0;
  virtual bool HasParent() const = 0;
  // Empty without a title.
  virtual const String& GetTitle() const = 0;
  // 0 without an icon.
  virtual int32_t GetIcon() const = 0;
  virtual ~HeadingItem() = default;
};

class SearchItem {
 public:
  virtual const Uuid& GetNoteId() const = 0;
  virtual const String& GetTitle() const = 0;
  virtual int32_t GetIcon() const = 0;
  // The note's Updated value as stored, 0 without one.
  virtual int64_t GetUpdated() const = 0;
  virtual const Uuid& GetSectionId() const = 0;
  // A few words of the note text around the first hit, "..." where it is cut.
  virtual const String& GetExcerpt() const = 0;
  virtual ~SearchItem() = default;
};

}  // namespace KestrinCore
