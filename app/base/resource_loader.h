// The program's own pages, scripts, style sheets and pictures ship as entries of one zip
// package beside the program. A ResourcePath names an entry; the zip loader reads entries, and
// the caching loader keeps every entry it has read for the rest of the run, serialising all
// access under one lock because the UI thread and the browser's request handling both read.
#pragma once

#include <QBuffer>
#include <QString>
#include <map>
#include <memory>
#include <mutex>
#include <string>

struct zip;

namespace Kestrin {

// The entry name: one leading "\" dropped and every "\" made "/"; no case folding. A blank
// text is not valid, and neither is a name that leaves the package (a leading "/" or a ".."
// step): such a path names no entry.
class ResourcePath {
 public:
  explicit ResourcePath(const QString& text);
  bool IsValid() const { return valid_; }
  const QString& GetPath() const { return path_; }
  // Valid and inside the package.
  bool IsContained() const { return contained_; }

 private:
  bool valid_;
  bool contained_;
  QString path_;
};

using MemoryStreamPtr = std::unique_ptr<QBuffer>;

class ResourceLoader {
 public:
  virtual ~ResourceLoader() = default;
  // False when the file is missing, a package is open already or it cannot be read.
  virtual bool Open(const QString& fileName) = 0;
  virtual bool IsOpen() = 0;
  virtual void Close() = 0;
  virtual int GetFileCount() = 0;
  // An entry of exactly that name exists.
  virtual bool Contains(const ResourcePath& path) = 0;
  // A new open stream at position 0 with the entry's bytes; empty when it cannot be read.
  virtual MemoryStreamPtr GetStream(const ResourcePath& path) = 0;
  // The bytes as UTF-8 (a byte-order mark skipped); empty when missing.
  virtual QString GetText(const ResourcePath& path) = 0;
};

// Not thread-safe on its own.
class ZipResourceLoader : public ResourceLoader {
 public:
  ZipResourceLoader() = default;
  ~ZipResourceLoader() override;
  bool Open(const QString& fileName) override;
  bool IsOpen() override { return archive_ != nullptr; }
  void Close() override;
  int GetFileCount() override;
  bool Contains(const ResourcePath& path) override;
  MemoryStreamPtr GetStream(const ResourcePath& path) override;
  QString GetText(const ResourcePath& path) override;

 private:
  zip* archive_ = nullptr;
};

class CachedResourceLoader : public ResourceLoader {
 public:
  explicit CachedResourceLoader(std::unique_ptr<ResourceLoader> source);
  bool Open(const QString& fileName) override;
  bool IsOpen() override;
  void Close() override;
  int GetFileCount() override;
  // Asks the package, not the cache.
  bool Contains(const ResourcePath& path) override;
  // A copy of the cached bytes; the package is read at most once per path, missing entries too.
  MemoryStreamPtr GetStream(const ResourcePath& path) override;
  QString GetText(const ResourcePath& path) override;

 private:
  const QByteArray& Cached(const ResourcePath& path);

  std::mutex lock_;
  std::unique_ptr<ResourceLoader> source_;
  std::map<std::string, QByteArray> cache_;
};

// The bytes of a stream as UTF-8 text, a leading byte-order mark skipped.
QString DecodeUtf8Resource(const QByteArray& bytes);

}  // namespace Kestrin
