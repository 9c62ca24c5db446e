#pragma once

#include <cstdint>

#include "api/collections.h"

namespace KestrinCore {

class Revision;
class RevisionServiceEventListener;
class RevisionStepProgress;
class String;
class User;
class Uuid;

// Undo and redo over the notebook's revision log; owned by the entity manager.
class RevisionService {
 public:
  virtual void AddListener(RevisionServiceEventListener* listener) = 0;
  virtual void RemoveListener(RevisionServiceEventListener* listener) = 0;
  virtual bool IsRecording() = 0;
  virtual void StartRecording() = 0;
  virtual void StopRecording() = 0;
  virtual uint64_t GetCurrentRevision() = 0;
  virtual bool IsRevisionSupportEnabled() = 0;
  virtual void SetRevisionSupport(bool enabled) = 0;
  virtual int32_t GetMaxRevisions() = 0;
  virtual void SetMaxRevisions(int32_t maxRevisions) = 0;
  virtual bool HasUndoRevision() = 0;
  virtual bool HasRedoRevision() = 0;
  virtual bool CanUndo() = 0;
  virtual bool CanRedo() = 0;
  // Texts owned by the service, valid until the same query runs again.
  virtual const String& GetUndoActionName() = 0;
  virtual const String& GetRedoActionName() = 0;
  virtual const String& GetUndoActionInfo() = 0;
  virtual const String& GetRedoActionInfo() = 0;
  virtual bool IsRedoFor(const Uuid& id) = 0;
  virtual bool IsUndoFor(const Uuid& id) = 0;
  virtual bool Undo() = 0;
  virtual bool Redo() = 0;
  virtual uint64_t GoToRevision(uint64_t revisionId) = 0;
  virtual void BeginRevision() = 0;
  virtual void EndRevision(const String& actionName, const String& actionInfo,
                           const User& user) = 0;
  virtual void ClearRevisions() = 0;
  virtual uint32_t GetRevisionCount() = 0;
  // Newest first; the caller destroys the enumerator.
  virtual Enumerator<Revision*>* GetRevisions() = 0;
  virtual ~RevisionService() = default;
  // Undo and Redo that tell progress, which may be null, how far the replay has come and stop
  // when it asks: the notebook is then as it was, the step stays where it was and the answer is
  // false. Declared after the destructor so that callers built before them keep their slots.
  virtual bool UndoReporting(RevisionStepProgress* progress) = 0;
  virtual bool RedoReporting(RevisionStepProgress* progress) = 0;
};

// Told, on the thread that runs the step, how far a long undo or redo has come.
class RevisionStepProgress {
 public:
  // Before the first statement of the replay and after every few thousand, with the statements
  // run so far of all of them; true stops the step and undoes what it had done.
  virtual bool StatementsDone(uint64_t done, uint64_t total) = 0;

 protected:
  ~RevisionStepProgress() = default;
};

}  // namespace KestrinCore
