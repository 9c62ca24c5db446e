/*
 * Tests the memory estimates from the address space reservations up to whole files and notes.
 * Refusals are provoked in two ways: by sizes beyond the block cap, which fail on arithmetic
 * alone, and by running a check in a forked child with a lowered address space limit. RTF, PNG,
 * GIF and BMP inputs are built byte by byte so that the expected counts and sides can be computed
 * by hand, while Word files are packed with the zip program.
 */
#include "import/importers/import_memory.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "import/importers/import_test_support.h"

namespace Kestrin {
namespace {

constexpr uint64_t kMiB = 1048576;

// The exit code of check() run in a child whose address space holds what it maps now and
// headroom more; -1 when the child did not exit by itself, 2 when the limit could not be set.
template <typename Check>
int UnderAddressSpaceLimit(uint64_t headroom, Check check) {
  // The limit is set in a child because it covers the whole process and lowers the hard limit too;
  // the test process and the tests after it keep their address space.
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    long pages = 0;
    // The first number in statm is the size of the process's address space in pages, hence the
    // multiplication by the page size below.
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t limit = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + headroom;
    const struct rlimit bound { limit, limit };
    if (setrlimit(RLIMIT_AS, &bound) != 0) _exit(2);
    // _exit skips the exit handlers and buffered output inherited from the parent. Only the low
    // eight bits of the result arrive there, and 2 already stands for a failed setrlimit, so the
    // checks return other codes such as 1, 4 and 8.
    _exit(check());
  }
  int status = 0;
  // A child ended by a signal also gives −1, so a crash cannot pass for an expected result.
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

QByteArray Le32(int32_t value) {
  QByteArray bytes(4, '\0');
  // The lowest byte goes first, and the unsigned cast makes negative values shift as two's
  // complement: −200 becomes 38 FF FF FF.
  for (int i = 0; i < 4; ++i)
    bytes[i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
  return bytes;
}

TEST(AddressSpaceReservationTest, RefusesTooLargeBlocksAndReservesInTheDocumentedSteps) {
  // This is the smallest refused size, 2,147,483,647 − 67,108,864 + 1. The total of 0 shows that
  // the block alone decides.
  const AddressSpaceTest refused = TestAddressSpace(0, 2080374784);
  EXPECT_FALSE(refused.fits);
  EXPECT_EQ(refused.reservations, 0);
  EXPECT_FALSE(CanReserveAddressSpace(0, 3000000000ull));

  // The two opening blocks of 65 MiB already exceed the total of 10 MiB, so no further step
  // follows.
  const AddressSpaceTest small = TestAddressSpace(10 * kMiB, 1 * kMiB);
  EXPECT_TRUE(small.fits);
  EXPECT_EQ(small.reservations, 2);
  // Two blocks of 65 MiB, then 16 MiB steps until 200 MiB: 70 MiB more in five steps.
  EXPECT_EQ(TestAddressSpace(200 * kMiB, 1 * kMiB).reservations, 7);
  // Two blocks of 64 MiB and 298 of 16 MiB make 4896 MiB, far below the total, so the count limit
  // ends the loop.
  EXPECT_EQ(TestAddressSpace(100000 * kMiB, 0).reservations, 300);
  EXPECT_TRUE(CanReserveForSize(kHtmlFileFactors, 1000));
}

TEST(AddressSpaceReservationTest, FailsUnderAnAddressSpaceLimit) {
  const uint64_t total = 512 * kMiB, largest = 256 * kMiB;
  // Success without a limit comes first, so that the failure in the child can be put down to the
  // limit. There the first block of 256 + 64 MiB already exceeds the 64 MiB left.
  ASSERT_TRUE(CanReserveAddressSpace(total, largest));
  // The limit leaves room for what the process maps now and 64 MiB more.
  EXPECT_EQ(UnderAddressSpaceLimit(64 * kMiB,
                                   [&] { return CanReserveAddressSpace(total, largest) ? 1 : 0; }),
            0);
}

// A Word file is weighed by what its parts unpack to, not by its packed size: under an address
// space limit a small file whose text unpacks to 40 MB does not fit, one that unpacks small does.
TEST(AddressSpaceReservationTest, WeighsAWordFileByWhatItUnpacksTo) {
  QTemporaryDir folder;
  const auto write = [&folder](const char* name, qint64 bytes) {
    QDir(folder.path()).mkpath(QStringLiteral("word"));
    QFile part(folder.filePath(QStringLiteral("word/document.xml")));
    EXPECT_TRUE(part.open(QIODevice::WriteOnly));
    part.write(QByteArray("<w:p><w:r><w:t>word</w:t></w:r></w:p>").repeated(bytes / 36));
    part.close();
    const QString docx = folder.filePath(QString::fromLatin1(name));
    QProcess zip;
    zip.setWorkingDirectory(folder.path());
    // Only the word folder is packed, so the archive made by an earlier call does not end up in
    // the next one.
    zip.start(QStringLiteral("zip"), {QStringLiteral("-qr"), docx, QStringLiteral("word")});
    EXPECT_TRUE(zip.waitForFinished(120000));
    // Being packed to under 1 MiB matters: by that size the file would need two blocks of at most
    // 65 MiB and pass under the 384 MiB limit. Unpacked to 40 MiB or more, at a factor of 16, it
    // needs at least 640 MiB and fails.
    EXPECT_LT(QFileInfo(docx).size(), 1 << 20);
    return docx;
  };
  const QString large = write("large.docx", 40 * qint64(kMiB));
  const QString small = write("small.docx", 64 * 1024);
  EXPECT_EQ(UnderAddressSpaceLimit(384 * kMiB,
                                   [&] {
                                     // Each wrong answer sets its own bit, so the exit code tells
                                     // which file failed, and 12 means both.
                                     return (HasMemoryToImportFile(small) ? 0 : 4) |
                                            (HasMemoryToImportFile(large) ? 8 : 0);
                                   }),
            0)
      << "4: the small file did not fit, 8: the large one did";
}

TEST(RtfScanTest, CountsPictureTextAndLeavesOutShapelessCopies) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("big.rtf"));
  // 8,000,000 hexadecimal characters of pictures in lines of 128, in a file of 10,000,000 bytes.
  QByteArray rtf = "{\\rtf1\\ansi ";
  const QByteArray line = QByteArray(128, 'a') + "\r\n";
  for (int group = 0; group < 4; ++group) {
    rtf += "{\\pict\\pngblip ";
    for (int i = 0; i < 15625; ++i) rtf += line;
    // Dropping the last line break leaves 15,624 breaks in a group, so its run is 2,000,000 +
    // 31,248 = 2,031,248 characters.
    rtf.chop(2);
    rtf += "}";
  }
  // The filler x is no hexadecimal digit, so it counts as text; one byte is kept back for the
  // closing brace.
  rtf.append(QByteArray(10000000 - rtf.size() - 1, 'x'));
  rtf += "}";
  ASSERT_EQ(rtf.size(), 10000000);
  WriteFile(path, rtf);
  const RtfPictureStats stats = ScanRtfFile(path);
  // Line breaks inside runs lengthen them: each group is 15625 × 128 + 15624 × 2 characters.
  const uint64_t perGroup = 15625ull * 128 + 15624ull * 2;
  EXPECT_EQ(stats.pictureHexChars, 4 * perGroup);
  EXPECT_EQ(stats.duplicateHexChars, 0u);

