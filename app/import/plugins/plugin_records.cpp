/*
 * Keeps the plug-in records' memory under the program's control. A PluginDocumentRecord enters its
 * address in a shared map when made and leaves it when destroyed; the map entry, not the record,
 * owns the buffers. AllocatePluginBuffer fills the entry and mirrors pointer and size into the
 * record, where a plug-in may overwrite them. The size getters therefore compare the record with
 * its entry before they give a byte count.
 */
#include "import/plugins/plugin_records.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>

#include "base/legacy_encoding.h"
#include "base/localization_hook.h"
#include "base/ui_texts.h"
#include "platform/res_string.h"

namespace Kestrin {
namespace {

constexpr int32_t kDefaultColumnWidth = 60;
constexpr int32_t kDefaultPriority = 1;
constexpr int32_t kNotGiven = -1;

// What the program allocated for each record it owns; the record's own pointer fields are the
// plug-in's to write and so only ever compared with these.
struct OwnBuffers {
  std::unique_ptr<char[]> content;
  int32_t contentSize = 0;
  std::unique_ptr<char[]> attachment;
  int32_t attachmentSize = 0;
};

// A std::map keeps its entries in place when others are added or erased, so a pointer from FindOwn
// holds until its own record goes.
std::map<const KestrinPluginDocument*, OwnBuffers>& Records() {
  static std::map<const KestrinPluginDocument*, OwnBuffers> records;
  return records;
}

OwnBuffers* FindOwn(const KestrinPluginDocument* record) {
  auto found = Records().find(record);
  return found == Records().end() ? nullptr : &found->second;
}

}  // namespace

// At most size - 1 bytes are copied over the zeroed field, so a zero byte always ends it: "abcdef"
// in a field of 4 becomes "abc".
void WritePluginField(char* field, size_t size, QByteArrayView text) {
  std::memset(field, 0, size);
  if (size == 0) return;
  const size_t length = std::min(size - 1, static_cast<size_t>(text.size()));
  std::memcpy(field, text.data(), length);
}

void ClearPluginColumnRecord(KestrinPluginColumnInfo& record) {
  std::memset(&record, 0, sizeof record);
  record.Width = kDefaultColumnWidth;
  record.Visible = 1;
}

PluginDocumentRecord::PluginDocumentRecord() : record_(std::make_unique<KestrinPluginDocument>()) {
  std::memset(record_.get(), 0, sizeof(KestrinPluginDocument));
  // Creates the empty entry; without it the callback would refuse this record.
  Records()[record_.get()];
  Clear();
}

PluginDocumentRecord::~PluginDocumentRecord() { Records().erase(record_.get()); }

void PluginDocumentRecord::Clear() {
  FreeBuffers();
  std::memset(record_.get(), 0, sizeof(KestrinPluginDocument));
  record_->Level = kNotGiven;
  WritePluginField(
      record_->Title,
      EncodeLegacyText(StripResStringContext(LoadResString(Reconst::UntitledNoteTitle))));
  record_->Priority = kDefaultPriority;
}

// With -1 as the start value, a 0 written by the plug-in can be told from a field it left alone.
void PluginDocumentRecord::ClearForImport() {
  Clear();
  record_->Sensitivity = kNotGiven;
  record_->Priority = kNotGiven;
  record_->Icon = kNotGiven;
  record_->PercentCompleted = kNotGiven;
}

void PluginDocumentRecord::FreeBuffers() {
  // Only the entry's buffers are freed. The record's pointers are just overwritten, so one the
  // plug-in replaced is never passed to delete.
  if (OwnBuffers* own = FindOwn(record_.get())) *own = OwnBuffers();
  record_->Content = nullptr;
  record_->ContentSize = 0;
  record_->Attachment = nullptr;
  record_->AttachmentSize = 0;
}

bool PluginDocumentRecord::HasOnlyOwnBuffers() const {
  const OwnBuffers* own = FindOwn(record_.get());
  if (own == nullptr) return false;
  return (record_->Content == nullptr || record_->Content == own->content.get()) &&
         (record_->Attachment == nullptr || record_->Attachment == own->attachment.get());
}

int32_t PluginDocumentRecord::GetContentBytes() const {
  const OwnBuffers* own = FindOwn(record_.get());
  if (own == nullptr || record_->Content == nullptr || record_->Content != own->content.get())
    return 0;
  // With 5 bytes allocated, a ContentSize of 1000000 gives 5 and one of -1 gives 0.
  return std::clamp(record_->ContentSize, 0, own->contentSize);
}

int32_t PluginDocumentRecord::GetAttachmentBytes() const {
  const OwnBuffers* own = FindOwn(record_.get());
  if (own == nullptr || record_->Attachment == nullptr ||
      record_->Attachment != own->attachment.get())
    return 0;
  return std::clamp(record_->AttachmentSize, 0, own->attachmentSize);
}

bool PluginDocumentRecord::Allocate(int32_t which, int32_t size) {
  return AllocatePluginBuffer(record_.get(), which, size) == 1;
}

extern "C" int32_t AllocatePluginBuffer(KestrinPluginDocument* document, int32_t which,
                                        int32_t size) {
  // The pointer serves only as a lookup key until it is found, so an unknown one is never
  // dereferenced.
  OwnBuffers* own = FindOwn(document);
  if (own == nullptr || size < 0 || size > kMaxPluginBufferBytes) return 0;
  if (which == kPluginContentBuffer) {
    // The extra zero byte ends the content as a C string: 5 bytes asked for take 6. With nothrow,
    // a failed allocation becomes a 0 for the plug-in instead of an exception crossing the C
    // interface.
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(size) + 1]());
    if (!buffer) return 0;
    // Frees the previous buffer only now that the new one exists, so a failed request leaves the
    // old content in place. After a success, pointers to the earlier buffer are no longer valid.
    own->content = std::move(buffer);
    own->contentSize = size;
    document->Content = own->content.get();
    document->ContentSize = size;
    return 1;
  }
  if (which == kPluginAttachmentBuffer) {
    // One byte more than asked, so that an empty attachment still has a pointer of its own.
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(size) + 1]());
    if (!buffer) return 0;
    own->attachment = std::move(buffer);
    own->attachmentSize = size;
    document->Attachment = own->attachment.get();
    document->AttachmentSize = size;
    return 1;
  }
  return 0;
}

}  // namespace Kestrin
