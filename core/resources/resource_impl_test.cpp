/*
 * Checks resources held in memory and the lazy kind that reads its bytes through a loader. Equal
 * data pointers prove that bytes are shared and different ones that they were copied. A recording
 * listener shows which changes are reported and in what order, and a counting loader shows when
 * stored bytes are read.
 */
#include "resources/resource_impl.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/large_object.h"
#include "api/object_deleter.h"
#include "resources/lazy_resource.h"

namespace KestrinCore {
namespace {

// The SHA-1 of no bytes, expected for empty resources, links and bytes that could not be loaded.
constexpr const char* kEmptySha1 = "da39a3ee5e6b4b0d3255bfef95601890afd80709";
constexpr const char* kAbcSha1 = "a9993e364706816aba3e25717850c26c9cd0d89d";
// Far enough in the past (12 January 1970) that a fresh time stamp is plainly greater, without
// waiting for the clock to move on.
constexpr int64_t kLongAgo = 1'000'000;

// Records the calls in their order.
class RecordingListener : public ResourceEventListener {
 public:
  void OnPropertyChanged(Entity* entity) override {
    calls.push_back("changed");
    entities.push_back(entity);
  }
  void OnResourceDataChanged(Resource* resource) override {
    calls.push_back("data");
    entities.push_back(resource);
  }
  // Both lists grow together, one entry for each call. Some tests clear the calls alone, after
  // which the positions no longer match.
  std::vector<std::string> calls;
  std::vector<Entity*> entities;
};

DestroyingPtr<LargeObject> NewLargeObject(const std::string& text) {
  // The size goes along with the pointer, so a zero byte inside the text does not end it.
  return DestroyingPtr<LargeObject>(CreateLargeObject(reinterpret_cast<const uint8_t*>(text.data()),
                                                      static_cast<uint32_t>(text.size())));
}

DestroyingPtr<Resource> MakeResource(const char* name, const char* extension,
                                     const std::string& bytes) {
  // The temporary large object is destroyed at the end of this statement, so the resource has to
  // keep the bytes alive by itself.
  return DestroyingPtr<Resource>(::CreateResource(
      StringImpl(name), StringImpl(extension), StringImpl("C:\\in\\file"), *NewLargeObject(bytes)));
}

TEST(ResourceImplTest, CreatedResourcesShareTheBytesAndDeriveTheirValues) {
  DestroyingPtr<LargeObject> data = NewLargeObject("abc");
  DestroyingPtr<Resource> resource(
      ::CreateResource(StringImpl("report"), StringImpl("pdf"), StringImpl("url"), *data));
  ASSERT_NE(resource, nullptr);
  EXPECT_EQ(resource->GetEntityType(), EntityType::Resource);
  EXPECT_STREQ(resource->GetFileName().c_str(), "report.pdf");
  EXPECT_STREQ(resource->GetSha1().c_str(), kAbcSha1);
  EXPECT_EQ(resource->GetFileSize(), 3u);
  EXPECT_EQ(resource->GetDataSize(), 3u);
  EXPECT_FALSE(resource->IsLink());
  EXPECT_EQ(resource->GetCreated(), resource->GetUpdated());
  // The clock may pass into the next second between the creation and this line, hence the
  // tolerance of one second.
  EXPECT_GE(resource->GetCreated(), ResourceClockNow() - 1);
  // No copy: the resource holds the very bytes of the object it was given.
  EXPECT_EQ(resource->GetData().GetData(), data->GetData());

  DestroyingPtr<Resource> clone(resource->CloneWithNewId());
  EXPECT_FALSE(static_cast<const PocoUuid&>(clone->GetId()).Equals(resource->GetId()));
  // The clone has an id of its own but points at the same bytes as the first resource and the
  // object both came from.
  EXPECT_EQ(clone->GetData().GetData(), data->GetData());
  EXPECT_STREQ(clone->GetFileName().c_str(), "report.pdf");
  EXPECT_STREQ(clone->GetSourceUrl().c_str(), "url");
  EXPECT_STREQ(clone->GetSha1().c_str(), kAbcSha1);
  EXPECT_EQ(clone->GetEventListener(), nullptr);

  // Without an extension the dot remains in the file name.
  DestroyingPtr<Resource> noExtension = MakeResource("report", "", "");
  EXPECT_STREQ(noExtension->GetFileName().c_str(), "report.");
  EXPECT_STREQ(noExtension->GetSha1().c_str(), kEmptySha1);
}

// Bytes the program holds itself: the library cannot share them and takes a copy.
class ProgramBytes : public LargeObject {
 public:
  explicit ProgramBytes(std::string bytes) : bytes_(std::move(bytes)) {}
  void Destroy() override { delete this; }
  const uint8_t* GetData() const override {
    return reinterpret_cast<const uint8_t*>(bytes_.data());
  }
  size_t GetSize() const override { return bytes_.size(); }

