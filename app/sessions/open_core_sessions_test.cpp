#include "sessions/open_core_sessions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "sessions/core_session_collection.h"
#include "sessions/test_notebook.h"

namespace Kestrin {
namespace {

// A session without a notebook: the lists only keep, find and destroy sessions.
class FakeSession : public CoreSession {
 public:
  FakeSession(SessionId id, QString fileName, std::vector<std::string>* destroyed = nullptr)
      : id_(id), fileName_(std::move(fileName)), destroyed_(destroyed) {}
  ~FakeSession() override {
    if (destroyed_ != nullptr) destroyed_->push_back(GetName().toStdString());
  }
  bool IsInvalid() const override { return id_ == 0; }
  SessionId GetId() const override { return id_; }
  const QString& GetFileName() const override { return fileName_; }
  void SetFileName(const QString& fileName) override { fileName_ = fileName; }
  QString GetName() const override { return fileName_.section(u'/', -1).section(u'.', 0, 0); }
  KestrinCore::EntityManager* GetEntityManager() const override { return nullptr; }
  bool IsBackup() const override { return false; }
  bool IsReadOnly() const override { return false; }
  bool IsRefreshNeeded() const override { return false; }
  void SetRefreshNeeded(bool) override {}
  const QString& GetLegacyPassword1() const override { return fileName_; }
  void SetLegacyPassword1(const QString&) override {}
  const QString& GetLegacyPassword2() const override { return fileName_; }
  void SetLegacyPassword2(const QString&) override {}
  const NotebookSession* GetNotebookSession() const override { return nullptr; }
  NotebookSession* GetNotebookSession() override { return nullptr; }
  BackupService* GetBackupService() const override { return nullptr; }
  IndexingService* GetIndexingService() const override { return nullptr; }
  UndoService* GetUndoService() const override { return nullptr; }
  NoteImportServices* GetNoteImportServices() const override { return nullptr; }
  RichDocumentReader* GetRichDocumentReader() const override { return nullptr; }

 private:
  SessionId id_;
  QString fileName_;
  std::vector<std::string>* destroyed_;
};

// Every event of both lists, by session name, in the order heard.
struct Journal : CoreSessionCollectionEventListener, OpenCoreSessionsEventListener {
  void OnCoreSessionAdded(CoreSession* s) override { Log("added", s); }
  void OnCoreSessionRemoving(CoreSession* s) override {
    Log("removing", s);
    if (onRemoving) onRemoving(s);
  }
  void OnCoreSessionOpened(CoreSession* s) override { Log("opened", s); }
  void OnCoreSessionFileNameChanged(CoreSession* s) override { Log("renamed", s); }
  void OnCoreSessionRefreshed(CoreSession* s) override { Log("refreshed", s); }
  void OnCoreSessionMoved(CoreSessionMovedArgs* a) override {
    Log("moved " + std::to_string(a->fromIndex) + ">" + std::to_string(a->toIndex), a->session);
  }
  void OnCoreSessionClosing(CoreSession* s) override {
    Log("closing", s);
    if (onClosing) onClosing(s);
  }
  void OnCloseAllStarting(EventArgs*) override { events.push_back("starting"); }
  void OnCloseAllFinished(EventArgs*) override { events.push_back("finished"); }
  void Log(const std::string& what, CoreSession* s) {
    events.push_back(what + " " + s->GetName().toStdString());
  }

  std::vector<std::string> events;
  std::function<void(CoreSession*)> onRemoving;
  std::function<void(CoreSession*)> onClosing;
};

class OpenCoreSessionsTest : public ::testing::Test {
 protected:
  OpenCoreSessionsTest() {
    collection_.AddListener(&journal_);
    open_.AddListener(&journal_);
    open_.AddListener(&journal_);
  }
  // Opens A, B, C... in this order; the events of opening are forgotten.
  void Open(const std::string& names) {
    for (char name : names) {
      open_.Add(new FakeSession(collection_.NextId(),
                                QStringLiteral("/notes/") + QChar(name) + QStringLiteral(".knb"),
                                &destroyed_));
    }
    journal_.events.clear();
  }
  std::string Order() const {
    std::string names;
    for (unsigned i = 0; i < open_.GetCount(); ++i)
      names += open_.GetAt(i)->GetName().toStdString();
    return names;
  }
  SessionId IdOf(char name) const {
    for (unsigned i = 0; i < open_.GetCount(); ++i) {
      if (open_.GetAt(i)->GetName() == QChar(name)) return open_.GetAt(i)->GetId();
    }
    return 0;
  }

