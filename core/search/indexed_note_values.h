// What a note's index row is made of: taken from the values of a note at hand, or read straight
// from a stored note's value rows by the notes subsystem, so that a rebuild need not make a note
// object for every note. Both readings give the same for the same values.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <Poco/UUID.h>

#include "api/attribute_type.h"

namespace KestrinCore {

class Attribute;
class AttributeValueMap;
class Note;
class Uuid;

struct IndexedNoteValues {
  // A note in memory is indexed from its instance: only this and the id are set then.
  Note* loaded = nullptr;
  Poco::UUID noteId;
  std::string title;
  std::string comment;
  std::string url;
  // Null for none.
  Poco::UUID templateId;
  // Each in its ids' canonical order: a collection keeps its elements in no order of its own.
  std::vector<Poco::UUID> tagIds;
  std::vector<Poco::UUID> contentIds;
  // The stored bytes of the first content id, when the reading gave them: a walk reads them with
  // the rows.
  bool contentRead = false;
  std::string content;
  std::vector<Poco::UUID> attachmentIds;
  std::vector<Poco::UUID> externalContentIds;
  // Bit i: the note holds a non-null value of SystemAttributeHasTokens()[i].
  uint32_t systemHas = 0;
  // A non-null value of a user attribute: its type, and the text of a text or a text list.
  struct UserValue {
    Poco::UUID attributeId;
    AttributeType type;
    bool hasText;
    std::string text;
  };
  // By attribute id.
  std::vector<UserValue> userValues;
};

// The attribute of an id, null for an unknown one.
using IndexedAttributeFinder = std::function<const Attribute*(const Uuid&)>;

// Fills values (but loaded, noteId and the content read) from the map, as the index reads a
// note's values.
void ReadIndexedValues(const AttributeValueMap& map, const IndexedAttributeFinder& find,
                       IndexedNoteValues& values);
// The has-token bit of the system attribute at the index; 0 for one without a has-token.
uint32_t SystemHasBit(int32_t systemIndex);

// One walk over the stored notes a rebuild indexes: every note but the templates, in the order
// of their ids.
class IndexedNoteWalk {
 public:
  virtual ~IndexedNoteWalk() = default;
  // The next note's values; false after the last.
  virtual bool Next(IndexedNoteValues& values) = 0;
};

// Offered by the notes subsystem through the registry, as the notes sit above the index.
class StoredNotesToIndex {
 public:
  virtual ~StoredNotesToIndex() = default;
  // Writes the notes' pending changes first. The walk reads the note and value tables while
  // the caller writes others between its steps.
  virtual std::unique_ptr<IndexedNoteWalk> WalkNotesToIndex() = 0;
};

}  // namespace KestrinCore
