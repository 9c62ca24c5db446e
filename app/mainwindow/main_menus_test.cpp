#include "mainwindow/main_menus.h"

#include <gtest/gtest.h>

#include <QKeySequence>
#include <map>

#include "mainwindow/main_actions.h"

namespace Kestrin {
namespace {

// A letter that one entry of an open menu alone carries runs that entry; shared, it only moves
// the highlight between them. Alt+I, N inserts a note.
TEST(MainMenusTest, InsertMenuEntriesHaveTheirOwnLetters) {
  const MenuDef* insert = FindMenuDef(QStringLiteral("InsertMenuItem"));
  ASSERT_NE(insert, nullptr);
  std::map<QKeySequence, QString> owners;
  for (const QString& item : MenuItems(*insert)) {
    const CommandRow* action = FindCommandRow(item);
    if (action == nullptr) continue;
    const QString caption = QString::fromUtf8(action->caption);
    const QKeySequence letter = QKeySequence::mnemonic(caption);
    if (letter.isEmpty()) continue;
    const auto [owner, added] = owners.emplace(letter, caption);
    EXPECT_TRUE(added) << caption.toStdString() << " shares its letter with "
                       << owner->second.toStdString();
  }
  EXPECT_EQ(owners.at(QKeySequence(Qt::ALT | Qt::Key_N)), QStringLiteral("&Note"));
}

}  // namespace
}  // namespace Kestrin
