/*
 * Checks the digests against fixed values and against the system's own sha1sum and md5sum, then
 * the copying and the borrowing way of passing large objects. The tool comparison needs both
 * programs to be runnable on the test machine.
 */
#include "interop/core_objects.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include "api/large_object.h"
#include "api/object_deleter.h"

namespace Kestrin {
namespace {

// The tools print the digest, a space and the file name, so the first field is the digest. A tool
// that does not finish gives an empty string, which fails the comparison.
QString ToolDigest(const QString& tool, const QString& file) {
  QProcess process;
  process.start(tool, {file});
  if (!process.waitForFinished()) return QString();
  return QString::fromLatin1(process.readAllStandardOutput()).section(u' ', 0, 0);
}

TEST(CoreObjectsTest, DigestsGiveThePublishedVectors) {
  EXPECT_EQ(Md5HashOfText(QStringLiteral("abc")),
            QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
  EXPECT_EQ(Md5HashOfText(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
  QByteArray abc("abc");
  QBuffer stream(&abc);
  ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
  // Starting at position 2 shows that the digest covers all three bytes and that reading does not
  // move the position.
  stream.seek(2);
  EXPECT_EQ(Sha1HashOfStream(stream), QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
  EXPECT_EQ(stream.pos(), 2);
  // Never opened: the digest works from the buffer's data, not by reading the device.
  QBuffer empty;
  EXPECT_EQ(Sha1HashOfStream(empty), QStringLiteral("da39a3ee5e6b4b0d3255bfef95601890afd80709"));
}

TEST(CoreObjectsTest, DigestsMatchTheSystemToolsForAFile) {
  QByteArray bytes(100000, Qt::Uninitialized);
  // 100000 bytes are exactly 25000 32-bit numbers, so no byte stays uninitialized.
  QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()),
                                        bytes.size() / sizeof(quint32));
  QTemporaryFile file;
  ASSERT_TRUE(file.open());
  file.write(bytes);
  // Closing flushes the file, so the tool sees all bytes.
  file.close();
  // Text digests are of UTF-8: the file's bytes as Latin-1 text would not be them.
  const QByteArray asciiText = bytes.toBase64();
  QTemporaryFile textFile;
  ASSERT_TRUE(textFile.open());
  textFile.write(asciiText);
  textFile.close();

  QBuffer stream(&bytes);
  EXPECT_EQ(Sha1HashOfStream(stream), ToolDigest(QStringLiteral("sha1sum"), file.fileName()));
  EXPECT_EQ(Md5HashOfText(QString::fromLatin1(asciiText)),
            ToolDigest(QStringLiteral("md5sum"), textFile.fileName()));
}

TEST(CoreObjectsTest, LargeObjectsBecomeOwnedStreams) {
  const uint8_t data[] = {1, 2, 3, 4};
  const KestrinCore::DestroyingPtr<KestrinCore::LargeObject> object(CreateLargeObject(data, 4));
  const std::unique_ptr<QBuffer> stream = LargeObjectToMemoryStream(*object);
  EXPECT_EQ(stream->data(), QByteArray("\x01\x02\x03\x04", 4));
  EXPECT_EQ(stream->pos(), 4);
  EXPECT_TRUE(stream->isWritable());

  const KestrinCore::DestroyingPtr<KestrinCore::LargeObject> none(CreateEmptyObject());
  EXPECT_TRUE(LargeObjectToMemoryStream(*none)->data().isEmpty());

  // The view borrows the buffer's block: no copy, and the buffer outlives it untouched.
  QByteArray block("xyz");
  QBuffer buffer(&block);
  // On the heap, because destroying the view ends in delete this.
  auto* view = new ExternalMemoryStreamLargeObject(buffer);
  // Equal addresses prove that nothing was copied.
  EXPECT_EQ(view->GetData(), reinterpret_cast<const uint8_t*>(block.constData()));
  EXPECT_EQ(view->GetSize(), 3u);
  KestrinCore::ObjectDeleter()(view);
  EXPECT_EQ(block, QByteArray("xyz"));
}

TEST(CoreObjectsTest, MimeTypeExtensions) {
  EXPECT_EQ(GetFileExtensionForMimeType(QStringLiteral("image/png")), QStringLiteral("png"));
  EXPECT_EQ(GetFileExtensionForMimeType(QStringLiteral("application/x-unknown")), QString());
}

}  // namespace
}  // namespace Kestrin
