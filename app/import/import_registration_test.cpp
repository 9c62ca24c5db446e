#include "import/import_registration.h"

#include <gtest/gtest.h>

#include "import/convert/clipboard_formats.h"

namespace Kestrin {
namespace {

TEST(ImportRegistrationTest, StartUpRegistersTheTwelveClipboardFormatsOnce) {
  ProgramRegistry registry;
  RegisterImport(registry);
  EXPECT_EQ(GetRegisteredClipboardFormatCount(), 0u);
  registry.RunStartUp();
  EXPECT_EQ(GetRegisteredClipboardFormatCount(), 12u);
  EXPECT_EQ(GetClipboardFormatName(NotesCutClipboardFormat()), QStringLiteral("Kestrin:NotesCut"));
  EXPECT_EQ(GetClipboardFormatName(HtmlClipboardFormat()), QStringLiteral("text/html"));
  registry.RunStartUp();
  EXPECT_EQ(GetRegisteredClipboardFormatCount(), 12u);
}

}  // namespace
}  // namespace Kestrin
