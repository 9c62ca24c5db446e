// One plug-in library loaded for one operation: dlopen(RTLD_NOW | RTLD_LOCAL) when made,
// dlclose when destroyed. A plug-in is native code that runs inside the program, so a library
// is loaded only from the program's own folders (the plug-in folder with its immediate
// sub-folders, and the private folder where packages are checked), only when it is a regular
// file owned by the user that neither group nor others may write; anything else is refused and
// logged, and the object stays unloaded.
#pragma once

#include <QString>

namespace Kestrin {

class PluginLibrary {
 public:
  explicit PluginLibrary(const QString& path);
  ~PluginLibrary();
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  bool IsLoaded() const { return handle_ != nullptr; }
  // The handle from dlopen, handed to the plug-in as its own module; null when not loaded.
  void* GetHandle() const { return handle_; }
  // The exported function of that name, null when missing or not loaded.
  template <class Function>
  Function Find(const char* name) const {
    return reinterpret_cast<Function>(FindSymbol(name));
  }
  bool Exports(const char* name) const { return FindSymbol(name) != nullptr; }

 private:
  void* FindSymbol(const char* name) const;
  void* handle_ = nullptr;
};

// The plug-in folder and its immediate sub-folders, or the packages folder and what lies below
// it; links are resolved before the test. The plug-in folder is made private to the user (0700)
// first, also when it was there with looser rights, and is trusted only when that holds.
bool IsInTrustedPluginFolder(const QString& path);
// A regular file (not a link) owned by the user and not writable by group or others.
bool IsTrustedPluginFile(const QString& path);
// Creates the plug-in folder when missing and takes group and others' rights away; its path
// with a trailing "/", empty when it cannot be made so (a link, another user's folder).
QString PreparePluginsFolder();

}  // namespace Kestrin
