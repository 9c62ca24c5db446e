#include "entity_manager/test_support_notebooks.h"

#include <gtest/gtest.h>

#include "api/connection.h"
#include "api/entity_manager_factory.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "entity_manager/entity_manager_impl.h"
#include "sql/format_sql.h"

namespace KestrinCore::Testing {

DestroyingPtr<EntityManager> OpenNotebook(const std::string& fileName,
                                          const std::string& password) {
  const StringImpl file(fileName);
  const StringImpl key(password);
  DestroyingPtr<Fallible<Connection>> connection(CreateDatabaseFileConnection(&file, &key));
  if (connection == nullptr || !connection->IsValid()) {
    ADD_FAILURE() << "no connection to " << fileName;
    return nullptr;
  }
  DestroyingPtr<Fallible<EntityManager>> result(
      GetEntityManagerFactory()->Create(connection->GetValue(), 2));
  if (result == nullptr || !result->IsValid()) {
    ADD_FAILURE() << fileName << " does not open";
    return nullptr;
  }
  return DestroyingPtr<EntityManager>(result->GetValue());
}

Poco::Data::Session& SessionOf(EntityManager& manager) {
  return *dynamic_cast<EntityManagerImpl&>(manager).GetStorage()->GetSession();
}

void CommitOrFail(EntityManager& manager) {
  manager.BeginTransaction();
  const ErrorCode result = manager.Commit();
  EXPECT_EQ(result, ErrorCode::Success) << manager.GetLastErrorText().c_str();
}

void InsertSectionRows(Poco::Data::Session& session, const std::string& sectionId) {
  const std::string notebookId = "00000000-0000-4000-8000-0000000000b0";
  const std::string groupId = "00000000-0000-4000-8000-0000000000a0";
  Execute(session, FormatSql("INSERT OR IGNORE INTO notebook (id, title, color_code) VALUES "
                             "('%s', 'Notebook', 16)",
                             notebookId));
  Execute(session, FormatSql("INSERT OR IGNORE INTO section_group (id, notebook_id, origin, "
                             "title) VALUES ('%s', '%s', 1, 'Group')",
                             groupId, notebookId));
  Execute(session, FormatSql("INSERT INTO section (id, section_group_id, origin, position, "
                             "title, created, updated, color_code) VALUES ('%s', '%s', 1, 0, "
                             "'Section', 0, 0, 16)",
                             sectionId, groupId));
}

DomainEventCounter::DomainEventCounter(EntityManager& manager,
                                       std::initializer_list<DomainEventKind> kinds)
    : manager_(manager), kinds_(kinds) {
  for (DomainEventKind kind : kinds_) manager_.GetDomainEvents()->AddListener(kind, this);
}

DomainEventCounter::~DomainEventCounter() {
  for (DomainEventKind kind : kinds_) manager_.GetDomainEvents()->RemoveListener(kind, this);
}

void DomainEventCounter::OnDomainEvent(DomainEventKind kind, const DomainEventArgs&) {
  ++counts_[kind];
}

int DomainEventCounter::Count(DomainEventKind kind) const {
  auto found = counts_.find(kind);
  return found == counts_.end() ? 0 : found->second;
}

}  // namespace KestrinCore::Testing
