/*
 * Opens a notebook session, fills interface state for two sections, removes an attribute or a
 * section in a transaction, and checks what the state still holds after the commit. The fixture's
 * fields carry the entities, their ids and the state from set-up through the helpers to the tests.
 * Two tests rely on the cleaning that comes with the base fixture's set-up. The last one reopens
 * the file with other state attached to the session, so that only a disabled cleaner is tied to
 * the filled state.
 */
#include "sessions/session_cleaner_service.h"

#include <gtest/gtest.h>

#include <string>

#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/core_values.h"
#include "base/exceptions.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"

namespace Kestrin {
namespace {

// The entity pointers are lent by the open session's manager and count only until session_ is
// reset; what has to outlast it is kept as an id.
class SessionCleanerServiceTest : public SessionsTest {
 protected:
  void SetUp() override {
    SessionsTest::SetUp();
    session_ = OpenSession(QStringLiteral("Plan.knb"));
    ASSERT_TRUE(session_);
    KestrinCore::EntityManager* manager = session_->GetEntityManager();
    ScopedTransaction transaction(session_.get());
    // An initializer list cannot hold plain references, so std::ref lets the loop assign the two
    // members themselves instead of copies of their null pointers.
    for (KestrinCore::Attribute*& attribute : {std::ref(gone_), std::ref(kept_)}) {
      // Both attributes get the same name, so only their ids tell them apart.
      attribute = CreateAttribute(
          KestrinCore::AttributeType::Text, KestrinCore::AttributeEditable::Editable,
          ToCoreString(QStringLiteral("Field")).get(), ToCoreString(QString()).get());
      manager->GetAttributeRepository()->Add(attribute);
    }
    sections_[0] = FirstSection(*manager);
    sections_[1] = CreateSection(*manager, GetUserRootSectionGroupId(), QStringLiteral("Second"),
                                 KestrinCore::PerspectiveType::List, *GetNullUuid());
    transaction.Commit();
    keptId_ = kept_->GetId();
    // In each section two perspectives show [kept, gone, title].
    for (KestrinCore::Section* section : sections_) {
      // Two sections with two perspectives each give four column lists, so a cleaning that stops
      // at the first section or perspective is noticed.
      for (const CoreUuidPtr& perspective : perspectives_) {
        notebookSession_.GetSectionSession(section->GetId())
            .SetColumns(*perspective,
                        {ColumnSession(kept_->GetId(), true, ColumnWidth(80)),
                         ColumnSession(gone_->GetId(), true), ColumnSession(*title_, false)});
      }
    }
  }

