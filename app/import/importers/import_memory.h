// Whether the conversion of a file or a note's content can still get the memory it needs: the
// need is estimated as a multiple of the input's size, and the process must be able to reserve
// that much address space, including two blocks as large as the largest single allocation.
// Reservations are never committed and always released. On a 64-bit system they almost never
// fail: there the arithmetic and the cap on a single block (2,147,483,647 bytes) decide.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <QByteArray>

namespace Kestrin {

// An estimate for n input bytes needs total × n bytes and a contiguous block of block × n.
struct MemoryFactors {
  uint64_t total;
  uint64_t block;
};
inline constexpr MemoryFactors kHtmlFileFactors{20, 2};
inline constexpr MemoryFactors kMarkdownFileFactors{34, 2};
inline constexpr MemoryFactors kPlainFileFactors{13, 2};
inline constexpr MemoryFactors kRichFileFactors{16, 1};
inline constexpr MemoryFactors kWordOutlineFactors{32, 2};
inline constexpr MemoryFactors kRtfTextFactors{50, 11};

// What the address space test did: whether every reservation succeeded and how many it made.
struct AddressSpaceTest {
  bool fits = false;
  int reservations = 0;
};
// Two blocks of the largest size plus 64 MiB, then 16 MiB blocks while less than the total is
// reserved, at most 300 in all. A block above 2,147,483,647 bytes fails without reserving.
AddressSpaceTest TestAddressSpace(uint64_t total, uint64_t largest);
bool CanReserveAddressSpace(uint64_t total, uint64_t largest);
bool CanReserveForSize(MemoryFactors factors, uint64_t size);

bool HasMemoryToImportFile(const QString& path);
bool HasMemoryToImportWordOutline(const QString& path);
// A ".docx" name, or a file whose content is RTF; false when it cannot be read.
bool IsRichTextFile(const QString& path);
bool RichFileFits(const QString& path, MemoryFactors factors);
// RTF keeps pictures as hexadecimal text: text and pictures get their own factors. Files above
// 1 GiB that do not fit at the text factors are refused without being read.
bool RtfFileFits(const QString& path, MemoryFactors factors);

struct RtfPictureStats {
  uint64_t pictureHexChars = 0;
  // Those of the copies written after "\nonshppict" for readers without shapes.
  uint64_t duplicateHexChars = 0;
};
// One pass in 64 KiB blocks. Runs of 64 or more hexadecimal characters count as pictures; line
// breaks inside a run lengthen it. Raises FileNotFoundException when the file cannot be opened.
RtfPictureStats ScanRtfFile(const QString& path);
// The same, zeros for a file that cannot be opened.
RtfPictureStats ScanRtfPictureData(const QString& path);

enum class PictureKind { Unknown = 0, Bmp = 1, Png = 2, Gif = 3, Jpeg = 4 };

struct PictureInfo {
  PictureKind kind = PictureKind::Unknown;
  int64_t width = 0;
  int64_t height = 0;
  // Four bytes a pixel when both sides are known; else the given length.
  uint64_t GetPixelBytes(uint64_t length) const;
};
// By signature (PNG, GIF, BMP, JPEG, in that order); sides as absolute values capped at
// 1,048,576, so a picture that claims more is measured capped.
PictureInfo ClassifyPicture(const uint8_t* bytes, size_t length);

uint32_t ReadUInt32BE(const uint8_t* bytes);
uint16_t ReadUInt16LE(const uint8_t* bytes);
int64_t ReadInt32LE(const uint8_t* bytes);
bool StartsWithBytes(const uint8_t* data, size_t length, const uint8_t* signature,
                     size_t signatureLength);

// The memory a note's content and pictures will take while loaded.
class ImportMemoryEstimate {
 public:
  void Reset() { *this = ImportMemoryEstimate(); }
  void AddBytes(uint64_t count) { textBytes_ += count; }
  void AddContent(const uint8_t* bytes, size_t length);
  uint64_t GetTotalNeed() const;
  uint64_t GetLargestBlock() const;
  // False only when the address space test fails.
  bool Fits() const;

 private:
  uint64_t textBytes_ = 0;
  uint64_t pictureMemory_ = 0;
  uint64_t pictureBytes_ = 0;
  uint64_t largestPicture_ = 0;
  uint64_t largestBitmap_ = 0;
};

// The estimate for a note of that much text and these pictures: the entry through which the note
// functions of an open notebook ask before loading a note.
bool NoteContentFitsInMemory(uint64_t textBytes, const std::vector<QByteArray>& pictures);

}  // namespace Kestrin
