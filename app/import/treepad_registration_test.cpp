// The TreePad import as the import command runs it: the module the start lists, a file written
// from the format, the rich-text engine reading the RTF nodes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "api/note.h"
#include "api/text_style.h"
#include "api/text_style_repository.h"
#include "commands/import_modules.h"
#include "import/import_registration.h"
#include "import/importers/import_test_frame.h"
#include "import/importers/transacted_import.h"
#include "interop/core_strings.h"
#include "sessions/app_link_utils.h"

namespace Kestrin {
namespace {

class TreePadRegistrationTest : public ImportTargetTest {
 protected:
  // The notebook opens with the services the import folder adds, as in the program.
  void SetUp() override {
    RegisterImport(registry_);
    ImportTargetTest::SetUp();
  }
  NoteFacade FindNote(const KestrinCore::Uuid& sectionId, const QString& title) {
    manager_->ClearCache();
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> items(
        manager_->GetNoteRepository()->GetTreeItems(sectionId, *GetNullUuid()));
    while (items->MoveNext()) {
      const NoteFacade note = NoteFacade::FromNoteId(*manager_, items->GetCurrent()->GetId());
      if (note.GetTitle() == title) return note;
    }
    return NoteFacade(nullptr, manager_);
  }

  // The TreePad module as the program's start registers it.
  const ImportModule* RegisteredModule() {
    registry_.RunStartUp();
    modules_ = ImportModulesOf(registry_);
    return FindImportModule(modules_, 8);
  }

  std::vector<ImportModule> modules_;
};

// One record: property lines, the node mark, title, level, text and the end mark.
QByteArray Node(const QByteArray& properties, const QByteArray& title, int level,
                const QByteArray& text) {
  return properties + "<node>\r\n" + title + "\r\n" + QByteArray::number(level) + "\r\n" + text +
         "<end node> 5P9i0s8y19Z\r\n";
}

TEST_F(TreePadRegistrationTest, TheImportCommandsModuleMakesTheTreeWithLinksAndProperties) {
  const ImportModule* module = RegisteredModule();
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->filter, QStringLiteral("TreePad Files (*.hjt;*.tpd)|*.hjt;*.tpd"));

  const QByteArray rtf =
      "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil Tahoma;}}{\\colortbl "
      ";\\red0\\green0\\blue0;}"
      "\\pard\\plain\\f1\\fs20\\cf0 See \\plain\\f1\\fs20\\cf0\\ul\\uldb "
      "Seven\\plain\\f1\\fs20\\cf0\\v "
      "idnode://7\\plain\\f1\\fs20\\cf0  and \\plain\\f1\\fs20\\cf0\\ul\\uldb "
      "Lost\\plain\\f1\\fs20\\cf0\\v "
      "idnode://99\\plain\\f1\\fs20\\cf0  end.\\par\r\n}\r\n";
  const QByteArray file =
      "<Treepad version 4.0>\r\ndt=Text\r\n<scrpbk>\r\ndraft words\r\n<end scrpbk>\r\n" +
      Node("id=1\r\nchkroot=1\r\nchk=1\r\ndtch=20240102-030405\r\n", "Root", 0, "root text\r\n") +
      Node("id=7\r\nnft=80;FF;C;0;Arial\r\nacl=FF0000\r\n", "Early seven", 1, "") +
      Node("id=2\r\ndtcr=20200101-101010\r\n", "Links", 1, rtf) +
      Node("id=7\r\nchkroot=1\r\nchk=0\r\n", QByteArray("Seven\0junk", 10), 3, "deep\r\n");
  const QString path = FilePath(QStringLiteral("pad.hjt"));
  QFile out(path);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(file);
  out.close();

  const AutoUuid section =
      MakeSection(QStringLiteral("Pad"), KestrinCore::PerspectiveType::Tree, {});
  ImportFrame frame(session_.get(), section.Get(), KestrinCore::PerspectiveType::Tree);
  ScopedTestProgress progress(frame);
  const uint32_t revisions = Revisions();
  ASSERT_EQ(module->run(frame, path), ImportResult::kCommitted);
  EXPECT_GT(Revisions(), revisions);
  // Level 3 after level 1 nests one deeper; the draft pad is the single root's last child.
  EXPECT_EQ(Outline(section), (Lines{"Root", " Early seven", " Links", "  Seven", " Draft pad"}));
  ASSERT_FALSE(progress.texts.empty());
  EXPECT_EQ(progress.texts.front(), QStringLiteral("Importing notes: 1 note ready"));