  // The same amount in lines without breaks: exactly 2,000,000 text and 4,000,000 picture bytes.
  QByteArray flat = "{\\rtf1 ";
  for (int group = 0; group < 4; ++group) flat += "{\\pict " + QByteArray(2000000, 'F') + "}";
  flat.append(QByteArray(10000000 - flat.size() - 1, 'x'));
  flat += "}";
  WriteFile(path, flat);
  const RtfPictureStats flatStats = ScanRtfFile(path);
  EXPECT_EQ(flatStats.pictureHexChars, 8000000u);
  EXPECT_EQ(10000000 - flatStats.pictureHexChars - flatStats.duplicateHexChars, 2000000u);
  EXPECT_EQ(flatStats.pictureHexChars / 2, 4000000u);

  struct Case {
    const char* what;
    QByteArray rtf;
    uint64_t pictures;
    uint64_t duplicates;
  };
  // The two strings lie on either side of the threshold of 64 characters at which a run counts as
  // a picture.
  const QByteArray hex64(64, 'b'), hex63(63, 'b');
  // In the case with a copy and an ordinary picture, the first run of 64 goes to the duplicates
  // and clears the flag, so the next 128 count as a picture. With two "\pict" in the copy the flag
  // is cleared before the run, which therefore counts as a picture.
  const Case cases[] = {
      {"short runs are text", "{\\colortbl " + hex63 + ";}", 0, 0},
      {"a run of 64 is a picture", "{\\pict " + hex64 + "}", 64, 0},
      {"a copy after nonshppict", "{\\nonshppict{\\pict " + hex64 + "}}", 0, 64},
      {"the copy, then an ordinary picture",
       "{\\nonshppict{\\pict " + hex64 + "}}{\\pict " + hex64 + hex64 + "}", 128, 64},
      {"a second pict keyword ends the copy", "{\\nonshppict{\\pict\\pict " + hex64 + "}}", 64, 0},
      {"a restart on the keyword's first character", "\\\\nonshppict{\\pict " + hex64 + "}", 0, 64},
  };
  for (const Case& c : cases) {
    WriteFile(path, c.rtf);
    const RtfPictureStats found = ScanRtfFile(path);
    EXPECT_EQ(found.pictureHexChars, c.pictures) << c.what;
    EXPECT_EQ(found.duplicateHexChars, c.duplicates) << c.what;
  }
  const RtfPictureStats missing = ScanRtfPictureData(folder.filePath(QStringLiteral("none.rtf")));
  EXPECT_EQ(missing.pictureHexChars + missing.duplicateHexChars, 0u);
  // The path still holds the last case, 84 bytes long, so the estimate at the text factors fits
  // and no scan is needed.
  EXPECT_TRUE(RtfFileFits(path, kRichFileFactors));
  EXPECT_TRUE(HasMemoryToImportFile(path));
  EXPECT_TRUE(HasMemoryToImportWordOutline(path));
}

TEST(PictureClassificationTest, ReadsKindsAndCappedSides) {
  // The lengths are given explicitly because the data contains zero bytes, at which a plain C
  // string would end. The sides follow as big-endian 256 and 32, which makes exactly 24 bytes.
  const QByteArray pngHead =
      QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + QByteArray("\0\0\x01\x00\0\0\0\x20", 8);
  // The 14 bytes in front put the header size at offset 14, the width at 18 and the height at 22,
  // 26 bytes in all and just enough for the sides to be read.
  const QByteArray bmpHead = "BM" + QByteArray(12, '\0') + Le32(40) + Le32(300) + Le32(-200);
  struct Case {
    const char* what;
    QByteArray bytes;
    PictureKind kind;
    int64_t width;
    int64_t height;
  };
  const Case cases[] = {
      {"png", pngHead, PictureKind::Png, 256, 32},
      {"png shorter than its header", pngHead.left(23), PictureKind::Png, 0, 0},
      {"png without IHDR", QByteArray(pngHead).replace("IHDR", "IDAT"), PictureKind::Png, 0, 0},
      {"gif", QByteArray("GIF89a\x10\x00\x08\x00", 10), PictureKind::Gif, 16, 8},
      {"gif of nine bytes", QByteArray("GIF87a\x10\x00\x08", 9), PictureKind::Gif, 0, 0},
      {"bmp with negative height", bmpHead, PictureKind::Bmp, 300, 200},
      {"bmp with an old header", "BM" + QByteArray(12, '\0') + Le32(12) + Le32(3) + Le32(3),
       PictureKind::Bmp, 0, 0},
      {"bmp claiming too much",
       "BM" + QByteArray(12, '\0') + Le32(40) + Le32(2000000000) + Le32(-2000000000),
       PictureKind::Bmp, 1048576, 1048576},
      {"jpeg", QByteArray("\xFF\xD8\xFF\xE0", 4), PictureKind::Jpeg, 0, 0},
      {"text", "hello", PictureKind::Unknown, 0, 0},
  };
  for (const Case& c : cases) {
    const PictureInfo info = ClassifyPicture(reinterpret_cast<const uint8_t*>(c.bytes.constData()),
                                             static_cast<size_t>(c.bytes.size()));
    EXPECT_EQ(info.kind, c.kind) << c.what;
    EXPECT_EQ(info.width, c.width) << c.what;
    EXPECT_EQ(info.height, c.height) << c.what;
  }
  // With both sides known the length of 77 is ignored and 3 × 2 × 4 = 24 is returned.
  const PictureInfo unknownSides{PictureKind::Png, 0, 0}, known{PictureKind::Png, 3, 2};
  EXPECT_EQ(unknownSides.GetPixelBytes(77), 77u);
  EXPECT_EQ(known.GetPixelBytes(77), 24u);
}

TEST(ImportMemoryEstimateTest, AddsTextAndPicturesByKind) {
  ImportMemoryEstimate estimate;
  estimate.AddBytes(1000);
  const QByteArray bmp = "BM" + QByteArray(12, '\0') + Le32(40) + Le32(10) + Le32(10);
  const QByteArray jpeg("\xFF\xD8\xFF\xE0", 4);
  estimate.AddContent(reinterpret_cast<const uint8_t*>(bmp.constData()), bmp.size());
  estimate.AddContent(reinterpret_cast<const uint8_t*>(jpeg.constData()), jpeg.size());
  // 32 × 1000 text, 4 × 400 for the bitmap, 6 × 4 for the JPEG, twice the bitmap's 400.
  EXPECT_EQ(estimate.GetTotalNeed(), 32000u + 1600u + 24u + 800u);
  // The bitmap has 26 bytes and the JPEG 4, so the block is 2030, more than the bitmap's 400 pixel
  // bytes.
  EXPECT_EQ(estimate.GetLargestBlock(), 2000u + bmp.size() + jpeg.size());
  EXPECT_TRUE(estimate.Fits());
  estimate.Reset();
  EXPECT_EQ(estimate.GetTotalNeed(), 0u);
  EXPECT_TRUE(NoteContentFitsInMemory(100, {bmp, jpeg}));
  // A picture far beyond the block cap is refused.
  const QByteArray huge = "BM" + QByteArray(12, '\0') + Le32(40) + Le32(30000) + Le32(30000);
  // The pixels take 30,000 × 30,000 × 4 = 3,600,000,000 bytes, so the refusal comes from the
  // arithmetic and does not depend on the machine's memory, although the data itself is only 26
  // bytes long.
  EXPECT_FALSE(NoteContentFitsInMemory(0, {huge}));
}

// ImageMagick's pictures, one with its height field negated as bottom-up bitmaps store it.
TEST(DISABLED_ImageMagickClassifyTest, ClassifiesPicturesMadeByImageMagick) {
  QTemporaryDir folder;
  struct Case {
    const char* name;
    PictureKind kind;
    int64_t width;
  };
  const Case cases[] = {{"p.png", PictureKind::Png, 7},
                        {"g.gif", PictureKind::Gif, 7},
                        {"j.jpg", PictureKind::Jpeg, 0},
                        {"b.bmp", PictureKind::Bmp, 7}};
  for (const Case& c : cases) {
    const QString path = folder.filePath(QString::fromLatin1(c.name));
    // This needs ImageMagick's convert on the path; the DISABLED_ prefix keeps GoogleTest from
    // running the test unless disabled tests are asked for.
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"),
                                {QStringLiteral("-size"), QStringLiteral("7x5"),
                                 QStringLiteral("xc:#3366cc"), path}),
              0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    // The height sits at offset 22; with −5 written there, the expected 5 shows that the absolute
    // value is taken.
    if (c.kind == PictureKind::Bmp) bytes.replace(22, 4, Le32(-5));
    const PictureInfo info = ClassifyPicture(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                             static_cast<size_t>(bytes.size()));
    EXPECT_EQ(info.kind, c.kind) << c.name;
    EXPECT_EQ(info.width, c.width) << c.name;
    // A JPEG is recognized without reading its sides, so its expected width of 0 stands for a
    // height of 0 as well.
    EXPECT_EQ(info.height, c.width ? 5 : 0) << c.name;
  }
}

}  // namespace
}  // namespace Kestrin
