/*
 * Sends selections through the real clipboard of a test application. One test checks that a full
 * record comes back equal, field by field and byte for byte. The other puts damaged bytes there,
 * or nothing, and expects the empty selection each time instead of an exception.
 */
#include "sessions/notes_selection.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRandomGenerator>

#include "api/core_values.h"
#include "base/file_utils.h"
#include "interop/core_conversions.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

// The random id is freed at the end of this statement, so the result holds a copy of its own.
AutoUuid RandomId() { return AutoUuid(*CoreUuidPtr(CreateRandomUuid())); }

void ExpectEmpty(const NotesSelection& selection) {
  EXPECT_TRUE(selection.GetFileName().isEmpty());
  EXPECT_TRUE(UuidEquals(selection.GetNotebookId(), *GetNullUuid()));
  EXPECT_TRUE(UuidEquals(selection.GetSectionId(), *GetNullUuid()));
  EXPECT_FALSE(selection.IsFromFlatList());
  EXPECT_TRUE(selection.GetNoteIds().empty());
}

void PutOnClipboard(const QByteArray& bytes) {
  auto* data = new QMimeData;
  data->setData(NotesSelectionMimeType(), bytes);
  // The clipboard takes ownership of the data object, so it is not deleted here.
  QGuiApplication::clipboard()->setMimeData(data);
}

TEST(NotesSelectionTest, ClipboardCopyReadsBackTheSameRecord) {
  EnsureTestApplication();
  const AutoUuid notebook = RandomId(), section = RandomId();
  const std::vector<AutoUuid> notes = {RandomId(), RandomId(), RandomId()};
  // The ü takes two bytes in UTF-8, so a length counted in characters would cut the name short.
  const NotesSelection copied(QStringLiteral("/home/u/Zürich.knb"), notebook.Get(), section.Get(),
                              true, notes);
  auto* data = new QMimeData;
  WriteNotesSelection(copied, *data);
  QGuiApplication::clipboard()->setMimeData(data);
  EXPECT_EQ(NotesSelectionMimeType(), QStringLiteral("Kestrin:NotesSelection"));

  const NotesSelection read = ReadNotesSelectionFromClipboard();
  EXPECT_EQ(read.GetFileName(), copied.GetFileName());
  EXPECT_TRUE(notebook == read.GetNotebookId());
  EXPECT_TRUE(section == read.GetSectionId());
  EXPECT_TRUE(read.IsFromFlatList());
  EXPECT_TRUE(read.GetNoteIds() == notes);
  EXPECT_EQ(read.ToBytes(), copied.ToBytes());
}

TEST(NotesSelectionTest, ShortForeignOrMissingDataIsTheEmptySelection) {
  EnsureTestApplication();
  QByteArray shortCount;
  {
    QBuffer buffer(&shortCount);
    buffer.open(QIODevice::WriteOnly);
    NotesSelection(QStringLiteral("a.knb"), *GetNullUuid(), *GetNullUuid(), false,
                   {RandomId(), RandomId()})
        .WriteTo(buffer);
  }
  // The count field ends the part before the ids: 3 where 2 ids follow.
  const int countAt =
      NotesSelection(QStringLiteral("a.knb"), *GetNullUuid(), *GetNullUuid(), false, {})
          .ToBytes()
          .size() -
      4;
  ASSERT_EQ(shortCount[countAt], 2);
  // The two ids take well over 12 bytes, so a count of 3 passes the size check and fails at the
  // missing third id.
  shortCount[countAt] = 3;
  QByteArray hugeCount = shortCount;
  // This is the count's highest byte, making it 0x7f000003, which the size check refuses before
  // any id is read.
  hugeCount[countAt + 3] = 0x7f;
  QByteArray random(64, Qt::Uninitialized);
  // The fixed seed fills the 64 bytes, 16 numbers of 4, alike in every run.
  QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(random.data()), 16);

  for (const QByteArray& bytes : {shortCount, hugeCount, random, QByteArray()}) {
    PutOnClipboard(bytes);
    ExpectEmpty(ReadNotesSelectionFromClipboard());
  }
  QGuiApplication::clipboard()->clear();
  ExpectEmpty(ReadNotesSelectionFromClipboard());
}

}  // namespace
}  // namespace Kestrin