 private:
  std::string bytes_;
};

TEST(ResourceImplTest, BytesOfTheProgramAreCopied) {
  DestroyingPtr<Resource> resource = MakeResource("scan", "png", "");
  {
    // The inner block destroys this object before the bytes are read again below, so the later
    // read succeeds only on a copy.
    ProgramBytes bytes("abc");
    resource->SetData(bytes);
    EXPECT_NE(resource->GetData().GetData(), bytes.GetData());
  }
  EXPECT_EQ(ToStdString(resource->GetData()), "abc");
  EXPECT_STREQ(resource->GetSha1().c_str(), kAbcSha1);
}

TEST(ResourceImplTest, AFileIsReadOnceIntoBytesTheResourceShares) {
  // A writable array, because mkdtemp replaces the trailing X characters in place.
  char folderName[] = "/tmp/resource-file-XXXXXX";
  ASSERT_NE(::mkdtemp(folderName), nullptr);
  const std::filesystem::path folder(folderName);
  // Beyond one block of the reader, with a zero byte inside.
  std::string bytes(1048576 + 3, 'x');
  // Treating the content as a C string would cut it after five bytes.
  bytes[5] = '\0';
  // The last byte differs from the filling, so a lost or misplaced tail after the first block
  // shows.
  bytes.back() = 'z';
  // The temporary stream closes at the end of the statement, so the whole file is written before
  // it is read below.
  std::ofstream(folder / "big.bin", std::ios::binary) << bytes;
  std::ofstream(folder / "empty.bin", std::ios::binary).flush();

  DestroyingPtr<LargeObject> data(
      CreateLargeObjectFromFile(StringImpl((folder / "big.bin").string())));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(ToStdString(*data), bytes);
  DestroyingPtr<Resource> resource(
      ::CreateResource(StringImpl("big"), StringImpl("bin"), StringImpl(""), *data));
  EXPECT_EQ(resource->GetData().GetData(), data->GetData());
  EXPECT_EQ(resource->GetFileSize(), bytes.size());

  DestroyingPtr<LargeObject> empty(
      CreateLargeObjectFromFile(StringImpl((folder / "empty.bin").string())));
  // An empty file gives an object of size 0, while the paths further down give null: the caller
  // can tell empty from unreadable.
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetSize(), 0u);
  // A folder, a missing file and the empty path are no files to read.
  for (const std::string& path : {folder.string(), (folder / "none.bin").string(), std::string()}) {
    EXPECT_EQ(CreateLargeObjectFromFile(StringImpl(path)), nullptr) << path;
  }
  std::filesystem::remove_all(folder);
}

TEST(ResourceImplTest, LinksHaveAFileSizeButNoBytes) {
  DestroyingPtr<Resource> link(::CreateLinkResource(StringImpl("movie"), StringImpl("mp4"),
                                                    StringImpl("D:\\films\\movie.mp4"), 5000));
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->IsLink());
  // The file size is the number passed in, while the data size counts the held bytes: 5000 against
  // 0.
  EXPECT_EQ(link->GetFileSize(), 5000u);
  EXPECT_EQ(link->GetDataSize(), 0u);
  EXPECT_EQ(link->GetData().GetData(), nullptr);
  EXPECT_STREQ(link->GetSha1().c_str(), kEmptySha1);
}

