// One undoable step of a notebook's revision log, and the listener of the revision service.
#pragma once

#include <cstdint>

#include "api/destroyable.h"
#include "api/nullable.h"

namespace KestrinCore {

class String;
class User;
class Uuid;

// Getters hand out the revision's own objects; setters keep clones.
class Revision : public Destroyable {
 public:
  void Destroy() override = 0;
  ~Revision() override = default;
  // Null until the revision is stored.
  virtual const Nullable<uint64_t>& GetId() const = 0;
  // Whole seconds since 1970-01-01 UTC.
  virtual int64_t GetRevisionDate() const = 0;
  virtual const User& GetUser() const = 0;
  virtual void SetUser(const User& user) = 0;
  // The command that made the change.
  virtual const String& GetActionName() const = 0;
  virtual void SetActionName(const String& name) = 0;
  // Free text, often empty or the text of an id.
  virtual const String& GetActionInfo() const = 0;
  virtual void SetActionInfo(const String& info) = 0;
};

// Told on the caller's thread while the telling operation runs.
class RevisionServiceEventListener {
 public:
  // After a revision was stored and after the log was cleared; the value is always 0.
  virtual void OnRevisionsChanged(int32_t reserved) = 0;
  // After an undo or redo of a revision whose action info is the text of a non-null id.
  virtual void OnRevisionRedone(const Uuid& actionId) = 0;
  virtual void OnRevisionUndone(const Uuid& actionId) = 0;

 protected:
  ~RevisionServiceEventListener() = default;
};

}  // namespace KestrinCore
