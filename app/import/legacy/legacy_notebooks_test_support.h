// Real notebook files for the tests of the run over many topics: the fixture is the run's
// notebook opener (a new notebook gets its "Section 1" as the program's does; opened ones join
// the fixture's open notebooks) and writes third-generation topics into "topics/".
#pragma once

#include <QDir>
#include <QFileInfo>
#include <memory>
#include <vector>

#include "api/collections.h"
#include "api/object_deleter.h"
#include "import/legacy/legacy_mass_importer.h"
#include "import/legacy/legacy_test_support.h"
#include "interop/core_strings.h"
#include "sessions/core_session_collection.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"

namespace Kestrin {

class LegacyNotebooksTest : public SessionsTest, public LegacyNotebookOpener {
 protected:
  void SetUp() override {
    SessionsTest::SetUp();
    QDir().mkpath(FilePath(QStringLiteral("topics")));
  }

  bool CreateNotebook(const QString& path) override {
    created.push_back(path);
    KestrinCore::EntityManager* manager = OpenManager(path);
    if (!manager) return false;
    {
      ScopedTransaction transaction = ScopedTransaction::FromEntityManager(manager);
      CreateSection(*manager, GetUserRootSectionGroupId(), QStringLiteral("Section 1"),
                    KestrinCore::PerspectiveType::Tree, *GetNullUuid());
      transaction.Commit();
    }
    manager->Destroy();
    return true;
  }
  bool OpenNotebook(const QString& path) override {
    opened.push_back(path);
    KestrinCore::EntityManager* manager = OpenManager(path);
    if (!manager) return false;
    notebookSessions_.push_back(std::make_unique<NotebookSession>());
    open_.Add(new CoreSessionImpl(collection_.NextId(), path, manager,
                                  notebookSessions_.back().get(), false, ProgressFactory()));
    return true;
  }

  // "topics/<name>.kio" with that many top-level notes.
  QString Topic(const QString& name, int nodes = 2) {
    const QString path = FilePath(QStringLiteral("topics/") + name + QStringLiteral(".kio"));
    Version3Topic topic;
    for (int i = 0; i < nodes; ++i)
      topic.nodes.push_back(
          {0, 17 + i, 0, "", QStringLiteral("Node %1\n\n\n\n\n\n").arg(i), "", ""});
    EXPECT_TRUE(WriteVersion3Topic(path, topic));
    return path;
  }
  // The user sections of an open notebook file; none when it is not open.
  std::vector<QString> SectionTitlesOf(const QString& path) {
    CoreSession* session = open_.FindByFileName(path);
    if (!session) return {};
    KestrinCore::EntityManager* manager = session->GetEntityManager();
    manager->ClearCache();
    const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> sections(
        manager->GetSectionRepository()->GetSectionsOfGroup(GetUserRootSectionGroupId()));
    std::vector<QString> titles;
    for (int32_t i = 0; i < sections->GetCount(); ++i)
      titles.push_back(ToUnicodeString(sections->Get(i)->GetTitle()));
    return titles;
  }

  std::vector<QString> created;
  std::vector<QString> opened;
  CoreSessionCollection collection_;
  OpenCoreSessions open_{&collection_};
  std::vector<std::unique_ptr<NotebookSession>> notebookSessions_;
};

}  // namespace Kestrin
