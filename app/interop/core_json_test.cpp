/*
 * Writes values through the wrappers into real JSON objects and reads them back, then provokes
 * failing writes. The objects that the library creates or returns are put into an owning pointer
 * or a CoreList, following the ownership rules that the wrappers ask of their callers.
 */
#include "interop/core_json.h"

#include <gtest/gtest.h>

#include "api/object_deleter.h"
#include "interop/core_list.h"
#include "interop/core_strings.h"

namespace Kestrin {
namespace {

using KestrinCore::DestroyingPtr;

TEST(CoreJsonTest, TextsAndListsSurviveAWriteAndRead) {
  DestroyingPtr<JsonObject> object(CreateJsonObject());
  // U+1F600 takes two UTF-16 units and four UTF-8 bytes, so a conversion that is not true UTF-8
  // would damage it.
  const QString emoji = QStringLiteral("Note \U0001F600 Grüße");
  CoreJsonSetString(*object, QStringLiteral("title"), emoji);
  CoreJsonSetStringList(*object, QStringLiteral("empty"), QStringList());
  CoreJsonSetStringVector(*object, QStringLiteral("words"), {emoji, QStringLiteral("b")});
  CoreJsonSetBool(*object, QStringLiteral("flag"), true);
  CoreJsonSetInt(*object, QStringLiteral("count"), -3);

  EXPECT_EQ(CoreJsonGetString(*object, QStringLiteral("title"), QString()), emoji);
  EXPECT_EQ(CoreJsonGetString(*object, QStringLiteral("missing"), QString()), QString());
  EXPECT_EQ(CoreJsonGetString(*object, QStringLiteral("missing"), QStringLiteral("dflt")),
            QStringLiteral("dflt"));
  // An empty list is still a stored member: the key exists although the list read back has no
  // elements.
  EXPECT_TRUE(CoreJsonHasKey(*object, QStringLiteral("empty")));
  EXPECT_TRUE(CoreJsonGetStringList(*object, QStringLiteral("empty")).isEmpty());
  EXPECT_EQ(CoreJsonGetStringVector(*object, QStringLiteral("words")),
            (std::vector<QString>{emoji, QStringLiteral("b")}));
  EXPECT_TRUE(CoreJsonGetBool(*object, QStringLiteral("flag"), false));
  EXPECT_EQ(CoreJsonGetInt(*object, QStringLiteral("count"), 0), -3);

  DestroyingPtr<JsonObject> nested(CreateJsonObject());
  CoreJsonSetInt(*nested, QStringLiteral("x"), 1);
  CoreJsonSetObject(*object, QStringLiteral("nested"), *nested);
  // The object read back is owned separately from nested, so both pointers destroy their own.
  DestroyingPtr<JsonObject> back(CoreJsonGetObject(*object, QStringLiteral("nested")));
  EXPECT_EQ(CoreJsonGetInt(*back, QStringLiteral("x"), 0), 1);

  CoreList<JsonObject> objects;
  // The list takes over the new object and destroys it at the end of the test; passing the list on
  // below does not change that.
  objects.Add(CreateJsonObject());
  CoreJsonSetInt(*objects.Get(0), QStringLiteral("y"), 2);
  CoreJsonSetObjectList(*object, QStringLiteral("list"), objects);
  DestroyingPtr<KestrinCore::DestroyableList<JsonObject*>> list(
      CoreJsonGetObjectList(*object, QStringLiteral("list")));
  EXPECT_EQ(list->GetCount(), 1);

  const QString text = CoreJsonToText(*object, 4);
  EXPECT_TRUE(text.contains(QStringLiteral("\n    \"count\": -3"))) << text.toStdString();
  EXPECT_TRUE(text.contains(emoji));
}

TEST(CoreJsonTest, AWriteThatRaisesLeavesNoCoreObjectBehind) {
  // A JSON array refuses members; the temporary key and list are released on the way out.
  DestroyingPtr<JsonObject> array(CreateJsonObject());
  CoreJsonSetStringVector(*array, QString(), {QStringLiteral("a")});
  EXPECT_ANY_THROW(CoreJsonSetStringList(*array, QStringLiteral("k"), {QStringLiteral("x")}));
  EXPECT_ANY_THROW(CoreJsonSetString(*array, QStringLiteral("k"), QStringLiteral("x")));
  // The refused writes must leave the one element stored before them unchanged.
  EXPECT_EQ(CoreJsonGetStringList(*array, QString()), QStringList{QStringLiteral("a")});
}

}  // namespace
}  // namespace Kestrin