TEST(ResourceImplTest, SettersNotifyOnlyRealChanges) {
  DestroyingPtr<Resource> resource = MakeResource("report", "pdf", "abc");
  RecordingListener listener;
  resource->SetEventListener(&listener);
  EXPECT_EQ(resource->GetEventListener(), &listener);
  // This is a real change and makes the single "changed" entry expected after the four equal
  // values below.
  resource->SetUpdated(kLongAgo);
  EXPECT_EQ(resource->GetUpdated(), kLongAgo);

  resource->SetName(StringImpl("report"));
  // The same text that MakeResource passes as the source URL.
  resource->SetSourceUrl(StringImpl("C:\\in\\file"));
  resource->SetCreated(resource->GetCreated());
  resource->SetUpdated(kLongAgo);
  EXPECT_EQ(listener.calls, std::vector<std::string>{"changed"});
  EXPECT_EQ(resource->GetUpdated(), kLongAgo);

  resource->SetName(StringImpl("summary"));
  EXPECT_STREQ(resource->GetFileName().c_str(), "summary.pdf");
  EXPECT_GT(resource->GetUpdated(), kLongAgo);
  // Set back before the next setter, so that each one is shown to stamp the time by itself.
  resource->SetUpdated(kLongAgo);
  resource->SetSourceUrl(StringImpl("https://example.com/summary.pdf"));
  EXPECT_GT(resource->GetUpdated(), kLongAgo);
  resource->SetUpdated(kLongAgo);
  resource->SetCreated(kLongAgo - 5);
  EXPECT_EQ(resource->GetCreated(), kLongAgo - 5);
  EXPECT_GT(resource->GetUpdated(), kLongAgo);
  // One from the first SetUpdated, then one each for the name, the time, the URL, the time and the
  // creation time.
  EXPECT_EQ(listener.calls.size(), 6u);
  for (Entity* entity : listener.entities) EXPECT_EQ(entity, resource.get());

  // Without a listener the name still changes, but nothing more is recorded.
  resource->SetEventListener(nullptr);
  resource->SetName(StringImpl("quiet"));
  EXPECT_EQ(listener.calls.size(), 6u);
}

TEST(ResourceImplTest, ReplacingAndClearingTheBytes) {
  DestroyingPtr<Resource> resource = MakeResource("report", "pdf", "");
  RecordingListener listener;
  resource->SetEventListener(&listener);
  resource->SetUpdated(kLongAgo);
  // Drops the entry that SetUpdated has just made.
  listener.calls.clear();

  // There are no bytes to clear, so this is no change and nothing is reported.
  resource->ClearData();
  EXPECT_TRUE(listener.calls.empty());

  DestroyingPtr<LargeObject> abc = NewLargeObject("abc");
  resource->SetData(*abc);
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"changed", "data"}));
  // Replacing the bytes leaves the update time alone, whereas clearing them below stamps it.
  EXPECT_EQ(resource->GetUpdated(), kLongAgo);
  EXPECT_STREQ(resource->GetSha1().c_str(), kAbcSha1);
  EXPECT_EQ(resource->GetFileSize(), 3u);
  EXPECT_EQ(resource->GetData().GetData(), abc->GetData());

  listener.calls.clear();
  resource->ClearData();
  // Clearing reports the property change but no data change.
  EXPECT_EQ(listener.calls, std::vector<std::string>{"changed"});
  EXPECT_STREQ(resource->GetSha1().c_str(), kEmptySha1);
  EXPECT_EQ(resource->GetFileSize(), 0u);
  EXPECT_EQ(resource->GetDataSize(), 0u);
  EXPECT_GT(resource->GetUpdated(), kLongAgo);
  // The object given to SetData keeps its bytes.
  EXPECT_EQ(ToStdString(*abc), "abc");
}

