// The records handed to plug-ins, on the program's side: their defaults, their text fields read
// and written within their sizes, and the content and attachment buffers, which only the
// program allocates and frees. A plug-in hands the program back pointers and sizes; none of
// them is believed beyond what the program itself allocated for that record.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstddef>
#include <memory>

#include "import/plugins/plugin_contract.h"

namespace Kestrin {

// The bytes of a text field up to its zero byte, never past its size.
template <size_t N>
QByteArrayView ReadPluginField(const char (&field)[N]) {
  return QByteArrayView(field, static_cast<qsizetype>(qstrnlen(field, N)));
}
// The text zero-filled into the field, cut to its size less the terminating zero. The caller
// cuts UTF-8 at a character boundary first (CutUtf8).
void WritePluginField(char* field, size_t size, QByteArrayView text);
template <size_t N>
void WritePluginField(char (&field)[N], QByteArrayView text) {
  WritePluginField(field, N, text);
}

// Name and values empty, type, format and reserved 0, width 60, visible 1.
void ClearPluginColumnRecord(KestrinPluginColumnInfo& record);

// A document record the program owns. While it lives the program's buffer callback serves it,
// and only it: a callback for any other pointer gets 0. Its buffers are freed with it.
class PluginDocumentRecord {
 public:
  PluginDocumentRecord();
  ~PluginDocumentRecord();
  PluginDocumentRecord(const PluginDocumentRecord&) = delete;
  PluginDocumentRecord& operator=(const PluginDocumentRecord&) = delete;

  KestrinPluginDocument* Get() { return record_.get(); }
  const KestrinPluginDocument* Get() const { return record_.get(); }

  // Frees the buffers, then level -1, the title "Note" in the legacy code page, sensitivity 0,
  // priority 1, every other field empty or 0.
  void Clear();
  // The same, then sensitivity, priority, icon and percent completed -1 (not given).
  void ClearForImport();
  // Frees the buffers the program allocated and sets both pointers null and sizes 0.
  void FreeBuffers();
  // False when a pointer in the record is not the buffer the program allocated for it.
  bool HasOnlyOwnBuffers() const;
  // The content and attachment bytes the record may be read for: its size, cut to what was
  // allocated; 0 for a null or foreign pointer or a negative size.
  int32_t GetContentBytes() const;
  int32_t GetAttachmentBytes() const;
  // Allocates as the callback does (which 1 content, 2 attachment); false when refused.
  bool Allocate(int32_t which, int32_t size);

 private:
  std::unique_ptr<KestrinPluginDocument> record_;
};

// The callback handed to "ImportDocument": which 1 frees the record's content buffer and
// allocates size + 1 zeroed bytes, which 2 frees its attachment and allocates size zeroed bytes;
// 1 when done. Any other which, a negative size, one the program will not allocate, or a record
// the program does not own gives 0 and changes nothing.
extern "C" int32_t AllocatePluginBuffer(KestrinPluginDocument* document, int32_t which,
                                        int32_t size);

// The most bytes one buffer may take.
inline constexpr int32_t kMaxPluginBufferBytes = int32_t{1} << 30;
inline constexpr int32_t kPluginContentBuffer = 1;
inline constexpr int32_t kPluginAttachmentBuffer = 2;

}  // namespace Kestrin
