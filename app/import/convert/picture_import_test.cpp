/*
 * Runs the importer, inserter and exporter against the note behind the fixture's facade_, and
 * checks what the note holds through Pictures() as well as the result codes. The pictures are
 * encoded in memory and read back with LoadSmartImageFromStream, so each carries a format as one
 * from outside would. Failures are brought about by the room left in the note, by
 * RecordingEditor's failPictures and by a clipboard reader that throws a set number of times.
 */
#include "import/convert/picture_import.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QMimeData>
#include <set>

#include "api/resource.h"
#include "api/resource_uri.h"
#include "import/convert/clipboard_formats.h"
#include "import/convert/import_test_notebook.h"
#include "interop/core_strings.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

// The callers dereference the result unchecked, so the bytes must be a readable picture.
std::unique_ptr<Graphic> GraphicOf(const QByteArray& bytes) {
  QByteArray copy = bytes;
  QBuffer stream(&copy);
  stream.open(QIODevice::ReadOnly);
  return LoadSmartImageFromStream(stream);
}

// Width and height differ, so a size check can tell this picture from the square ones.
QByteArray JpegBytes() {
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(Qt::yellow);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG");
  return bytes;
}

class PictureImportTest : public ImportNotebookTest {
 protected:
  // Repeats the conversion in picture_import.cpp, whose helper is in an unnamed namespace and
  // cannot be called from here.
  QString Uri(const KestrinCore::Resource& resource) {
    const CoreStringPtr uri(CreateUriForResource(resource));
    return ToUnicodeString(uri.get());
  }
};

TEST_F(PictureImportTest, StoresPicturesInTheirOwnFormatAndMakesThemTheContent) {
  // Content set beforehand shows that the import replaces it rather than adding to it.
  ASSERT_TRUE(facade_.TrySetContentUtf8("<p>before</p>"));
  PictureImporter importer(&facade_);
  const QByteArray png = PngBytes(Qt::red);
  ASSERT_EQ(importer.ImportGraphic(*GraphicOf(png), QStringLiteral("/pictures/Red dot.png")),
            PictureImportResult::kStored);
  // Only stores the picture, so the content checked below still shows the PNG alone.
  const PictureResourceResult jpeg = importer.AddPictureResource(*GraphicOf(JpegBytes()), {});
  ASSERT_EQ(jpeg.code, PictureImportResult::kStored);

  std::vector<KestrinCore::Resource*> pictures = Pictures();
  ASSERT_EQ(pictures.size(), 2u);
  // The order of Pictures() is not relied on: the PNG is moved to the front if the JPEG came
  // first.
  if (pictures[0] == jpeg.resource) std::swap(pictures[0], pictures[1]);
  EXPECT_EQ(ToUnicodeString(pictures[0]->GetName()), QStringLiteral("Red dot"));
  EXPECT_EQ(ToUnicodeString(pictures[0]->GetExtension()), QStringLiteral("PNG"));
  // Equal bytes show that a PNG is stored as it came, not encoded again.
  EXPECT_EQ(OpenResourceStream(*pictures[0])->readAll(), png);
  EXPECT_EQ(ToUnicodeString(jpeg.resource->GetName()), QString());
  EXPECT_EQ(ToUnicodeString(jpeg.resource->GetExtension()), QStringLiteral("JPG"));
  EXPECT_EQ(facade_.GetContentUtf8(),
            QByteArray("<p><img src=\"") + Uri(*pictures[0]).toUtf8() + "\" /></p>");
  EXPECT_EQ(importer.ImportPictureFile(QStringLiteral("/no/such/picture.png")),
            PictureImportResult::kFailed);
}

TEST_F(PictureImportTest, APictureBeyondTheNotesLimitLeavesNoResource) {
  const QByteArray png = PngBytes(Qt::red, 32);
  // Room for one byte less than the picture, so it is refused before a resource is added.
  FillNoteUpTo(png.size() - 1);
  PictureImporter importer(&facade_);
  EXPECT_EQ(importer.ImportGraphic(*GraphicOf(png), QString()), PictureImportResult::kTooBig);
  EXPECT_TRUE(Pictures().empty());

  // The picture fits but the content that shows it does not.
  filler_.clear();
  facade_.RemoveAttachment(facade_.GetAttachments()[0]);
  // Ten bytes beyond the picture are too few for the markup, whose tags take 21 without the URI.
  // The resource is added, then removed when the content is refused.
  FillNoteUpTo(png.size() + 10);
  EXPECT_EQ(importer.ImportGraphic(*GraphicOf(png), QString()), PictureImportResult::kTooBig);
  EXPECT_TRUE(Pictures().empty());
  EXPECT_FALSE(facade_.HasContent());
}

