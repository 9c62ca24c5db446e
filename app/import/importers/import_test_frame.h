// A real notebook opened the program's way, with a view and frame over one of its sections, for
// the tests of the collection imports.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "api/note_repository.h"
#include "api/outline.h"
#include "api/perspective.h"
#include "api/revision_service.h"
#include "api/tree_item.h"
#include "base/command_ids.h"
#include "import/importers/import_frame.h"
#include "import/importers/transacted_import.h"
#include "interop/core_strings.h"
#include "interop/uuid_command_args.h"
#include "platform/test_application.h"
#include "platform/tree_list.h"
#include "sessions/indent_outline_builder.h"
#include "sessions/note_facade.h"
#include "sessions/note_value_texts.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"

namespace Kestrin {

class ImportTargetTest : public SessionsTest {
 protected:
  void SetUp() override {
    SessionsTest::SetUp();
    EnsureTestApplication();
    session_ = OpenSession(QStringLiteral("Import.knb"));
    ASSERT_TRUE(session_);
    manager_ = session_->GetEntityManager();
  }

  // A committed section with those top-level notes; an empty title leaves the new note as made.
  AutoUuid MakeSection(const QString& title, KestrinCore::PerspectiveType type,
                       const std::vector<QString>& notes) {
    ScopedTransaction transaction(session_.get());
    KestrinCore::Section* section =
        CreateSection(*manager_, GetUserRootSectionGroupId(), title, type, *GetNullUuid());
    AutoUuid id(section->GetId());
    for (const QString& note : notes) {
      KestrinCore::Note* made = AddTopLevelNote(*manager_, id.Get());
      if (!note.isEmpty()) NoteFacade(made, manager_).SetTitle(note);
    }
    transaction.Commit();
    return id;
  }

  // "Title" per note in outline order, nested ones indented by a blank a level.
  std::vector<QString> Outline(const AutoUuid& sectionId) {
    manager_->ClearCache();
    std::vector<QString> lines;
    KestrinCore::NoteRepository* notes = manager_->GetNoteRepository();
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> items(
        notes->GetTreeItems(sectionId.Get(), *GetNullUuid()));
    while (items->MoveNext()) {
      const KestrinCore::TreeItem* item = items->GetCurrent();
      lines.push_back(QString(item->GetDepth(), u' ') +
                      ToUnicodeString(notes->Find(item->GetId())->GetTitle()));
    }
    return lines;
  }
  uint32_t Revisions() { return manager_->GetRevisionService()->GetRevisionCount(); }

  std::unique_ptr<CoreSessionImpl> session_;
  KestrinCore::EntityManager* manager_ = nullptr;
};

using Lines = std::vector<QString>;

// Records the texts shown and reports Esc once that many texts were shown (never for -1).
class TestProgress : public CancelableProgressIndicator {
 public:
  explicit TestProgress(std::vector<QString>* texts, int cancelAfter)
      : texts_(texts), cancelAfter_(cancelAfter) {}
  void ShowProgress(const QString& caption, int) override { texts_->push_back(caption); }
  void ShowText(const QString& text) override { texts_->push_back(text); }
  void Hide() override {}
  bool IsCancelled() override {
    return cancelAfter_ >= 0 && static_cast<int>(texts_->size()) >= cancelAfter_;
  }

 private:
  std::vector<QString>* texts_;
  int cancelAfter_;
};

// Puts a TestProgress in place on the frame for one test; the frame must outlive it.
class ScopedTestProgress {
 public:
  explicit ScopedTestProgress(ImportFrame& frame, int cancelAfter = -1) : frame_(frame) {
    frame_.progress = [this, cancelAfter] {
      return std::make_unique<TestProgress>(&texts, cancelAfter);
    };
  }
  ~ScopedTestProgress() { frame_.progress = nullptr; }
  ScopedTestProgress(const ScopedTestProgress&) = delete;
  ScopedTestProgress& operator=(const ScopedTestProgress&) = delete;
  std::vector<QString> texts;

 private:
  ImportFrame& frame_;
};

}  // namespace Kestrin
