// The tag service: keeps the forest free of lineages that differ only by case while tags are
// created, renamed, merged, moved and deleted. Runs inside the caller's transaction; its own
// flushes only let a following query see what it changed.
#pragma once

#include <string>

#include "api/tag_service.h"

namespace KestrinCore {

class EntityManager;
class TagRepositoryImpl;

class TagServiceImpl : public TagService {
 public:
  // Neither is owned.
  TagServiceImpl(EntityManager* entityManager, TagRepositoryImpl* tags)
      : entityManager_(entityManager), tags_(tags) {}

  // Lineages are normalised first: ' Work / Home ' and 'Work//Home/' name 'Work/Home'.
  Tag* FindOrCreateByLineage(const String& lineage) override;
  Tag* FindByLineage(const String& lineage) override;
  String* JoinNames(const Collection<Tag*>& tags, const String& separator) override;
  String* JoinLineages(const Collection<Tag*>& tags, const String& separator) override;
  void Rename(Tag* tag, const String& newName) override;
  ErrorCode CanDelete(Tag* tag) override;
  void Delete(Tag* tag) override;
  bool CanMove(Tag* tag, const Uuid& newParentId) override;
  void Move(Tag* tag, const Uuid& newParentId) override;
  bool IsDescendantOf(Tag* tag, const Uuid& ancestorId) override;
  String* GetLineage(Tag* tag) override;
  String* CombineLineages(const String& first, const String& second) override;

  // Moves the source's notes and children to the target and removes the source.
  void Merge(Tag* source, Tag* target);

 private:
  std::string LineageOf(const Tag& tag);
  Tag* FindNormalized(const std::string& lineage);
  Tag* FindOrCreateNormalized(const std::string& lineage);
  // Every tag value of every note that holds the source gets the target instead, or loses the
  // source when there is no target.
  void ReplaceInNotes(const Tag& source, const Tag* target);
  void FlushTags();

  EntityManager* entityManager_;
  TagRepositoryImpl* tags_;
};

}  // namespace KestrinCore