  const NoteFacade root = FindNote(section.Get(), QStringLiteral("Root"));
  EXPECT_TRUE(root.HasCompletedAt());
  const NoteFacade seven = FindNote(section.Get(), QStringLiteral("Seven"));
  EXPECT_TRUE(seven.HasTaskTemplate());
  // The cache is cleared on every look-up: the id is taken at once.
  const AutoUuid sevenNoteId(seven.GetId());
  const NoteFacade early = FindNote(section.Get(), QStringLiteral("Early seven"));
  EXPECT_NE(early.GetBackgroundColorCode(), 16);
  EXPECT_TRUE(early.GetFormatting().HasFontName());

  const QString links =
      QString::fromUtf8(FindNote(section.Get(), QStringLiteral("Links")).GetContentUtf8());
  // The later of two nodes with id 7 is the target; an unknown target loses its href.
  const QString sevenLink = CreateInternalAppLinkText(sevenNoteId.Get(), QString(), QString());
  const QString sevenId =
      QRegularExpression(QStringLiteral("[0-9a-f]{8}-[0-9a-f-]{27}")).match(sevenLink).captured();
  ASSERT_FALSE(sevenId.isEmpty()) << sevenLink.toStdString();
  EXPECT_TRUE(links.contains(QStringLiteral("note-id=") + sevenId)) << links.toStdString();
  EXPECT_FALSE(links.contains(QStringLiteral("idnode://"))) << links.toStdString();
  EXPECT_TRUE(links.contains(QStringLiteral("Lost"))) << links.toStdString();
  EXPECT_FALSE(links.contains(QStringLiteral("DXKHXVLXTX")));
  EXPECT_TRUE(
      QString::fromUtf8(FindNote(section.Get(), QStringLiteral("Draft pad")).GetContentUtf8())
          .contains(QStringLiteral("draft words")));
}

// A paragraph style of the node's RTF becomes the notebook's text style, made by the first node
// and updated by the next, and the notes' paragraphs carry its class.
TEST_F(TreePadRegistrationTest, ARichNodesOwnParagraphStyleBecomesTheNotebooksStyleOnce) {
  const ImportModule* module = RegisteredModule();
  ASSERT_NE(module, nullptr);
  auto styled = [](const QByteArray& words) -> QByteArray {
    return "{\\rtf1\\ansi\\deff4{\\fonttbl{\\f4\\froman Cambria;}}"
           "{\\stylesheet{\\s0\\snext0\\ql\\f4\\fs22 Normal;}"
           "{\\s82\\sbasedon0\\snext82\\ql\\sa200\\fs28\\i Field Note;}}"
           "\\pard\\plain \\s82\\ql\\sa200\\fs28\\i{" +
           words + "}\\par\r\n}\r\n";
  };
  const QString path = FilePath(QStringLiteral("styled.hjt"));
  QFile out(path);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write("<Treepad version 4.0>\r\n" + Node("", "First", 0, styled("Seen at dawn.")) +
            Node("", "Second", 0, styled("Gone at noon.")));
  out.close();

  const AutoUuid section =
      MakeSection(QStringLiteral("Pad"), KestrinCore::PerspectiveType::Tree, {});
  ImportFrame frame(session_.get(), section.Get(), KestrinCore::PerspectiveType::Tree);
  ScopedTestProgress progress(frame);
  ASSERT_EQ(module->run(frame, path), ImportResult::kCommitted);

  manager_->ClearCache();
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::TextStyle*>> styles(
      manager_->GetTextStyleRepository()->GetAll());
  int named = 0;
  for (int32_t i = 0; i < styles->GetCount(); ++i) {
    KestrinCore::TextStyle* style = styles->Get(i);
    if (ToUnicodeString(style->GetName()) != QStringLiteral("Field Note")) continue;
    ++named;
    EXPECT_STREQ(style->GetWrapperTag().c_str(), "p");
    EXPECT_STREQ(style->GetIdentifier().c_str(), "field-note");
    EXPECT_TRUE(ToUnicodeString(style->GetDefinition()).contains(QStringLiteral("14pt")));
  }
  EXPECT_EQ(named, 1);
  for (const QString& title : {QStringLiteral("First"), QStringLiteral("Second")}) {
    const QString content = QString::fromUtf8(FindNote(section.Get(), title).GetContentUtf8());
    EXPECT_TRUE(content.contains(QStringLiteral("<p class=\"field-note\"")))
        << title.toStdString() << ": " << content.toStdString();
  }
}

}  // namespace
}  // namespace Kestrin
