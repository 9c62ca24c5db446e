/*
 * Checks the trailing slash of each folder function against the real folders of the machine it
 * runs on.
 */
#include "base/shared_types.h"

#include <gtest/gtest.h>

namespace Kestrin {
namespace {

TEST(SharedTypesTest, FoldersEndInASlash) {
  for (const QString& folder : {GetMyDocumentsFolder(), GetStartupFolder(), GetTempFolder()}) {
    EXPECT_TRUE(folder.endsWith(u'/')) << folder.toStdString();
  }
}

}  // namespace
}  // namespace Kestrin