  // The attribute columns of one perspective, "k" kept, "t" title, "?" other.
  std::string Columns(KestrinCore::Section* section, const CoreUuidPtr& perspective) {
    // A column of the attribute to be removed shows as "g", so the state as filled reads "kgt" and
    // the cleaned state "kt".
    std::string names;
    for (const ColumnSession& column : notebookSession_.GetSectionSession(section->GetId())
                                           .GetPerspectiveSession(*perspective)
                                           .GetColumns()) {
      names += UuidEquals(column.GetAttributeId(), kept_->GetId())   ? 'k'
               : UuidEquals(column.GetAttributeId(), *title_)        ? 't'
               : UuidEquals(column.GetAttributeId(), gone_->GetId()) ? 'g'
                                                                     : '?';
    }
    return names;
  }
  void RemoveGone() {
    ScopedTransaction transaction(session_.get());
    session_->GetEntityManager()->GetAttributeRepository()->Remove(gone_);
    transaction.Commit();
  }
  void RemoveSecondSection() {
    ScopedTransaction transaction(session_.get());
    session_->GetEntityManager()->GetSectionRepository()->Remove(sections_[1]);
    transaction.Commit();
  }
  std::unique_ptr<CoreSessionImpl> session_;
  KestrinCore::Attribute* gone_ = nullptr;
  KestrinCore::Attribute* kept_ = nullptr;
  // A random id with no attribute behind it in the notebook; its column has to survive although no
  // repository knows it.
  CoreUuidPtr title_{CreateRandomUuid()};
  KestrinCore::Section* sections_[2] = {};
  CoreUuidPtr perspectives_[2] = {CoreUuidPtr(CreateRandomUuid()), CoreUuidPtr(CreateRandomUuid())};
  // Lets the kept attribute be found again after the notebook has been reopened.
  AutoUuid keptId_;
  // Declared after session_ and therefore destroyed before it, as the cleaner borrows the session.
  std::unique_ptr<SessionCleanerService> cleaner_;
};

TEST_F(SessionCleanerServiceTest, ARemovedAttributeLeavesEveryColumnInTheSameCommit) {
  RemoveGone();
  for (KestrinCore::Section* section : sections_) {
    for (const CoreUuidPtr& perspective : perspectives_) {
      EXPECT_EQ(Columns(section, perspective), "kt");
      const ColumnSessions& columns = notebookSession_.GetSectionSession(section->GetId())
                                          .GetPerspectiveSession(*perspective)
                                          .GetColumns();
      // The remaining columns must keep their order and their own settings: the kept one stays
      // visible at width 80, and the title moves from place 2 to place 1, still hidden and without
      // a width.
      EXPECT_TRUE(columns[0].IsVisible());
      EXPECT_EQ(columns[0].GetWidth(), ColumnWidth(80));
      EXPECT_FALSE(columns[1].IsVisible());
      EXPECT_TRUE(columns[1].GetWidth().IsNull());
    }
  }
}

TEST_F(SessionCleanerServiceTest, ARemovedSectionTakesItsStateAlong) {
  // The state is keyed by the id's text, which is taken while the section still exists.
  const QString second = UuidToUnicodeString(sections_[1]->GetId());
  ASSERT_TRUE(notebookSession_.GetSectionSessions().contains(second));
  RemoveSecondSection();
  EXPECT_FALSE(notebookSession_.GetSectionSessions().contains(second));
  // Set-up filled two sections, so one entry must remain; this fails if the cleaner clears more
  // than the removed section.
  EXPECT_EQ(notebookSession_.GetSectionSessions().size(), 1u);
}

TEST_F(SessionCleanerServiceTest, ADisabledCleanerKeepsTheStaleState) {
  // A session over other state, and a disabled cleaner over the state filled above.
  NotebookSession elsewhere;
  // The ids are copied before the session goes, since the entity pointers are of no use after the
  // reset.
  const AutoUuid goneId(gone_->GetId());
  const AutoUuid secondId(sections_[1]->GetId());
  const AutoUuid firstId(sections_[0]->GetId());
  session_.reset();
  KestrinCore::EntityManager* manager = OpenManager(FilePath(QStringLiteral("Plan.knb")));
  // This session is given the other state, so cleaning done on its behalf cannot touch
  // notebookSession_ and hide what the disabled cleaner does.
  session_ = std::make_unique<CoreSessionImpl>(2, FilePath(QStringLiteral("Plan.knb")), manager,
                                               &elsewhere, false, ProgressFactory());
  cleaner_ = std::make_unique<SessionCleanerService>(session_.get(), &notebookSession_);
  cleaner_->Disable();
  EXPECT_FALSE(cleaner_->IsEnabled());
  // The helpers work through these fields, so they must point at the entities of the new manager
  // before anything is removed.
  gone_ = manager->GetAttributeRepository()->Find(goneId.Get());
  kept_ = manager->GetAttributeRepository()->Find(keptId_.Get());
  sections_[0] = manager->GetSectionRepository()->Find(firstId.Get());
  sections_[1] = manager->GetSectionRepository()->Find(secondId.Get());
  ASSERT_TRUE(gone_ && kept_ && sections_[0] && sections_[1]);
  RemoveGone();
  RemoveSecondSection();
  EXPECT_EQ(Columns(sections_[0], perspectives_[0]), "kgt");
  EXPECT_EQ(notebookSession_.GetSectionSessions().size(), 2u);

  const std::unique_ptr<KestrinCore::DomainEventArgs> args(
      CreateEntityDomainEventArgs(*title_, manager));
  // Enabled again, so that the exception for an unexpected kind is tested apart from the disabled
  // state.
  cleaner_->Enable();
  EXPECT_THROW(cleaner_->OnDomainEvent(KestrinCore::DomainEventKind::NoteRemoved, *args),
               InvalidArgumentException);
  cleaner_.reset();
}

}  // namespace
}  // namespace Kestrin
