// A real notebook for the tests of this folder: a new file in a temporary folder, made through
// the library's entity manager factory, with its built-in attributes.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/core_values.h"
#include "api/database.h"
#include "api/entity_manager.h"
#include "api/entity_manager_factory.h"
#include "api/fallible.h"
#include "api/object_deleter.h"
#include "interop/core_strings.h"
#include "platform/test_printers.h"

namespace Kestrin {

class NotebookTest : public ::testing::Test {
 protected:
  // The program's profile of entity managers.
  static constexpr KestrinCore::EntityManagerProfile kProgramProfile = 2;

  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    const KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::EntityManager>> made(
        GetEntityManagerFactory()->CreateFromFile(*ToCoreString(NotebookFile()), kProgramProfile));
    ASSERT_TRUE(made && made->IsValid());
    manager_.reset(made->GetValue());
  }

  QString NotebookFile() const { return folder_.filePath(QStringLiteral("Test.knb")); }
  KestrinCore::AttributeRepository& Attributes() { return *manager_->GetAttributeRepository(); }

  // A new user attribute that the notebook owns.
  KestrinCore::Attribute* AddAttribute(KestrinCore::AttributeType type, const QString& title,
                                       const QString& category = QString(), bool editable = true) {
    KestrinCore::Attribute* attribute =
        CreateAttribute(type,
                        editable ? KestrinCore::AttributeEditable::Editable
                                 : KestrinCore::AttributeEditable::ReadOnly,
                        ToCoreString(title).get(), ToCoreString(category).get());
    Attributes().Add(attribute);
    return attribute;
  }

  QTemporaryDir folder_;
  KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager_;
};

// What SQLite's integrity check says of a notebook file, read through the library, which knows
// the notebooks' collations (the sqlite3 tool does not); empty when the file does not open.
inline QString NotebookIntegrity(const QString& file, const QString& password = QString()) {
  const KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::Connection>> opened(
      CreateDatabaseFileConnection(ToCoreString(file).get(), ToCoreString(password).get()));
  if (!opened || !opened->IsValid()) return QString();
  const KestrinCore::DestroyingPtr<KestrinCore::Connection> connection(opened->GetValue());
  const KestrinCore::DestroyingPtr<KestrinCore::Database> database(
      CreateDatabase(connection.get()));
  const KestrinCore::DestroyingPtr<KestrinCore::Statement> check(
      database->CreateStatement(*ToCoreString(QStringLiteral("PRAGMA integrity_check"))));
  if (check->Step() != KestrinCore::StatementResult::Row) return QString();
  const CoreStringPtr text(check->GetString(0));
  return ToUnicodeString(text.get());
}

}  // namespace Kestrin
