#include "settings/option_sets.h"

#include "settings/settings_test_fixture.h"

namespace Kestrin {
namespace {

using OptionSetsTest = SettingsTest;

void SetAll(Options& o, bool value) {
  for (bool* setting :
       {&o.saveOriginal, &o.autoAssignState, &o.importFileExtension, &o.importHtmlTitle,
        &o.importWordFiles, &o.preserveImportedDates, &o.relativeLinks, &o.skipFilesFoldersImport,
        &o.smartFolderImport, &o.includeLinkToSource})
    *setting = value;
}

TEST_F(OptionSetsTest, SettingsSwitchTheirElementsOn) {
  CreateOptions();
  SetAll(*GetOptions(), false);
  EXPECT_EQ(GetFolderImportOptions().Bits(), 0);
  EXPECT_EQ(GetDropImportOptions().Bits(), 0);
  SetAll(*GetOptions(), true);
  EXPECT_EQ(GetFolderImportOptions().Bits(), 0b1111011111);
  EXPECT_EQ(GetDropImportOptions().Bits(), 0b1010011111);
  GetOptions()->relativeLinks = false;
  EXPECT_FALSE(GetFolderImportOptions().Contains(7));
  EXPECT_FALSE(GetDropImportOptions().Contains(9));
  EXPECT_TRUE(GetDropImportOptions().Contains(7));
  DestroyOptions();

  OptionSet set;
  set.Include(10);
  set.Include(15);
  EXPECT_EQ(set.Bits(), 0);
  EXPECT_EQ(GetDefaultDocumentDimensions(), (DocumentDimensions{216, 25, 25, 25, 25}));
}

}  // namespace
}  // namespace Kestrin
