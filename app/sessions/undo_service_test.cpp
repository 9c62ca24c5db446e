/*
 * Checks undo recording on an open session: the tests commit named steps, undo and redo them
 * through the library's revision service, and look at what a receiver object was given. The
 * fixture opens the session with a receiver lookup, and each test decides what that lookup
 * answers. Steps arrive as posted events, so a test has to run Qt's queue before it can see them.
 */
#include "sessions/undo_service.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <vector>

#include "api/core_values.h"
#include "base/exceptions.h"
#include "platform/test_application.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"

namespace Kestrin {
namespace {

// Takes over what arrives, as the hidden application object does.
class Receiver : public QObject {
 public:
  struct Step {
    int type;
    QString actionId;
    SessionId sessionId;
  };
  bool event(QEvent* event) override {
    // The type check has to come before the cast: other events sent to this object are not
    // RevisionStepEvents and go on to QObject.
    if (event->type() != kRevisionUndoneEventType && event->type() != kRevisionRedoneEventType)
      return QObject::event(event);
    auto* step = static_cast<RevisionStepEvent*>(event);
    // Taking the id empties the event, so this can be done once per event; the id is destroyed
    // when the method returns, after its text went into the step.
    const CoreUuidPtr id = step->TakeActionId();
    steps.push_back({event->type(), UuidToUnicodeString(*id), step->GetSessionId()});
    return true;
  }
  std::vector<Step> steps;
};

class UndoServiceTest : public SessionsTest {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    SessionsTest::SetUp();
    NotebookServiceMakers services;
    // Reads receiver_ at the time of the call, so a test may set, replace or clear it after the
    // session is open.
    services.revisionEvents = [this]() -> QObject* { return receiver_.data(); };
    registry_.Add(std::move(services));
    session_ = OpenSession(QStringLiteral("Plan.knb"), false, 5);
    ASSERT_TRUE(session_);
  }

  // One named step that adds a note.
  void Step(const std::string& actionInfo) {
    ScopedTransaction transaction(session_.get());
    KestrinCore::EntityManager* manager = session_->GetEntityManager();
    AddTopLevelNote(*manager, FirstSection(*manager)->GetId());
    transaction.CommitWithUndo(actionInfo, QStringLiteral("Add"));
  }
  KestrinCore::RevisionService* Revisions() {
    return session_->GetEntityManager()->GetRevisionService();
  }

  // What the session's lookup answers; a receiver that is destroyed counts as none.
  QPointer<QObject> receiver_;
  std::unique_ptr<CoreSessionImpl> session_;
};

TEST_F(UndoServiceTest, UndoAndRedoOfAnIdStepReachTheReceiverOnceTheLoopRuns) {
  Receiver receiver;
  receiver_ = &receiver;
  const CoreUuidPtr action(CreateRandomUuid());
  Step(UuidToStdString(*action));
  ASSERT_TRUE(Revisions()->Undo());
  // Posted, not sent.
  EXPECT_TRUE(receiver.steps.empty());
  QCoreApplication::sendPostedEvents(&receiver);
  ASSERT_TRUE(Revisions()->Redo());
  QCoreApplication::sendPostedEvents(&receiver);
  ASSERT_EQ(receiver.steps.size(), 2u);
  // Compared as plain numbers, so renumbering the event types fails here: the undo comes first as
  // 2102, the redo second as 2101.
  EXPECT_EQ(receiver.steps[0].type, 2102);
  EXPECT_EQ(receiver.steps[0].actionId, UuidToUnicodeString(*action));
  EXPECT_EQ(receiver.steps[0].sessionId, 5u);
  EXPECT_EQ(receiver.steps[1].type, 2101);
  EXPECT_EQ(receiver.steps[1].actionId, UuidToUnicodeString(*action));
}

TEST_F(UndoServiceTest, CommandStepsAndAMissingReceiverPostNothing) {
  Receiver receiver;
  receiver_ = &receiver;
  // A command identifier is not an id, so its undo and redo post nothing although a receiver is in
  // place.
  Step("Common.Paste");
  ASSERT_TRUE(Revisions()->Undo());
  ASSERT_TRUE(Revisions()->Redo());
  QCoreApplication::sendPostedEvents(&receiver);
  EXPECT_TRUE(receiver.steps.empty());

  const CoreUuidPtr action(CreateRandomUuid());
  Step(UuidToStdString(*action));
  {
    // Destroyed at the end of the block, which clears the QPointer: the undo below finds a null
    // answer, not a dangling pointer.
    Receiver gone;
    receiver_ = &gone;
  }
  ASSERT_TRUE(Revisions()->Undo());
  receiver_ = nullptr;
  ASSERT_TRUE(Revisions()->Redo());
  // Without an argument this delivers the events queued for every object of the thread.
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(receiver.steps.empty());
}

TEST_F(UndoServiceTest, RecordsWhileItExistsAndHearsOnlyItsThreeEvents) {
  EXPECT_TRUE(Revisions()->IsRecording());
  EXPECT_THROW(session_->GetUndoService()->OnConnectionEvent(
                   KestrinCore::ConnectionEvent::AfterCommitTransaction),
               InvalidArgumentException);
  Step("Common.Paste");
  EXPECT_EQ(Revisions()->GetRevisionCount(), 1u);
  session_->GetUndoService()->ClearRevisions();
  EXPECT_EQ(Revisions()->GetRevisionCount(), 0u);
}

}  // namespace
}  // namespace Kestrin
