/*
 * Estimates how much memory an import or a note will need and asks whether the process can still
 * reserve that much address space. File checks pick a pair of factors by the kind of file, and
 * note checks add up text and pictures in ImportMemoryEstimate. Both end in TestAddressSpace,
 * which gets a total and a largest single block. RTF files that fail the cheap check on their size
 * alone are scanned for hexadecimal picture data and then weighed again.
 */
#include "import/importers/import_memory.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "base/address_space.h"
#include "base/exceptions.h"
#include "base/file_utils.h"
#include "base/misc_routines.h"
#include "editor/docx_reader.h"
#include "import/files/file_info.h"

namespace Kestrin {
namespace {

constexpr uint64_t kBlockHeadroom = 64ull * 1048576;
constexpr uint64_t kLargestBlock = std::numeric_limits<int32_t>::max();
constexpr uint64_t kFurtherBlock = 16ull * 1048576;
constexpr int kMaximumReservations = 300;
constexpr uint64_t kRtfScanLimit = 1073741824;
constexpr qint64 kScanBlock = 65536;
constexpr uint64_t kMinimumPictureRun = 64;
constexpr int64_t kSideCap = 1048576;
constexpr uint64_t kBytesPerPixel = 4;
constexpr qint64 kDocxMeasureLimit = qint64{256} << 20;

// Picture memory per pixel byte or per input byte, by kind.
constexpr uint64_t kBitmapFactor = 4;
constexpr uint64_t kCompressedPixelFactor = 2;
constexpr uint64_t kCompressedInputFactor = 3;
constexpr uint64_t kOtherInputFactor = 6;
constexpr uint64_t kTextFactor = 32;
constexpr uint64_t kBitmapCopies = 2;
constexpr uint64_t kTextCopies = 2;

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::array<uint8_t, 3> kJpegSignature = {0xFF, 0xD8, 0xFF};
constexpr size_t kPngHeaderLength = 24;
constexpr size_t kBmpHeaderLength = 26;
constexpr int64_t kBmpInfoHeaderSize = 40;

const char* const kHtmlExtensions[] = {"html", "htm"};
const char* const kMarkdownExtensions[] = {"md", "markdown", "mkd", "mkdn", "mdown"};
constexpr char kDocxExtension[] = "docx";

template <size_t N>
bool HasExtension(const QString& path, const char* const (&extensions)[N]) {
  const QString extension = FileInfo(path).GetExtension();
  for (const char* candidate : extensions) {
    if (extension.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

bool IsDocxName(const QString& path) {
  return FileInfo(path).GetExtension().compare(QLatin1String(kDocxExtension),
                                               Qt::CaseInsensitive) == 0;
}

// A size of zero or below counts as 0, which still leaves the two headroom blocks of
// TestAddressSpace to be reserved.
uint64_t SizeOf(const QString& path) {
  const int64_t size = GetFileSize(path);
  return size > 0 ? static_cast<uint64_t>(size) : 0;
}

bool IsHexDigit(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Follows a keyword through a byte stream; a mismatch restarts at 1 when the byte is the
// keyword's first character.
class KeywordMatcher {
 public:
  explicit KeywordMatcher(const char* keyword) : keyword_(keyword), length_(strlen(keyword)) {}
  bool Feed(uint8_t c) {
    if (c == static_cast<uint8_t>(keyword_[position_])) {
      ++position_;
    } else {
      // Restarting at 0 or 1 is enough because both keywords used here contain the backslash only
      // as their first character, so no longer partial match can survive a mismatch. In two
      // backslashes followed by "nonshppict" the second backslash starts the match anew.
      position_ = c == static_cast<uint8_t>(keyword_[0]) ? 1 : 0;
    }
    if (position_ < length_) return false;
    position_ = 0;
    return true;
  }

 private:
  const char* keyword_;
  size_t length_;
  size_t position_ = 0;
};

// Callers pass 32-bit values widened to 64 bits, so the negation cannot overflow. Two capped sides
// give at most 2^20 × 2^20 × 4 = 2^42 pixel bytes, which leaves room for the factors applied
// later.
int64_t CappedSide(int64_t value) {
  return std::min<int64_t>(value < 0 ? -value : value, kSideCap);
}

}  // namespace

AddressSpaceTest TestAddressSpace(uint64_t total, uint64_t largest) {
  AddressSpaceTest result;
  // Comparing before adding the headroom keeps the block within the cap: the largest accepted
  // value is 2,147,483,647 − 67,108,864 = 2,080,374,783.
  if (largest > kLargestBlock - kBlockHeadroom) return result;
  const uint64_t block = largest + kBlockHeadroom;
  // The reservations stay held together until the function returns, so they test space that is
  // available at the same time and not the same hole again and again.
  AddressSpaceReservations reservations;
  bool failed = !reservations.Reserve(block) || !reservations.Reserve(block);
  // Reaching the count limit is not a failure. With a largest block of 0 it stops the test at 2 ×
  // 64 + 298 × 16 = 4896 MiB, and a greater total then counts as fitting.
  while (!failed && reservations.GetCount() < static_cast<size_t>(kMaximumReservations) &&
         reservations.GetReservedBytes() < total) {
    failed = !reservations.Reserve(kFurtherBlock);
  }
  result.reservations = static_cast<int>(reservations.GetCount());
  result.fits = !failed;
  return result;
}

bool CanReserveAddressSpace(uint64_t total, uint64_t largest) {
  return TestAddressSpace(total, largest).fits;
}

bool CanReserveForSize(MemoryFactors factors, uint64_t size) {
  return CanReserveAddressSpace(factors.total * size, factors.block * size);
}

bool HasMemoryToImportFile(const QString& path) {
  const uint64_t size = SizeOf(path);
  if (HasExtension(path, kHtmlExtensions)) return CanReserveForSize(kHtmlFileFactors, size);
  // This comes before the Markdown extension is looked at, so a file named .md whose content is
  // RTF is weighed as RTF.
  if (IsRichTextFile(path)) return RichFileFits(path, kRichFileFactors);
  if (HasExtension(path, kMarkdownExtensions)) return CanReserveForSize(kMarkdownFileFactors, size);
  return CanReserveForSize(kPlainFileFactors, size);
}

bool HasMemoryToImportWordOutline(const QString& path) {
  return RichFileFits(path, kWordOutlineFactors);
}

bool IsRichTextFile(const QString& path) {
  // The name decides first, so a .docx path is reported as rich text without being opened, even
  // when no such file exists.
  if (IsDocxName(path)) return true;
  try {
    return IsRtfFile(path);
  } catch (const FileNotFoundException&) {
    return false;
  }
}

namespace {

// A Word file's size for the estimate: what its parts unpack to (counted as they unpack, past
// the most the reader takes the reader refuses it anyway), never less than the file.
uint64_t DocxUnpackedSize(const QString& path) {
  QFile file(path);
  // A file that cannot be opened weighs nothing here, so it is not refused for lack of memory.
  if (!file.open(QIODevice::ReadOnly)) return 0;
  const QByteArray bytes = file.readAll();
  const qint64 unpacked = MeasureDocxUnpackedBytes(bytes, kDocxMeasureLimit);
  return static_cast<uint64_t>(std::max<qint64>(unpacked, bytes.size()));
}

}  // namespace

bool RichFileFits(const QString& path, MemoryFactors factors) {
  if (IsDocxName(path)) return CanReserveForSize(factors, DocxUnpackedSize(path));
  return RtfFileFits(path, factors);
}

bool RtfFileFits(const QString& path, MemoryFactors factors) {
  const uint64_t size = SizeOf(path);
  // The whole file is first weighed as text, which needs no reading. At 11 bytes a block per input
  // byte this fails from 189,124,981 bytes on whatever the system, because the block then exceeds
  // the cap; smaller files fail only when the reservations do.
  if (CanReserveForSize(kRtfTextFactors, size)) return true;
  if (size > kRtfScanLimit) return false;
  const RtfPictureStats stats = ScanRtfPictureData(path);
  // Duplicate copies are taken out of the text but not added to the pictures, so they add nothing
  // to the estimate.
  const uint64_t hex = stats.pictureHexChars + stats.duplicateHexChars;
  const uint64_t text = size > hex ? size - hex : 0;
  const uint64_t picture = stats.pictureHexChars / 2;
  // With factors of 16 and 1, a file of 100,000,000 bytes holding 80,000,000 picture characters
  // has 20,000,000 text and 40,000,000 picture bytes: 1,640,000,000 in total and a block of
  // 260,000,000, against 5,000,000,000 and 1,100,000,000 as plain text.
  return CanReserveAddressSpace(kRtfTextFactors.total * text + factors.total * picture,
                                kRtfTextFactors.block * text + factors.block * picture);
}

RtfPictureStats ScanRtfFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw FileNotFoundException();
  RtfPictureStats stats;
  // The run, the flags and the matchers live outside the read loop, so a picture or keyword split
  // between two blocks is still recognized.
  uint64_t run = 0;
  bool duplicate = false;
  int groupsSinceKeyword = 0;
  KeywordMatcher noShapePicture("\\nonshppict");
  KeywordMatcher picture("\\pict");
  auto endRun = [&] {
    // A run that is too short leaves the duplicate flag set, so hexadecimal letters in control
    // words before the data do not use it up.
    if (run >= kMinimumPictureRun) {
      if (duplicate) {
        stats.duplicateHexChars += run;
        duplicate = false;
      } else {
        stats.pictureHexChars += run;
      }
    }
    run = 0;
  };
  QByteArray block;
  while (!(block = file.read(kScanBlock)).isEmpty()) {
    for (const char byte : block) {
      const uint8_t c = static_cast<uint8_t>(byte);
      // A line break counts only once a run has begun, so blank lines cannot start one.
      if (IsHexDigit(c) || ((c == '\r' || c == '\n') && run > 0)) {
        ++run;
      } else {
        endRun();
      }
      if (noShapePicture.Feed(c)) {
        duplicate = true;
        groupsSinceKeyword = 0;
      }
      // Feed must stay the first operand, since the matcher has to see every byte even when
      // duplicate is false. The first "\pict" after "\nonshppict" belongs to the copy; a second
      // one before a long run means that ordinary picture data follows.
      if (picture.Feed(c) && duplicate && ++groupsSinceKeyword > 1) duplicate = false;
    }
  }
  // A file may end in the middle of a run, which no further character would close.
  endRun();
  return stats;
}

RtfPictureStats ScanRtfPictureData(const QString& path) {
  try {
    return ScanRtfFile(path);
  } catch (const FileNotFoundException&) {
    return RtfPictureStats();
  }
}

uint64_t PictureInfo::GetPixelBytes(uint64_t length) const {
  if (width > 0 && height > 0)
    return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * kBytesPerPixel;
  return length;
}

uint32_t ReadUInt32BE(const uint8_t* bytes) {
  return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
         (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
}

uint16_t ReadUInt16LE(const uint8_t* bytes) {
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

int64_t ReadInt32LE(const uint8_t* bytes) {
  const uint32_t value = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                         (static_cast<uint32_t>(bytes[2]) << 16) |
                         (static_cast<uint32_t>(bytes[3]) << 24);
  // Going through int32_t restores the sign: the bytes 38 FF FF FF give −200.
  return static_cast<int32_t>(value);
}

bool StartsWithBytes(const uint8_t* data, size_t length, const uint8_t* signature,
                     size_t signatureLength) {
  return length >= signatureLength && memcmp(data, signature, signatureLength) == 0;
}

PictureInfo ClassifyPicture(const uint8_t* bytes, size_t length) {
  PictureInfo info;
  auto startsWith = [&](const char* text) {
    return StartsWithBytes(bytes, length, reinterpret_cast<const uint8_t*>(text), strlen(text));
  };
  if (StartsWithBytes(bytes, length, kPngSignature.data(), kPngSignature.size())) {
    info.kind = PictureKind::Png;
    // The 24 bytes reach to the end of the height at offset 20; a shorter file stays a PNG with
    // unknown sides.
    if (length >= kPngHeaderLength && memcmp(bytes + 12, "IHDR", 4) == 0) {
      info.width = CappedSide(ReadUInt32BE(bytes + 16));
      info.height = CappedSide(ReadUInt32BE(bytes + 20));
    }
  } else if (startsWith("GIF87a") || startsWith("GIF89a")) {
    info.kind = PictureKind::Gif;
    if (length > 9) {
      info.width = CappedSide(ReadUInt16LE(bytes + 6));
      info.height = CappedSide(ReadUInt16LE(bytes + 8));
    }
  } else if (startsWith("BM")) {
    info.kind = PictureKind::Bmp;
    // Headers below 40 bytes, such as the old one of 12, lay out their sides differently, so these
    // stay 0 and the input length is used instead.
    if (length >= kBmpHeaderLength && ReadInt32LE(bytes + 14) >= kBmpInfoHeaderSize) {
      info.width = CappedSide(ReadInt32LE(bytes + 18));
      info.height = CappedSide(ReadInt32LE(bytes + 22));
    }
  } else if (StartsWithBytes(bytes, length, kJpegSignature.data(), kJpegSignature.size())) {
    info.kind = PictureKind::Jpeg;
  }
  return info;
}

void ImportMemoryEstimate::AddContent(const uint8_t* bytes, size_t length) {
  const PictureInfo info = ClassifyPicture(bytes, length);
  const uint64_t pixels = info.GetPixelBytes(length);
  pictureBytes_ += length;
  switch (info.kind) {
    case PictureKind::Bmp:
      pictureMemory_ += kBitmapFactor * pixels;
      largestBitmap_ = std::max(largestBitmap_, pixels);
      largestPicture_ = std::max(largestPicture_, pixels);
      break;
    case PictureKind::Png:
    case PictureKind::Gif:
      // A PNG of 256 × 32 has 32,768 pixel bytes; stored in 10,000 bytes it adds 65,536 + 30,000 =
      // 95,536.
      pictureMemory_ += kCompressedPixelFactor * pixels + kCompressedInputFactor * length;
      largestPicture_ = std::max(largestPicture_, pixels);
      break;
    case PictureKind::Jpeg:
    case PictureKind::Unknown:
      pictureMemory_ += kOtherInputFactor * length;
      break;
  }
}

uint64_t ImportMemoryEstimate::GetTotalNeed() const {
  return kTextFactor * textBytes_ + pictureMemory_ + kBitmapCopies * largestBitmap_;
}

uint64_t ImportMemoryEstimate::GetLargestBlock() const {
  // The block is either the largest decoded picture or the text twice plus all pictures as stored,
  // whichever is greater.
  return std::max(largestPicture_, kTextCopies * textBytes_ + pictureBytes_);
}

bool ImportMemoryEstimate::Fits() const {
  return CanReserveAddressSpace(GetTotalNeed(), GetLargestBlock());
}

bool NoteContentFitsInMemory(uint64_t textBytes, const std::vector<QByteArray>& pictures) {
  ImportMemoryEstimate estimate;
  estimate.AddBytes(textBytes);
  for (const QByteArray& picture : pictures)
    estimate.AddContent(reinterpret_cast<const uint8_t*>(picture.constData()),
                        static_cast<size_t>(picture.size()));
  return estimate.Fits();
}

}  // namespace Kestrin
