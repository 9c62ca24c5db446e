/*
 * Checks the store on its own and then within the program's start-up and shut-down. The first test
 * compares addresses, since callers must share one object per notebook id. The second opens the
 * same file twice through the run's store and compares the state lent to each core session.
 */
#include "sessions/notebook_session_store.h"

#include <gtest/gtest.h>

#include "api/entity_manager.h"
#include "interop/auto_uuid.h"
#include "platform/test_application.h"
#include "sessions/core_session_collection.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "sessions/test_sessions.h"

namespace Kestrin {
namespace {

using NotebookSessionStoreTest = SessionsTest;

TEST_F(NotebookSessionStoreTest, EachNotebookHasOneEntryForTheRun) {
  const CoreUuidPtr first(CreateRandomUuid()), second(CreateRandomUuid());
  NotebookSessionStore store;
  NotebookSession& made = GetOrCreateNotebookSession(store, *first);
  EXPECT_EQ(&GetOrCreateNotebookSession(store, *first), &made);
  EXPECT_NE(&GetOrCreateNotebookSession(store, *second), &made);
  EXPECT_EQ(store.Get(UuidToSessionKey(*first)), &made);
}

// The run's store, as the open operations use it: reopening a notebook lends the new core
// session the state the first one left.
TEST_F(NotebookSessionStoreTest, TheRunsStoreOutlivesTheNotebooksCoreSessions) {
  EnsureTestApplication();
  ProgramRegistry registry;
  RegisterSessions(registry);
  // Registering alone makes no store; it exists between start-up and shut-down.
  EXPECT_EQ(GetNotebookSessionStore(), nullptr);
  registry.RunStartUp();
  ASSERT_NE(GetNotebookSessionStore(), nullptr);

  const QString file = FilePath(QStringLiteral("Book.knb"));
  NotebookSession* lent[2] = {nullptr, nullptr};
  for (NotebookSession*& session : lent) {
    KestrinCore::EntityManager* manager = OpenManager(file);
    ASSERT_NE(manager, nullptr);
    // The id comes from the opened file, so both rounds reach one entry only if the file keeps its
    // id.
    NotebookSession& state =
        GetOrCreateNotebookSession(*GetNotebookSessionStore(), *manager->GetNotebookId());
    const SessionId id = GetCoreSessionCollection()->NextId();
    GetOpenCoreSessions()->Add(
        new CoreSessionImpl(id, file, manager, &state, false, ProgressFactory()));
    session = GetOpenCoreSessions()->GetById(id)->GetNotebookSession();
    // The core session is closed before the next round, so the second one cannot simply reuse it.
    ASSERT_TRUE(GetOpenCoreSessions()->Close(id));
  }
  EXPECT_EQ(lent[0], lent[1]);
  registry.RunShutDown();
  EXPECT_EQ(GetNotebookSessionStore(), nullptr);
}

}  // namespace
}  // namespace Kestrin
