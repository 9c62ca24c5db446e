// The open main windows of the process, in the order they were added, each at most once. The
// collection does not own the windows: a window adds itself when it is made and removes itself
// when it closes. Callers walk a snapshot, whose entries answer null once their window is freed,
// so a window that closes during the walk is skipped rather than called. UI thread only.
#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

namespace Kestrin {

class MainCore;
class Window;

// One window of a snapshot.
class MainFormEntry {
 public:
  explicit MainFormEntry(MainCore* window);
  // Null once the window's form is gone.
  MainCore* Get() const { return form_.isNull() ? nullptr : window_; }

 private:
  MainCore* window_;
  QPointer<QWidget> form_;
};

class MainFormCollection {
 public:
  virtual ~MainFormCollection() = default;
  virtual int GetCount() const = 0;
  virtual bool Contains(MainCore* window) const = 0;
  // A copy of the list in insertion order.
  virtual std::vector<MainFormEntry> GetAll() const = 0;
  // A window already present is not added again.
  virtual void Add(MainCore* window) = 0;
  // An absent window changes nothing; the others keep their order.
  virtual void Remove(MainCore* window) = 0;
};

class MainFormCollectionImpl final : public MainFormCollection {
 public:
  int GetCount() const override;
  bool Contains(MainCore* window) const override;
  std::vector<MainFormEntry> GetAll() const override;
  void Add(MainCore* window) override;
  void Remove(MainCore* window) override;

 private:
  // Windows freed without removing themselves count no longer.
  void DropFreed();

  std::vector<MainFormEntry> windows_;
};

// The process's collection, held by the application object (SharedMainCore::GetMainForms): null
// while there is none.
MainFormCollection* GetMainFormCollection();

// The first open main window whose window object is WINDOW; null when there is none.
MainCore* FindMainForm(const Window* window);

}  // namespace Kestrin
