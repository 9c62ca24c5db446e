/*
 * Keeps the entries of the main window list and treats one whose form is freed as absent. Reading
 * skips such entries and leaves the list as it is, while Add and Remove erase them first. The free
 * functions reach the list through the shared application object.
 */
#include "commands/main_form_collection.h"

#include <algorithm>

#include "commands/main_window_role.h"
#include "commands/shared_main_core.h"
#include "commands/window_roles.h"

namespace Kestrin {

// The window must not be null, as it is asked for its form at once. Qt clears the QPointer when
// that form is destroyed, which is how Get learns that the window is gone.
MainFormEntry::MainFormEntry(MainCore* window)
    : window_(window), form_(RoleOf<MainWindowRole>(window)->GetForm()) {}

int MainFormCollectionImpl::GetCount() const {
  return static_cast<int>(
      std::count_if(windows_.begin(), windows_.end(),
                    [](const MainFormEntry& entry) { return entry.Get() != nullptr; }));
}

bool MainFormCollectionImpl::Contains(MainCore* window) const {
  // Without the null test a null argument would match a freed entry, whose Get also answers null.
  return window != nullptr &&
         std::any_of(windows_.begin(), windows_.end(),
                     [window](const MainFormEntry& entry) { return entry.Get() == window; });
}

std::vector<MainFormEntry> MainFormCollectionImpl::GetAll() const {
  std::vector<MainFormEntry> live;
  for (const MainFormEntry& entry : windows_)
    if (entry.Get() != nullptr) live.push_back(entry);
  return live;
}

void MainFormCollectionImpl::Add(MainCore* window) {
  DropFreed();
  if (window == nullptr || Contains(window)) return;
  windows_.emplace_back(window);
}

void MainFormCollectionImpl::Remove(MainCore* window) {
  DropFreed();
  windows_.erase(
      std::remove_if(windows_.begin(), windows_.end(),
                     [window](const MainFormEntry& entry) { return entry.Get() == window; }),
      windows_.end());
}

void MainFormCollectionImpl::DropFreed() {
  windows_.erase(std::remove_if(windows_.begin(), windows_.end(),
                                [](const MainFormEntry& entry) { return entry.Get() == nullptr; }),
                 windows_.end());
}

MainFormCollection* GetMainFormCollection() {
  SharedMainCore* core = GetSharedMainCore();
  return core == nullptr ? nullptr : &core->GetMainForms();
}

// A null argument is not refused: it matches a main window whose GetWindow answers null.
MainCore* FindMainForm(const Window* window) {
  if (MainFormCollection* collection = GetMainFormCollection())
    for (const MainFormEntry& entry : collection->GetAll())
      if (MainCore* main = entry.Get();
          main != nullptr && RoleOf<MainWindowRole>(main)->GetWindow() == window)
        return main;
  return nullptr;
}

}  // namespace Kestrin
