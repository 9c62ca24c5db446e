// Real notebooks for the tests of the information folders: files in a temporary folder, opened
// the program's way and held as open notebooks, with small helpers that add sections, notes,
// tags and perspectives.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "api/core_values.h"
#include "api/entity_manager.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/outline.h"
#include "api/perspective.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/tag.h"
#include "api/tag_service.h"
#include "interop/auto_uuid.h"
#include "interop/core_strings.h"
#include "sessions/core_session_collection.h"
#include "sessions/core_session_impl.h"
#include "sessions/note_facade.h"
#include "sessions/notebook_opening.h"
#include "sessions/notebook_session.h"
#include "sessions/open_core_sessions.h"
#include "sessions/perspective_rules.h"
#include "sessions/scoped_transaction.h"

namespace Kestrin {

class InfoNotebooksTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
  // Closes the notebooks while the folder still exists; the files are deleted with folder_ when
  // the fixture is destroyed.
  void TearDown() override { open_.CloseAll(std::nullopt); }

  QString FilePath(const QString& name) const { return folder_.filePath(name); }

  // Opened (made when missing) and added last to the open notebooks.
  CoreSession* OpenNotebook(const QString& name) {
    // Gives nullptr when the file can't be opened. The check is an EXPECT because gtest's ASSERT
    // macros can't be used in a function that returns a value, so callers test the pointer
    // themselves, as the finder tests do in SetUp.
    FallibleEntityManagerPtr opened = OpenEntityManager(FilePath(name));
    EXPECT_TRUE(opened && opened->IsValid()) << name.toStdString();
    if (!opened || !opened->IsValid()) return nullptr;
    auto* session = new CoreSessionImpl(collection_.NextId(), FilePath(name), opened->GetValue(),
                                        &notebookSession_, false, ProgressFactory());
    open_.Add(session);
    return session;
  }

  static KestrinCore::EntityManager& Manager(CoreSession* session) {
    return *session->GetEntityManager();
  }

  // The section goes directly under the user's root section group. The default colour 16 is the
  // number for no colour; pass another one to tell sections apart by their image.
  static AutoUuid AddSection(CoreSession* session, const QString& title, int colorCode = 16) {
    ScopedTransaction transaction(session);
    KestrinCore::Section* section =
        CreateSection(Manager(session), GetUserRootSectionGroupId(), title,
                      KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    section->SetColorCode(colorCode);
    AutoUuid id(section->GetId());
    transaction.Commit();
    return id;
  }

  // A note of the section (or a child of the parent note), indexed at once.
  static AutoUuid AddNote(CoreSession* session, const KestrinCore::Uuid& sectionId,
                          const QString& title, const QString& tags = QString()) {
    ScopedTransaction transaction(session);
    const NoteFacade note(AddTopLevelNote(Manager(session), sectionId), &Manager(session));
    note.SetTitle(title);
    if (!tags.isEmpty()) note.SetTags(tags);
    AutoUuid id(note.GetId());
    transaction.Commit();
    // Searches by title read the full-text index, so a note that skips this step would exist but
    // never be found. It runs after the commit, on the note as stored.
    IndexNote(*note.GetNote(), Manager(session));
    return id;
  }

  // parentId must be a note of this session's notebook, since the note found is used at once. The
  // child goes after the children already there.
  static AutoUuid AddChildNote(CoreSession* session, const KestrinCore::Uuid& parentId,
                               const QString& title) {
    ScopedTransaction transaction(session);
    KestrinCore::Note* parent = Manager(session).GetNoteRepository()->Find(parentId);
    const NoteFacade note(parent->GetOutline()->AddLastChild(parent), &Manager(session));
    note.SetTitle(title);
    AutoUuid id(note.GetId());
    transaction.Commit();
    IndexNote(*note.GetNote(), Manager(session));
    return id;
  }

  // The parts of the lineage are separated by slashes, and the missing ones are made on the way:
  // "bar/Barrel" leaves both a "bar" and a "Barrel" behind.
  static AutoUuid AddTag(CoreSession* session, const QString& lineage) {
    ScopedTransaction transaction(session);
    KestrinCore::Tag* tag =
        Manager(session).GetTagService()->FindOrCreateByLineage(*ToCoreString(lineage));
    AutoUuid id(tag->GetId());
    transaction.Commit();
    return id;
  }

  // Makes a list perspective, so tests expect the list image for it and not the tree one.
  static AutoUuid AddPerspective(CoreSession* session, const KestrinCore::Uuid& sectionId,
                                 const QString& title) {
    ScopedTransaction transaction(session);
    KestrinCore::Perspective* perspective =
        AddNewSectionPerspective(*Manager(session).GetPerspectiveRepository(),
                                 KestrinCore::PerspectiveType::List, sectionId);
    perspective->SetTitle(*ToCoreString(title));
    AutoUuid id(perspective->GetId());
    transaction.Commit();
    return id;
  }

  // The order of these members counts: they are destroyed from last to first, so open_ goes before
  // the collection it points to, and the folder with its files goes last.
  QTemporaryDir folder_;
  NotebookSession notebookSession_;
  CoreSessionCollection collection_;
  OpenCoreSessions open_{&collection_};
};

}  // namespace Kestrin