  std::vector<std::string> destroyed_;
  CoreSessionCollection collection_;
  OpenCoreSessions open_{&collection_};
  Journal journal_;
};

TEST_F(OpenCoreSessionsTest, IdsStartAtOneAndAreNeverHandedOutTwice) {
  EXPECT_EQ(collection_.NextId(), 1u);
  EXPECT_EQ(collection_.NextId(), 2u);
  Open("A");
  EXPECT_EQ(IdOf('A'), 3u);
  EXPECT_TRUE(open_.Close(3));
  EXPECT_EQ(collection_.NextId(), 4u);
  EXPECT_THROW(collection_.Get(3), NotFoundException);
  EXPECT_THROW(open_.GetById(3), NotFoundException);
  EXPECT_THROW(open_.IndexOf(3), NotFoundException);

  // A second session under a stored id is refused and stays the caller's.
  Open("B");
  FakeSession twin(IdOf('B'), QStringLiteral("/notes/Twin.knb"));
  EXPECT_THROW(open_.Add(&twin), InvalidArgumentException);
  EXPECT_EQ(Order(), "B");
  EXPECT_EQ(collection_.Get(IdOf('B'))->GetName(), QStringLiteral("B"));
}

TEST_F(OpenCoreSessionsTest, OpeningAndClosingTellInTheirOrder) {
  open_.Add(new FakeSession(collection_.NextId(), QStringLiteral("/notes/A.knb"), &destroyed_));
  EXPECT_EQ(journal_.events, (std::vector<std::string>{"added A", "opened A"}));
  journal_.events.clear();
  const SessionId a = IdOf('A');
  journal_.onClosing = [&](CoreSession* s) {
    EXPECT_TRUE(open_.Contains(s->GetId()));
    EXPECT_TRUE(open_.IsClosingAny());
    // Closing again from a listener does nothing.
    EXPECT_FALSE(open_.Close(s->GetId()));
  };
  journal_.onRemoving = [&](CoreSession* s) {
    EXPECT_FALSE(open_.Contains(s->GetId()));
    EXPECT_EQ(collection_.Get(s->GetId()), s);
    EXPECT_TRUE(collection_.IsRemoving(s->GetId()));
    collection_.Remove(s->GetId());
  };
  EXPECT_TRUE(open_.Close(a));
  EXPECT_EQ(journal_.events, (std::vector<std::string>{"closing A", "removing A"}));
  EXPECT_EQ(destroyed_, std::vector<std::string>{"A"});
  EXPECT_FALSE(open_.IsClosingAny());
  EXPECT_FALSE(open_.Close(a));
  EXPECT_EQ(journal_.events.size(), 2u);
}

TEST_F(OpenCoreSessionsTest, AListenerThatThrowsKeepsTheNotebookOpenAndAlive) {
  Open("ABC");
  for (bool fromClosing : {true, false}) {
    SCOPED_TRACE(fromClosing ? "closing" : "removing");
    auto thrower = [](CoreSession*) { throw std::runtime_error("no"); };
    journal_.onClosing = fromClosing ? std::function<void(CoreSession*)>(thrower) : nullptr;
    journal_.onRemoving = fromClosing ? nullptr : std::function<void(CoreSession*)>(thrower);
    EXPECT_THROW(open_.Close(IdOf('B')), std::runtime_error);
    EXPECT_EQ(Order(), "ABC");
    EXPECT_TRUE(destroyed_.empty());
    EXPECT_FALSE(open_.IsClosingAny());
    EXPECT_FALSE(collection_.IsRemoving(IdOf('B')));
  }
  // The guards were cleared: the next close works.
  journal_.onRemoving = nullptr;
  EXPECT_TRUE(open_.Close(IdOf('B')));
  EXPECT_EQ(destroyed_, std::vector<std::string>{"B"});
}

TEST_F(OpenCoreSessionsTest, MovesKeepTheUsersOrder) {
  struct Case {
    unsigned from;
    unsigned to;
    const char* order;
  };
  for (const Case& c :
       {Case{0, 2, "BCA"}, Case{2, 0, "CAB"}, Case{0, 5, "BCA"}, Case{1, 1, "ABC"}}) {
    SCOPED_TRACE(std::to_string(c.from) + ">" + std::to_string(c.to));
    open_.CloseAll(std::nullopt);
    Open("ABC");
    const std::string moved(1, Order()[c.from]);
    open_.Move(c.from, c.to);
    EXPECT_EQ(Order(), c.order);
    EXPECT_EQ(journal_.events, std::vector<std::string>{"moved " + std::to_string(c.from) + ">" +
                                                        std::to_string(c.to) + " " + moved});
  }
  open_.CloseAll(std::nullopt);
  Open("ABC");
  open_.MoveTo(open_.GetById(IdOf('C')), open_.GetById(IdOf('A')));
  EXPECT_EQ(Order(), "CAB");
  EXPECT_TRUE(open_.IsFirst(IdOf('C')));
  EXPECT_TRUE(open_.IsLast(IdOf('B')));
  EXPECT_EQ(open_.IndexOf(IdOf('A')), 1u);
  EXPECT_EQ(open_.FindAt(3), nullptr);
  EXPECT_EQ(open_.FindAt(2)->GetName(), QStringLiteral("B"));
}

TEST_F(OpenCoreSessionsTest, CloseAllEndsWithTheLastId) {
  struct Case {
    std::optional<char> last;
    std::vector<std::string> closed;
  };
  for (const Case& c : {Case{'B', {"C", "A", "B"}}, Case{std::nullopt, {"C", "B", "A"}}}) {
    Open("ABC");
    destroyed_.clear();
    open_.CloseAll(c.last ? std::optional<SessionId>(IdOf(*c.last)) : std::nullopt);
    EXPECT_EQ(destroyed_, c.closed);
    EXPECT_TRUE(open_.IsEmpty());
    EXPECT_EQ(journal_.events.front(), "starting");
    EXPECT_EQ(journal_.events.back(), "finished");
  }
  // A last id that is not open is passed over.
  Open("A");
  open_.CloseAll(99);
  EXPECT_TRUE(open_.IsEmpty());
}

// The exit closes every notebook it can: one that cannot be written to keeps no other open.
TEST_F(OpenCoreSessionsTest, CloseAllClosesTheOthersPastOneThatFailsAndThenRaises) {
  Open("ABC");
  destroyed_.clear();
  journal_.onClosing = [](CoreSession* s) {
    if (s->GetName() == QStringLiteral("B")) throw std::runtime_error("read-only");
  };
  EXPECT_THROW(open_.CloseAll(std::nullopt), std::runtime_error);
  EXPECT_EQ(destroyed_, (std::vector<std::string>{"C", "A"}));
  EXPECT_EQ(Order(), "B");
  EXPECT_EQ(journal_.events.back(), "finished");
  journal_.onClosing = nullptr;
}

TEST_F(OpenCoreSessionsTest, FindsByFileNameAndTellsOfRenamesAndRefreshes) {
  Open("AB");
  EXPECT_EQ(open_.FindByFileName(QStringLiteral("/notes/B.knb/"))->GetName(), QStringLiteral("B"));
  EXPECT_EQ(open_.FindByFileName(QStringLiteral("/notes/b.knb")), nullptr);
  EXPECT_EQ(open_.FindByFileName(QStringLiteral("/notes//B.knb")), nullptr);
  EXPECT_TRUE(open_.ContainsFileName(QStringLiteral("/notes/A.knb")));
  EXPECT_FALSE(open_.IsOpenFileName(QStringLiteral("notes/A.knb")));
  EXPECT_EQ(open_.FindByEntityManager(nullptr)->GetName(), QStringLiteral("A"));

  open_.SetFileName(IdOf('B'), QStringLiteral("/notes/D.knb"));
  open_.NotifySession(IdOf('D'));
  EXPECT_EQ(journal_.events, (std::vector<std::string>{"renamed D", "refreshed D"}));
  EXPECT_THROW(open_.SetFileName(99, QString()), NotFoundException);
  EXPECT_THROW(open_.NotifySession(99), NotFoundException);
}

TEST(CoreSessionCollectionTest, ItsEndDestroysTheSessionsLeftAndTellsNobody) {
  std::vector<std::string> destroyed;
  Journal journal;
  {
    CoreSessionCollection collection;
    collection.Add(new FakeSession(collection.NextId(), QStringLiteral("/A.knb"), &destroyed));
    collection.Add(new FakeSession(collection.NextId(), QStringLiteral("/B.knb"), &destroyed));
    collection.AddListener(&journal);
    collection.Remove(99);
  }
  std::sort(destroyed.begin(), destroyed.end());
  EXPECT_EQ(destroyed, (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(journal.events.empty());
}

}  // namespace
}  // namespace Kestrin
