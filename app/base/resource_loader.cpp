/*
 * Turns a package path into an entry's bytes or text. ResourcePath normalises the name and marks
 * those that would leave the package; the zip loader refuses such names and reads the others in
 * blocks. The caching loader wraps another loader, takes its lock in each public method and keeps
 * the bytes by normalised name.
 */
#include "base/resource_loader.h"

#include <zip.h>

#include <QFileInfo>

#include "base/string_utils.h"

namespace Kestrin {
namespace {

constexpr zip_uint64_t kReadBlock = 1048576;

// The buffer holds its own QByteArray, so the stream stays valid after the source bytes are gone.
MemoryStreamPtr OpenBuffer(const QByteArray& bytes) {
  auto buffer = std::make_unique<QBuffer>();
  buffer->setData(bytes);
  buffer->open(QIODevice::ReadOnly);
  return buffer;
}

}  // namespace

ResourcePath::ResourcePath(const QString& text) : valid_(!IsBlank(text)) {
  // Only one leading backslash goes: "\\x\y" becomes "/x/y", which still starts with a slash and
  // so is not contained.
  path_ = text.startsWith(u'\\') ? text.mid(1) : text;
  path_.replace(u'\\', u'/');
  // Whole steps are compared, so "a..b/c" passes while "Editor/../x" does not.
  const bool climbs = path_.split(u'/').contains(QStringLiteral(".."));
  contained_ = valid_ && !path_.startsWith(u'/') && !climbs;
}

QString DecodeUtf8Resource(const QByteArray& bytes) {
  return QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
}

ZipResourceLoader::~ZipResourceLoader() { Close(); }

bool ZipResourceLoader::Open(const QString& fileName) {
  if (archive_ || !QFileInfo(fileName).isFile()) return false;
  int error = 0;
  archive_ = zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &error);
  return IsOpen();
}

void ZipResourceLoader::Close() {
  // Discarding frees the archive without writing anything back, which suits a package that is only
  // read.
  if (archive_) zip_discard(archive_);
  archive_ = nullptr;
}

int ZipResourceLoader::GetFileCount() {
  return archive_ ? static_cast<int>(zip_get_num_entries(archive_, 0)) : 0;
}

bool ZipResourceLoader::Contains(const ResourcePath& path) {
  if (!archive_ || !path.IsContained()) return false;
  // Names are compared as raw bytes, so letter case matters; a missing entry gives a negative
  // index.
  return zip_name_locate(archive_, path.GetPath().toUtf8().constData(), ZIP_FL_ENC_RAW) >= 0;
}

MemoryStreamPtr ZipResourceLoader::GetStream(const ResourcePath& path) {
  QByteArray bytes;
  if (archive_ && path.IsContained()) {
    if (zip_file_t* entry =
            zip_fopen(archive_, path.GetPath().toUtf8().constData(), ZIP_FL_ENC_RAW)) {
      QByteArray block(static_cast<qsizetype>(kReadBlock), Qt::Uninitialized);
      zip_int64_t read;
      // Ends on 0 at the end of the entry and on a negative result for an error. An entry of
      // 3000000 bytes takes two full blocks and one of 902848.
      while ((read = zip_fread(entry, block.data(), kReadBlock)) > 0)
        bytes.append(block.constData(), read);
      // Damaged data: what was read so far is kept, as a partial copy would be.
      zip_fclose(entry);
    }
  }
  // A missing entry still yields an open, empty buffer, so callers need no null check.
  return OpenBuffer(bytes);
}

QString ZipResourceLoader::GetText(const ResourcePath& path) {
  return DecodeUtf8Resource(GetStream(path)->data());
}

CachedResourceLoader::CachedResourceLoader(std::unique_ptr<ResourceLoader> source)
    : source_(std::move(source)) {}

bool CachedResourceLoader::Open(const QString& fileName) {
  std::lock_guard<std::mutex> guard(lock_);
  return source_->Open(fileName);
}

bool CachedResourceLoader::IsOpen() {
  std::lock_guard<std::mutex> guard(lock_);
  return source_->IsOpen();
}

void CachedResourceLoader::Close() {
  std::lock_guard<std::mutex> guard(lock_);
  // The cache is left alone, so entries read before stay available after closing.
  source_->Close();
}

int CachedResourceLoader::GetFileCount() {
  std::lock_guard<std::mutex> guard(lock_);
  return source_->GetFileCount();
}

bool CachedResourceLoader::Contains(const ResourcePath& path) {
  std::lock_guard<std::mutex> guard(lock_);
  return source_->Contains(path);
}

// The caller must hold the lock. The reference stays valid because map nodes do not move and no
// entry is erased.
const QByteArray& CachedResourceLoader::Cached(const ResourcePath& path) {
  const std::string key = path.GetPath().toStdString();
  auto found = cache_.find(key);
  // An empty result is stored as well, so a path that failed once is not tried again.
  if (found == cache_.end()) found = cache_.emplace(key, source_->GetStream(path)->data()).first;
  return found->second;
}

MemoryStreamPtr CachedResourceLoader::GetStream(const ResourcePath& path) {
  std::lock_guard<std::mutex> guard(lock_);
  return OpenBuffer(Cached(path));
}

QString CachedResourceLoader::GetText(const ResourcePath& path) {
  std::lock_guard<std::mutex> guard(lock_);
  return DecodeUtf8Resource(Cached(path));
}

}  // namespace Kestrin
