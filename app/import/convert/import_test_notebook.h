// A real notebook with one note for the tests of this folder, in the restricted profile so that
// the note's size limit (30 MB) can be reached cheaply, and a recording note editor.
#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <stdexcept>
#include <vector>

#include "api/core_values.h"
#include "api/entity_manager.h"
#include "api/outline.h"
#include "api/perspective.h"
#include "api/resource.h"
#include "api/resource_uri.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_service.h"
#include "api/uuid.h"
#include "import/convert/import_editor_target.h"
#include "import/pictures/graphics.h"
#include "interop/core_strings.h"
#include "sessions/core_lookups.h"
#include "sessions/note_facade.h"
#include "sessions/test_notebook.h"
#include "startup/external_memory_stream.h"

namespace Kestrin {

// Returns void because the ASSERT macros need it. A failed open ends this function alone, so the
// calling test runs on unless it checks for a fatal failure itself.
inline void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

inline QString UriOf(const KestrinCore::Resource& resource) {
  const CoreStringPtr uri(CreateUriForResource(resource));
  return ToUnicodeString(uri.get());
}

class ImportNotebookTest : public NotebookTest {
 protected:
  void SetUp() override {
    NotebookTest::SetUp();
    // The base fixture's manager is let go before another is made, so from here on manager_ means
    // the one on Import.knb.
    manager_.reset();
    const KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::EntityManager>> made(
        GetEntityManagerFactory()->CreateFromFile(
            *ToCoreString(folder_.filePath(QStringLiteral("Import.knb"))),
            KestrinCore::kRestrictedEntityManagerProfile));
    ASSERT_TRUE(made && made->IsValid());
    manager_.reset(made->GetValue());
    // The transaction stays open for the whole test; TearDown abandons it, so what a test adds to
    // the note is not committed here.
    manager_->BeginTransaction();
    KestrinCore::Section* section = manager_->GetSectionService()->CreateSection(
        GetUserRootSectionGroupId(), *ToCoreString(QStringLiteral("Imported")),
        KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    note_ = manager_->GetOutline(section->GetId())->AddTopLevelNote();
    // The facade holds the bare note and manager pointers, so it can be set only after both exist
    // and must not be used once manager_ is reset.
    facade_ = NoteFacade(note_, manager_.get());
  }
  void TearDown() override {
    // TearDown runs even when an assertion stopped SetUp early, and then manager_ may still be
    // null.
    if (manager_) manager_->AbandonTransaction();
  }

  std::vector<KestrinCore::Resource*> Pictures() const {
    return facade_.GetResources(SystemAttributeIndex::kNoteContentResources);
  }
  // Leaves the note room for only that many more bytes.
  void FillNoteUpTo(uint64_t freeBytes) {
    // The subtraction is unsigned, so freeBytes must not exceed what is free now. With 1000 bytes
    // free and 100 asked for, the filler takes 900.
    const uint64_t size = facade_.GetFreeBytes() - freeBytes;
    // Kept in a member because the stream below reads this memory in place; the bytes then last as
    // long as the fixture.
    filler_ = QByteArray(static_cast<qsizetype>(size), 'x');
    const ExternalMemoryStream stream(filler_.constData(), filler_.size());
    ASSERT_EQ(facade_
                  .AddResource(SystemAttributeIndex::kAttachments, stream, QStringLiteral("filler"),
                               QStringLiteral("bin"), QString())
                  .status,
              1);
  }

  KestrinCore::Note* note_ = nullptr;
  NoteFacade facade_{nullptr, nullptr};
  QByteArray filler_;
};

// The buffer writes straight into the returned array. ARGB32 keeps the alpha of the colour, so a
// transparent picture can be made too.
inline QByteArray PngBytes(QColor color, int size = 4) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Records what is inserted; can be told to fail or to report the caret inside a list.
class RecordingEditor : public ImportEditorTarget {
 public:
  QString InsertHtml(const QByteArray& markup, const QString&, const QString&, int) override {
    inserted.push_back(markup);
    return QString();
  }
  bool GetState(int state) override { return state == kCaretInList && caretInList; }
  void InsertPicture(const Graphic& graphic, const QString& uri) override {
    // Thrown before anything is recorded, so a failed picture leaves both lists as they were.
    // Otherwise pictures[i] and sizes[i] belong to the same insertion.
    if (failPictures) throw std::runtime_error("page gone");
    pictures.push_back(uri);
    sizes.push_back(graphic.image.size());
  }

  bool caretInList = false;
  bool failPictures = false;
  std::vector<QByteArray> inserted;
  std::vector<QString> pictures;
  std::vector<QSize> sizes;
};

}  // namespace Kestrin
