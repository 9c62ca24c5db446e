// Copies every attribute value of one note onto another, possibly in another notebook: ids
// inside the values go through an entity resolver, and resources are copied, never shared.
#pragma once

#include <vector>

#include "base/poco_uuid.h"

namespace KestrinCore {

class AttributeRepository;
class EntityResolver;
class Note;
class NoteService;
class ResourceService;

// Built by its user for one or more copies; owns nothing it is given. The attribute repository
// and the note service are those of the source notebook, the resource service copies into the
// target notebook.
class NoteValuesCopier {
 public:
  NoteValuesCopier(AttributeRepository* attributes, NoteService* notes, ResourceService* resources,
                   EntityResolver& resolver)
      : attributes_(attributes), notes_(notes), resources_(resources), resolver_(resolver) {}

  // Each value of an attribute the repository knows is set on the target under the resolved
  // attribute id. Resource values point to copies (none is set when nothing could be copied);
  // tag, note and form ids and the clone group are resolved, and note references that resolve
  // to the null id are dropped. Without a note service or a resource service no resource is
  // copied. Exceptions pass; values set before one stay.
  void CopyValues(const Note& source, Note& target) const;

 private:
  bool CanCopyResources() const { return notes_ != nullptr && resources_ != nullptr; }

  AttributeRepository* attributes_;
  NoteService* notes_;
  ResourceService* resources_;
  EntityResolver& resolver_;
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
