// What the program's folders add to a run. main makes one registry, hands it to each folder's
// Register function in the order of the layers, and starts the program with it; nothing below
// main names the folders above. A folder adds its steps of start-up and shut-down and the
// things of its own kinds (options pages, later commands and panes) that a folder above
// collects: a kind is any copyable type, and the registry keeps its items in the order added.
#pragma once

#include <any>
#include <functional>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Kestrin {

class ProgramRegistry {
 public:
  using Step = std::function<void()>;

  // Before the application object is made.
  void AddBeforeApplication(Step step) { beforeApplication_.push_back(std::move(step)); }
  // Once the application object exists, before the browser engine starts: what the engine's
  // switches need.
  void AddBeforeEngine(Step step) { beforeEngine_.push_back(std::move(step)); }
  // Once the application object and the browser engine are ready, in the order added.
  void AddStartUp(Step step) { startUp_.push_back(std::move(step)); }
  // After the temporary folder is gone, before the application object goes; the last added
  // runs first, so a folder stops before the folders it starts on top of.
  void AddShutDown(Step step) { shutDown_.push_back(std::move(step)); }

  // The run itself, between start-up and shut-down (the event loop); without one the program
  // shuts down as soon as it has started.
  void SetRun(Step run) { run_ = std::move(run); }

  void RunBeforeApplication() const { RunInOrder(beforeApplication_); }
  void RunBeforeEngine() const { RunInOrder(beforeEngine_); }
  void RunStartUp() const { RunInOrder(startUp_); }
  void Run() const {
    if (run_) run_();
  }
  void RunShutDown() const {
    for (auto step = shutDown_.rbegin(); step != shutDown_.rend(); ++step) (*step)();
  }

  template <class Kind>
  void Add(Kind item) {
    std::any& items = items_[std::type_index(typeid(Kind))];
    if (!items.has_value()) items = std::vector<Kind>();
    std::any_cast<std::vector<Kind>&>(items).push_back(std::move(item));
  }
  // Empty when nothing of the kind was added.
  template <class Kind>
  std::vector<Kind> Items() const {
    const auto found = items_.find(std::type_index(typeid(Kind)));
    if (found == items_.end()) return {};
    return std::any_cast<const std::vector<Kind>&>(found->second);
  }

 private:
  static void RunInOrder(const std::vector<Step>& steps) {
    for (const Step& step : steps) step();
  }

  std::vector<Step> beforeApplication_;
  std::vector<Step> beforeEngine_;
  std::vector<Step> startUp_;
  std::vector<Step> shutDown_;
  Step run_;
  std::unordered_map<std::type_index, std::any> items_;
};

// Where a kind's items each set some of its functions: a later item's function in place of an
// earlier one's, an unset one leaving the earlier in place.
template <class Part>
void TakeWhereSet(Part& part, const Part& added) {
  if (added) part = added;
}

}  // namespace Kestrin
