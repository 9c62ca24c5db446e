/*
 * Calls RegisterImport on a fresh registry and checks that the clipboard formats appear only with
 * the start-up step, while the import modules are listed at once.
 */
#include "import/import_registration.h"

#include <gtest/gtest.h>

#include "commands/import_modules.h"
#include "import/convert/clipboard_formats.h"

namespace Kestrin {
namespace {

TEST(ImportRegistrationTest, StartUpRegistersTheTwelveClipboardFormatsOnce) {
  ProgramRegistry registry;
  RegisterImport(registry);
  // The formats belong to the process, so this zero holds only while nothing earlier in the same
  // process has run the start-up step.
  EXPECT_EQ(GetRegisteredClipboardFormatCount(), 0u);
  registry.RunStartUp();
  EXPECT_EQ(GetRegisteredClipboardFormatCount(), 12u);
  EXPECT_EQ(GetClipboardFormatName(NotesCutClipboardFormat()), QStringLiteral("Kestrin:NotesCut"));
  EXPECT_EQ(GetClipboardFormatName(HtmlClipboardFormat()), QStringLiteral("text/html"));
  // A second start-up must find the twelve formats again rather than add twelve more.
  registry.RunStartUp();
  EXPECT_EQ(GetRegisteredClipboardFormatCount(), 12u);
}

TEST(ImportRegistrationTest, RegistrationListsTheImportModules) {
  ProgramRegistry registry;
  RegisterImport(registry);
  const std::vector<ImportModule> modules = ImportModulesOf(registry);
  const ImportModule* vault = FindImportModule(modules, 11);
  ASSERT_NE(vault, nullptr);
  EXPECT_EQ(vault->caption, QStringLiteral("Vault 1.0 - 2.0"));
  EXPECT_EQ(vault->filter, QStringLiteral("Vault Files (*.vlt)|*.vlt"));
  EXPECT_TRUE(vault->run);
}

}  // namespace
}  // namespace Kestrin
