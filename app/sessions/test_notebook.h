// A real notebook for the tests of this folder: a new file in a temporary folder, made through
// the library's entity manager factory, with its built-in attributes.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/entity_manager.h"
#include "api/entity_manager_factory.h"
#include "api/fallible.h"
#include "api/object_deleter.h"
#include "bridge/core_strings.h"

inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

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

}  // namespace Kestrin
