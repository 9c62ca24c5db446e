/*
 * Tests the path rules, the zip loader on a real package, and the cache under several threads.
 * Packages are built in temporary folders. A counting loader placed beneath the cache shows how
 * many reads get through, so the cache test checks both the content and the number of package
 * reads.
 */
#include "base/resource_loader.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <atomic>
#include <thread>
#include <vector>

#include "base/test_package.h"

namespace Kestrin {
namespace {

// Counts what reaches the package.
class CountingLoader : public ZipResourceLoader {
 public:
  explicit CountingLoader(std::atomic<int>& reads) : reads_(reads) {}
  // Counting here covers text too, since the cache fetches bytes through this method for both
  // streams and text. Contains is not counted.
  MemoryStreamPtr GetStream(const ResourcePath& path) override {
    ++reads_;
    return ZipResourceLoader::GetStream(path);
  }

 private:
  // A reference, because the cache takes ownership of the loader while the test still needs the
  // number.
  std::atomic<int>& reads_;
};

TEST(ResourcePathTest, Normalisation) {
  struct Case {
    const char* text;
    const char* path;
    bool valid;
    bool contained;
  };
  // Validity and containment are separate: a climbing name is valid but not contained, and a blank
  // one is neither.
  const Case cases[] = {
      {"\\Editor\\editor.css", "Editor/editor.css", true, true},
      {"\\\\x\\y", "/x/y", true, false},
      {"Editor/../../etc/passwd", "Editor/../../etc/passwd", true, false},
      {"..", "..", true, false},
      {"a..b/c", "a..b/c", true, true},
      {"  ", "  ", false, false},
  };
  for (const Case& c : cases) {
    const ResourcePath path(QString::fromUtf8(c.text));
    EXPECT_EQ(path.GetPath(), QString::fromUtf8(c.path)) << c.text;
    EXPECT_EQ(path.IsValid(), c.valid) << c.text;
    EXPECT_EQ(path.IsContained(), c.contained) << c.text;
  }
}

TEST(ResourceLoaderTest, ZipEntriesByExactName) {
  QTemporaryDir dir;
  // The entries cover a byte-order mark, a size above one read block of 1048576 bytes, and a name
  // that climbs out.
  const QString package = MakePackage(dir, {{"Editor/editor.html", "\xEF\xBB\xBF<html>ü</html>"},
                                            {"Skins/a.png", QByteArray(3000000, 'p')},
                                            {"../evil.txt", "outside"}});
  ZipResourceLoader loader;
  EXPECT_FALSE(loader.Open(dir.filePath(QStringLiteral("missing.rsp"))));
  ASSERT_TRUE(loader.Open(package));
  EXPECT_FALSE(loader.Open(package));  // no re-open; the first stays open
  EXPECT_TRUE(loader.IsOpen());
  // The count includes the climbing entry, although it cannot be read.
  EXPECT_EQ(loader.GetFileCount(), 3);
  EXPECT_TRUE(loader.Contains(ResourcePath(QStringLiteral("\\Editor\\editor.html"))));
  EXPECT_FALSE(loader.Contains(ResourcePath(QStringLiteral("editor/editor.html"))));
  EXPECT_EQ(loader.GetText(ResourcePath(QStringLiteral("Editor/editor.html"))),
            QStringLiteral("<html>ü</html>"));
  EXPECT_EQ(loader.GetStream(ResourcePath(QStringLiteral("Skins/a.png")))->size(), 3000000);
  EXPECT_EQ(loader.GetStream(ResourcePath(QStringLiteral("none")))->size(), 0);
  // An entry whose name climbs out of the package is never served.
  EXPECT_FALSE(loader.Contains(ResourcePath(QStringLiteral("../evil.txt"))));
  EXPECT_TRUE(loader.GetText(ResourcePath(QStringLiteral("../evil.txt"))).isEmpty());
  loader.Close();
  EXPECT_FALSE(loader.IsOpen());
  // The zip loader keeps nothing itself, so the entry it served before closing now comes back
  // empty.
  EXPECT_EQ(loader.GetStream(ResourcePath(QStringLiteral("Skins/a.png")))->size(), 0);
}

TEST(ResourceLoaderTest, TheCacheReadsEachPathOnceAcrossThreads) {
  QTemporaryDir dir;
  const QString package = MakePackage(dir, {{"a.txt", "alpha"}, {"b.txt", "beta"}});
  std::atomic<int> reads = 0;
  CachedResourceLoader loader(std::make_unique<CountingLoader>(reads));
  ASSERT_TRUE(loader.Open(package));

  std::atomic<int> wrong = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        // Neighbouring threads start on different entries and then alternate, so both paths are
        // requested for the first time under contention.
        const bool first = (t + i) % 2 == 0;
        MemoryStreamPtr stream = loader.GetStream(
            ResourcePath(first ? QStringLiteral("a.txt") : QStringLiteral("\\b.txt")));
        // Each call must give a stream of its own at position 0; a shared one would have been
        // moved by another thread's reading.
        if (stream->pos() != 0 || stream->readAll() != (first ? "alpha" : "beta")) ++wrong;
        if (loader.GetText(ResourcePath(QStringLiteral("a.txt"))) != QStringLiteral("alpha"))
          ++wrong;
      }
    });
  }
  // Joining first makes the counters final and ends all use of the loader by the threads.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
  // 8 threads with 50 rounds of two calls make 800 requests, yet just two reads: "\b.txt" is
  // cached as "b.txt".
  EXPECT_EQ(reads, 2);

  // Missing entries are cached too; letter case names another entry; Contains adds nothing.
  EXPECT_FALSE(loader.Contains(ResourcePath(QStringLiteral("c.txt"))));
  EXPECT_EQ(reads, 2);
  EXPECT_TRUE(loader.GetText(ResourcePath(QStringLiteral("A.txt"))).isEmpty());
  EXPECT_TRUE(loader.GetText(ResourcePath(QStringLiteral("A.txt"))).isEmpty());
  // Two requests for the missing "A.txt" add a single read, from 2 to 3.
  EXPECT_EQ(reads, 3);
  loader.Close();
  // Served from the cache, as the package is already closed.
  EXPECT_EQ(loader.GetText(ResourcePath(QStringLiteral("a.txt"))), QStringLiteral("alpha"));
}

}  // namespace
}  // namespace Kestrin
