// Copies every attribute value of one note onto another, possibly in another notebook: ids
// inside the values go through an entity resolver, and resources are copied, never shared.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "api/attribute_type.h"
#include "base/poco_uuid.h"

namespace KestrinCore {

class Attribute;
class AttributeRepository;
class EntityResolver;
class Note;
class NoteService;
class ResourceService;
class Value;

// Built by its user for one or more copies; owns nothing it is given. The attribute repository
// and the note service are those of the source notebook, the resource service copies into the
// target notebook. Every switch is on until cleared; the category sets start empty.
class NoteValuesCopier {
 public:
  NoteValuesCopier(AttributeRepository* attributes, NoteService* notes, ResourceService* resources,
                   EntityResolver& resolver)
      : attributes_(attributes), notes_(notes), resources_(resources), resolver_(resolver) {}

  // A value the target holds already, even a null one, stays.
  void IgnoreExistingValues() { overwriteExisting_ = false; }
  // Non-null values are skipped, except those of a forced category.
  void IgnoreNonNullValues() { copyNonNull_ = false; }
  void IgnoreNullValues() { copyNull_ = false; }
  // Values of the category are never copied.
  void IgnoreValuesFromSystemCategory(AttributeCategory category);
  // Non-null values of the category are copied even while non-null values are ignored.
  void ForceCopyValuesFromSystemCategory(AttributeCategory category);

  // Each value of an attribute the repository knows, and that the switches let through, is set
  // on the target under the resolved attribute id. Resource values point to copies (none is set
  // when nothing could be copied); tag, note and form ids and the clone group are resolved, and
  // note references that resolve to the null id are dropped. Without a note service or a resource
  // service no resource is copied. Exceptions pass; values set before one stay.
  void CopyValues(const Note& source, Note& target) const;

 private:
  bool CanCopyResources() const { return notes_ != nullptr && resources_ != nullptr; }
  bool LetsThrough(const Attribute& attribute, const Value& value, const Note& target) const;

  AttributeRepository* attributes_;
  NoteService* notes_;
  ResourceService* resources_;
  EntityResolver& resolver_;
  bool copyNonNull_ = true;
  bool copyNull_ = true;
  bool overwriteExisting_ = true;
  // Category names as attributes carry them.
  std::set<std::string> ignoredCategories_;
  std::set<std::string> forcedCategories_;
};

// Ends a note's batch of changes however the work inside it ends, so that its listener hears
// the batch once.
class NoteUpdateBatch {
 public:
  explicit NoteUpdateBatch(Note& note);
  ~NoteUpdateBatch();
  NoteUpdateBatch(const NoteUpdateBatch&) = delete;
  NoteUpdateBatch& operator=(const NoteUpdateBatch&) = delete;

 private:
  Note& note_;
};

// Makes one note's values an exact copy of another's, except the kept attributes, which keep
// the target's own value when it has one. Clones stay identical through it. The list is borrowed.
class NoteValuesReplacer {
 public:
  explicit NoteValuesReplacer(const std::vector<PocoUuid>& keptAttributeIds)
      : kept_(keptAttributeIds) {}
  // Every step reports to the target's listener; callers detach it first.
  void ReplaceValues(const Note& source, Note& target) const;

 private:
  const std::vector<PocoUuid>& kept_;
};

}  // namespace KestrinCore