TEST_F(PictureImportTest, InsertsAtTheCaretAndTakesThePictureBackWhenTheEditorFails) {
  RecordingEditor editor;
  PictureInserter inserter(&editor, &facade_);
  ASSERT_EQ(inserter.InsertGraphic(*GraphicOf(PngBytes(Qt::red, 5)), QString()),
            PictureImportResult::kStored);
  ASSERT_EQ(Pictures().size(), 1u);
  ASSERT_EQ(editor.pictures.size(), 1u);
  EXPECT_EQ(editor.pictures[0], Uri(*Pictures()[0]));
  EXPECT_EQ(editor.sizes[0], QSize(5, 5));

  editor.failPictures = true;
  EXPECT_THROW(inserter.InsertGraphic(*GraphicOf(PngBytes(Qt::blue)), QString()),
               std::runtime_error);
  // The one left is the red picture from before; the blue one was stored and taken out again.
  EXPECT_EQ(Pictures().size(), 1u);
  EXPECT_EQ(inserter.PasteMetafileFromClipboard(), PictureImportResult::kFailed);
}

TEST_F(PictureImportTest, PastesTheClipboardsPicturesAndRetriesABusyClipboard) {
  EnsureTestApplication();
  QMimeData offered;
  // The JPEG is 8 by 6 and the bitmap 3 by 2, so format and size show which of the two a paste
  // took.
  offered.setData(QStringLiteral("image/jpeg"), JpegBytes());
  QImage bitmap(3, 2, QImage::Format_RGB32);
  bitmap.fill(Qt::green);
  offered.setImageData(bitmap);
  int attempts = 0;
  int failures = 0;
  RecordingEditor editor;
  // Both counters are captured by reference, so the test can set them anew between pastes.
  PictureInserter inserter(&editor, &facade_, [&]() -> const QMimeData* {
    ++attempts;
    if (attempts <= failures) throw ClipboardBusyException();
    return &offered;
  });

  // Attempts 1 to 3 throw and the fourth reads the data. The bitmap paste after it is attempt 5,
  // which is past failures and succeeds at once.
  failures = 3;
  ASSERT_EQ(inserter.PasteSmartImageFromClipboard(), PictureImportResult::kStored);
  EXPECT_EQ(attempts, 4);
  ASSERT_EQ(inserter.PasteBitmapFromClipboard(), PictureImportResult::kStored);
  std::multiset<QString> extensions;
  for (KestrinCore::Resource* picture : Pictures()) {
    extensions.insert(ToUnicodeString(picture->GetExtension()));
  }
  EXPECT_EQ(extensions, (std::multiset<QString>{QStringLiteral("JPG"), QStringLiteral("bmp")}));
  EXPECT_EQ(editor.sizes[1], QSize(3, 2));

  attempts = 0;
  // Now the fourth attempt throws too and its exception reaches the caller. Nothing was read, so
  // the note keeps its two pictures.
  failures = 4;
  EXPECT_THROW(inserter.PasteSmartImageFromClipboard(), ClipboardBusyException);
  EXPECT_EQ(attempts, 4);
  EXPECT_EQ(Pictures().size(), 2u);
}

TEST_F(PictureImportTest, CopiesAPictureAsImageAndPngBytes) {
  const QByteArray png = PngBytes(Qt::red, 6);
  PictureImporter importer(&facade_);
  const PictureResourceResult stored = importer.AddPictureResource(*GraphicOf(png), {});
  const PictureResourceResult jpeg = importer.AddPictureResource(*GraphicOf(JpegBytes()), {});
  ASSERT_TRUE(stored.resource && jpeg.resource);

  QMimeData data;
  PictureExporter(*stored.resource).FillClipboardData(data);
  // A stored PNG is offered with its own bytes, so they can be compared exactly.
  EXPECT_EQ(data.data(QStringLiteral("image/png")), png);
  EXPECT_EQ(qvariant_cast<QImage>(data.imageData()).size(), QSize(6, 6));
  QMimeData fromJpeg;
  PictureExporter(*jpeg.resource).FillClipboardData(fromJpeg);
  // The JPEG had to be encoded as PNG, so the bytes are decoded again and the size compared.
  EXPECT_EQ(GraphicOf(fromJpeg.data(QStringLiteral("image/png")))->image.size(), QSize(8, 6));
}

}  // namespace
}  // namespace Kestrin
