/*
 * Stores commands under their identifiers and routes execution and state queries to the one found;
 * an unknown identifier is an ordinary answer, not an error.
 */
#include "base/command_bucket.h"

#include "base/exceptions.h"

namespace Kestrin {

void CommandBucket::Add(const std::string& id, std::unique_ptr<Command> command) {
  // The check comes before the move, so a duplicate leaves the command already registered
  // untouched and pointers from Find stay valid.
  if (commands_.count(id) != 0) throw InvalidArgumentException();
  commands_.emplace(id, std::move(command));
}

Command* CommandBucket::Find(const std::string& id) const {
  const auto found = commands_.find(id);
  return found == commands_.end() ? nullptr : found->second.get();
}

bool GenericCommandContainer::Execute(const std::string& id, CommandArgs* args) {
  Command* command = bucket_.Find(id);
  if (command == nullptr) return false;
  command->Execute(id, args);
  // True reports only that a command was found; whether its body ran is not passed on.
  return true;
}

CommandState GenericCommandContainer::GetState(const std::string& id, CommandArgs* args) {
  Command* command = bucket_.Find(id);
  return command == nullptr ? DefaultCommandState() : MakeCommandState(*command, args);
}

}  // namespace Kestrin
