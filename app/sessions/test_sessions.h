// Real notebooks for the tests of the open-notebook machinery: files in a temporary folder,
// opened the program's way, held in core sessions over one interface state.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "api/collections.h"
#include "api/core_values.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "base/program_registry.h"
#include "sessions/core_session_impl.h"
#include "sessions/note_facade.h"
#include "sessions/notebook_opening.h"
#include "sessions/notebook_session.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_notebook.h"

namespace Kestrin {

class SessionsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

  QString FilePath(const QString& name) const { return folder_.filePath(name); }

  // Opened (made when missing) the program's way; the caller owns it.
  static KestrinCore::EntityManager* OpenManager(const QString& fileName) {
    FallibleEntityManagerPtr opened = OpenEntityManager(fileName);
    EXPECT_TRUE(opened && opened->IsValid()) << fileName.toStdString();
    return opened && opened->IsValid() ? opened->GetValue() : nullptr;
  }

  std::unique_ptr<CoreSessionImpl> OpenSession(const QString& name, bool readOnly = false,
                                               SessionId id = 1) {
    KestrinCore::EntityManager* manager = OpenManager(FilePath(name));
    if (manager == nullptr) return nullptr;
    return std::make_unique<CoreSessionImpl>(id, FilePath(name), manager, &notebookSession_,
                                             readOnly, ProgressFactory(),
                                             NotebookServiceMakersOf(registry_));
  }

  // The first of the user's sections; a new notebook gets one, written at once.
  static KestrinCore::Section* FirstSection(KestrinCore::EntityManager& manager) {
    const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> sections(
        manager.GetSectionRepository()->GetSectionsOfGroup(GetUserRootSectionGroupId()));
    if (sections && sections->GetCount() > 0) return sections->Get(0);
    KestrinCore::Section* section =
        CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Notes"),
                      KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    EXPECT_EQ(manager.Flush(), KestrinCore::ErrorCode::Success);
    return section;
  }

  QTemporaryDir folder_;
  NotebookSession notebookSession_;
  // The notebook services the sessions of OpenSession are made with.
  ProgramRegistry registry_;
};

// One notebook, "Imports.knb", open in a session for the whole test, inside one transaction, for
// tests that make notes and read what they were given back.
class OpenNotebookTest : public SessionsTest {
 protected:
  static constexpr char kNotebookName[] = "Imports.knb";

  void SetUp() override {
    SessionsTest::SetUp();
    session_ = OpenSession(QString::fromLatin1(kNotebookName));
    ASSERT_TRUE(session_);
    manager_ = session_->GetEntityManager();
    transaction_ = std::make_unique<ScopedTransaction>(session_.get());
  }
  void TearDown() override { transaction_.reset(); }

  NoteFacade NewNote() {
    return NoteFacade(AddTopLevelNote(*manager_, FirstSection(*manager_)->GetId()), manager_);
  }

  std::unique_ptr<CoreSessionImpl> session_;
  KestrinCore::EntityManager* manager_ = nullptr;
  std::unique_ptr<ScopedTransaction> transaction_;
};

}  // namespace Kestrin
