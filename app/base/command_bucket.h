// The commands of one context (the program, a main window, a view, a pane, an editor) by
// identifier. A bucket owns its commands and frees them with itself; each identifier is held at
// most once, and lookups compare identifiers exactly.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "base/command.h"

namespace Kestrin {

class CommandBucket {
 public:
  CommandBucket() = default;
  CommandBucket(const CommandBucket&) = delete;
  CommandBucket& operator=(const CommandBucket&) = delete;

  // Takes the command; an identifier already held raises InvalidArgumentException (and the
  // command offered is freed).
  void Add(const std::string& id, std::unique_ptr<Command> command);
  // Null when the bucket does not hold the identifier.
  Command* Find(const std::string& id) const;
  int GetCount() const { return static_cast<int>(commands_.size()); }
  // Frees every command.
  void Clear() { commands_.clear(); }

 private:
  std::unordered_map<std::string, std::unique_ptr<Command>> commands_;
};

// What answers commands by identifier. Containers are owned and freed through their concrete
// classes.
class CommandContainer {
 public:
  // True when a command for the identifier was found and handed the call, also when it was
  // disabled and did nothing; false when nothing here holds it.
  virtual bool Execute(const std::string& id, CommandArgs* args) = 0;
  virtual CommandState GetState(const std::string& id, CommandArgs* args) = 0;

 protected:
  ~CommandContainer() = default;
};

// The bucket through which registration code fills a container.
class CommandBucketHolder {
 public:
  virtual CommandBucket* GetBucket() = 0;

 protected:
  ~CommandBucketHolder() = default;
};

// A container over one bucket of its own.
class GenericCommandContainer : public CommandContainer, public CommandBucketHolder {
 public:
  GenericCommandContainer() = default;
  virtual ~GenericCommandContainer() = default;

  bool Execute(const std::string& id, CommandArgs* args) override;
  // The found command's state, or the default state.
  CommandState GetState(const std::string& id, CommandArgs* args) override;
  CommandBucket* GetBucket() override { return &bucket_; }

 private:
  CommandBucket bucket_;
};

}  // namespace Kestrin
