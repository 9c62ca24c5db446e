/*
 * Works on tags as a tree, addressing them by object or by lineage text. CanDelete and CanMove let
 * a caller test a change beforehand, because Delete and Move return no result that could report a
 * refusal.
 */
#pragma once

#include "api/collections.h"
#include "api/error_code.h"

namespace KestrinCore {

class String;
class Tag;
class Uuid;

// Tags passed and returned belong to the unit of work; returned texts to the caller.
class TagService {
 public:
  virtual Tag* FindOrCreateByLineage(const String& lineage) = 0;
  virtual Tag* FindByLineage(const String& lineage) = 0;
  virtual String* JoinNames(const Collection<Tag*>& tags, const String& separator) = 0;
  // For a tag "b" under a top-level "a", the lineage is "a/b" while the name is "b".
  virtual String* JoinLineages(const Collection<Tag*>& tags, const String& separator) = 0;
  virtual void Rename(Tag* tag, const String& newName) = 0;
  virtual ErrorCode CanDelete(Tag* tag) = 0;
  virtual void Delete(Tag* tag) = 0;
  virtual bool CanMove(Tag* tag, const Uuid& newParentId) = 0;
  virtual void Move(Tag* tag, const Uuid& newParentId) = 0;
  virtual bool IsDescendantOf(Tag* tag, const Uuid& ancestorId) = 0;
  virtual String* GetLineage(Tag* tag) = 0;
  virtual String* CombineLineages(const String& first, const String& second) = 0;
  virtual ~TagService() = default;
};

}  // namespace KestrinCore
