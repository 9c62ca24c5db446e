// The exported large-object creators.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>
#include <vector>

#include "api/large_object.h"
#include "api/string.h"
#include "base/boundary_guard.h"
#include "base/string_impl.h"
#include "storage/poco_large_object.h"

using namespace KestrinCore;

namespace {

// The most that one read call is asked for: a file of 2500000 bytes is read as 1048576, 1048576
// and 402848.
constexpr size_t kFileBlockSize = 1048576;

// Closes the descriptor when it goes.
class FileDescriptor {
 public:
  explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
  ~FileDescriptor() {
    // A failed open leaves a negative descriptor, for which there is nothing to close.
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  // A copy would close the same descriptor a second time, perhaps after the system had reused its
  // number.
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return descriptor_; }

 private:
  int descriptor_;
};

// A read that an interrupting signal does not cut short.
ssize_t ReadSome(int descriptor, uint8_t* into, size_t count) {
  ssize_t read;
  do {
    read = ::read(descriptor, into, count);
  } while (read < 0 && errno == EINTR);
  return read;
}

// Answers the complete contents or null, never a part. An empty file skips the loop and gives an
// object without bytes.
std::unique_ptr<PocoLargeObject> ReadWholeFile(const std::string& path) {
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat status {};
  // The open descriptor is examined rather than the path, so the file that is measured is the one
  // that is read, even if the path is replaced meanwhile. Directories and other non-regular files
  // are refused.
  if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return nullptr;
  }
  const auto size = static_cast<uint64_t>(status.st_size);
  // Sizes are 32-bit in CreateLargeObject too; 4294967295 bytes still pass and one more is
  // refused.
  if (size > std::numeric_limits<uint32_t>::max()) return nullptr;
  // Sized once, so the bytes are read where they stay.
  auto bytes = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(size));
  size_t done = 0;
  while (done < bytes->size()) {
    const ssize_t read =
        ReadSome(file.Get(), bytes->data() + done, std::min(kFileBlockSize, bytes->size() - done));
    // Zero means that the file ended before its measured size, a negative result that the read
    // failed.
    if (read <= 0) return nullptr;
    done += static_cast<size_t>(read);
  }
  // A file that grew meanwhile is not what was measured.
  uint8_t probe = 0;
  // Only a clean end of file gives 0; one more byte gives 1 and a failed read -1, and both refuse
  // the file.
  if (ReadSome(file.Get(), &probe, 1) != 0) return nullptr;
  return std::make_unique<PocoLargeObject>(std::move(bytes));
}

}  // namespace

extern "C" {

KestrinCore::LargeObject* CreateEmptyObject() {
  return Guard("CreateEmptyObject", nullptr,
               [&]() -> KestrinCore::LargeObject* { return new KestrinCore::PocoLargeObject(); });
}

KestrinCore::LargeObject* CreateLargeObject(const uint8_t* data, uint32_t size) {
  return Guard("CreateLargeObject", nullptr, [&]() -> KestrinCore::LargeObject* {
    // A null pointer with a size, or a pointer with size 0, gives the empty object, so the data is
    // never read in either case.
    if (data == nullptr || size == 0) return new KestrinCore::PocoLargeObject();
    return new KestrinCore::PocoLargeObject(data, size);
  });
}

KestrinCore::LargeObject* CreateLargeObjectFromFile(const KestrinCore::String& path) {
  return Guard("CreateLargeObjectFromFile", nullptr, [&]() -> KestrinCore::LargeObject* {
    return ReadWholeFile(AsStdString(path)).release();
  });
}
}