// Hands out stored bytes and counts the reads.
class CountingLoader : public ResourceDataLoader {
 public:
  LargeObject* LoadData(const Resource&) override {
    ++reads;
    // Nothing stored is answered with an empty object, not with null. The text can be changed
    // between reads.
    return stored.empty() ? CreateEmptyObject()
                          : CreateLargeObject(reinterpret_cast<const uint8_t*>(stored.data()),
                                              static_cast<uint32_t>(stored.size()));
  }
  std::string stored;
  int reads = 0;
};

// Digest and size are given by hand and need not match what the loader returns, which lets a test
// describe bytes that are gone.
ResourceValues StoredValues(const std::string& sha1, uint32_t fileSize) {
  return ResourceValues{"scan", "png", "", fileSize, kLongAgo, kLongAgo, sha1, false};
}

TEST(LazyResourceTest, ReadsTheBytesOnceWhenFirstNeeded) {
  CountingLoader loader;
  loader.stored = "abc";
  const PocoUuid id;
  LazyResource lazy(id, StoredValues(kAbcSha1, 3), 3, &loader);
  RecordingListener listener;
  lazy.SetEventListener(&listener);

  // Size, file name and even a rename are served from the row's values, so the loader is not
  // asked.
  EXPECT_EQ(lazy.GetDataSize(), 3u);
  EXPECT_STREQ(lazy.GetFileName().c_str(), "scan.png");
  lazy.SetName(StringImpl("page"));
  EXPECT_EQ(loader.reads, 0);
  EXPECT_FALSE(lazy.IsLoaded());
  // The rename was reported. Clearing the list lets the check after the read show that loading is
  // silent.
  listener.calls.clear();

  EXPECT_EQ(ToStdString(lazy.GetData()), "abc");
  EXPECT_EQ(ToStdString(lazy.GetData()), "abc");
  EXPECT_EQ(loader.reads, 1);
  EXPECT_TRUE(listener.calls.empty());
  EXPECT_STREQ(lazy.GetSha1().c_str(), kAbcSha1);

  // The clone knows its size at once but reads the bytes itself when first asked, which makes the
  // second read.
  DestroyingPtr<Resource> clone(lazy.CloneWithNewId());
  EXPECT_EQ(clone->GetDataSize(), 3u);
  EXPECT_STREQ(clone->GetFileName().c_str(), "page.png");
  EXPECT_EQ(loader.reads, 1);
  EXPECT_EQ(ToStdString(clone->GetData()), "abc");
  EXPECT_EQ(loader.reads, 2);
}

TEST(LazyResourceTest, ReplacingReadsNothingAndMissingBytesReadEmpty) {
  CountingLoader loader;
  LazyResource replaced(PocoUuid(), StoredValues(kAbcSha1, 3), 3, &loader);
  // New bytes make the stored ones pointless, so they are not fetched first.
  replaced.SetData(*NewLargeObject("xyz"));
  EXPECT_EQ(ToStdString(replaced.GetData()), "xyz");
  EXPECT_EQ(loader.reads, 0);

  LazyResource missing(PocoUuid(), StoredValues(kAbcSha1, 3), 3, &loader);
  // The row promises three bytes and the loader has none. After the read, size and digest follow
  // what was really obtained.
  EXPECT_EQ(missing.GetData().GetSize(), 0u);
  EXPECT_EQ(missing.GetDataSize(), 0u);
  EXPECT_EQ(missing.GetFileSize(), 0u);
  EXPECT_STREQ(missing.GetSha1().c_str(), kEmptySha1);

  // With bytes in store the clearing has something to remove.
  loader.stored = "abc";
  LazyResource cleared(PocoUuid(), StoredValues(kAbcSha1, 3), 3, &loader);
  cleared.ClearData();
  // One read came from the resource with missing bytes, the second from clearing one that was not
  // loaded yet.
  EXPECT_EQ(loader.reads, 2);
  EXPECT_EQ(cleared.GetDataSize(), 0u);
  EXPECT_STREQ(cleared.GetSha1().c_str(), kEmptySha1);
}

}  // namespace
}  // namespace KestrinCore
