// A view's notes exported as a TreePad file and read back by the TreePad import module the
// program's start lists: the same titles, levels and texts, below the root the file needs.
#include <gtest/gtest.h>

#include <QBuffer>

#include "commands/import_modules.h"
#include "export/render/text_exporter.h"
#include "export/treepad_export.h"
#include "import/import_registration.h"
#include "import/importers/import_test_frame.h"
#include "sessions/node_data.h"
#include "sessions/node_iterator.h"

namespace Kestrin {
namespace {

struct SourceNote {
  const char* title;
  int level;
  const char* html;
};

class TreePadRoundTripTest : public ImportTargetTest {
 protected:
  void SetUp() override {
    // The notebook opens with the services the import folder adds, as in the program.
    RegisterImport(registry_);
    ImportTargetTest::SetUp();
    registry_.RunStartUp();
    modules_ = ImportModulesOf(registry_);
  }
  void TearDown() override {
    tree_.Clear();
    ImportTargetTest::TearDown();
  }

  // The notes made in a section of their own, each with its row at its level.
  void MakeNotes(const std::vector<SourceNote>& notes) {
    const AutoUuid section =
        MakeSection(QStringLiteral("Source"), KestrinCore::PerspectiveType::Tree, {});
    ScopedTransaction transaction(session_.get());
    KestrinCore::Outline* outline = manager_->GetOutline(section.Get());
    std::vector<std::pair<TreeListNode*, KestrinCore::Note*>> parents;
    for (const SourceNote& source : notes) {
      parents.resize(source.level);
      KestrinCore::Note* note = parents.empty() ? outline->AddTopLevelNote()
                                                : outline->AddLastChild(parents.back().second);
      const NoteFacade facade(note, manager_);
      facade.SetTitle(QString::fromUtf8(source.title));
      if (*source.html) {
        ASSERT_TRUE(facade.TrySetContentUtf8(source.html));
      }
      TreeListNode* row = (parents.empty() ? tree_.GetRoot() : parents.back().first)->AddChild();
      AttachNoteNodeData(row, note->GetId());
      parents.emplace_back(row, note);
      sourceIds_.emplace_back(note->GetId());
    }
    transaction.Commit();
  }

  QString PlainText(const KestrinCore::Uuid& id) {
    const NoteFacade note = NoteFacade::FromNoteId(*manager_, id);
    if (!note.HasContent()) return QString();
    QByteArray text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    TextExporter(note, session_->GetFileName()).ExportPlainText(buffer);
    // Lists come back from RTF as paragraphs, without the plain text's indents and bullets:
    // lines compare trimmed, their bullets dropped.
    QStringList lines;
    for (QString line : QString::fromUtf8(text).split(u'\n')) {
      line = line.trimmed();
      if (line.startsWith(QStringLiteral("\u2022 "))) line.remove(0, 2);
      if (!line.isEmpty()) lines << line;
    }
    return lines.join(u'\n');
  }

  // Exported through the view's export and imported into a new tree section.
  AutoUuid RoundTrip(bool plainText) {
    const QString path =
        FilePath(plainText ? QStringLiteral("lite.hjt") : QStringLiteral("rich.hjt"));
    const auto notes = CreateNodeIterator(&tree_, NodeIteratorKind::kAllNodes);
    ExportToTreePad(session_.get(), notes.get(), plainText, nullptr, false, SystemDesktopLauncher(),
                    [path](const QString&) { return path; });
    const AutoUuid target =
        MakeSection(QStringLiteral("Target"), KestrinCore::PerspectiveType::Tree, {});
    ImportFrame frame(session_.get(), target.Get(), KestrinCore::PerspectiveType::Tree);
    ScopedTestProgress progress(frame);
    EXPECT_EQ(FindImportModule(modules_, 8)->run(frame, path), ImportResult::kCommitted);
    return target;
  }

  // The imported notes in outline order, the root the file needs left out.
  std::vector<AutoUuid> ImportedIds(const AutoUuid& section) {
    manager_->ClearCache();
    std::vector<AutoUuid> ids;
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> items(
        manager_->GetNoteRepository()->GetTreeItems(section.Get(), *GetNullUuid()));
    while (items->MoveNext()) ids.emplace_back(items->GetCurrent()->GetId());
    if (!ids.empty()) ids.erase(ids.begin());
    return ids;
  }

  TreeList tree_;
  std::vector<ImportModule> modules_;
  std::vector<AutoUuid> sourceIds_;
};

TEST_F(TreePadRoundTripTest, TitlesLevelsAndTextsComeBackFromBothVariants) {
  MakeNotes({{"Alpha", 0, "<p>first line</p><p>second line</p>"},
             {"B\xc3\xa9ta", 1,
              "<p>\xc3\xbc"
              "ber <b>bold</b></p><p>&lt;end node&gt; 5P9i0s8y19Z</p>"},
             {"Gamma", 2, ""},
             {"Delta", 1, "<ul><li>one</li><li>two</li></ul>"},
             {"Epsilon", 0, "<p>top two</p>"}});
  for (const bool plainText : {true, false}) {
    SCOPED_TRACE(plainText ? "TreePad Lite" : "RTF");
    const AutoUuid target = RoundTrip(plainText);
    // Below the root named after the file.
    EXPECT_EQ(Outline(target), (Lines{plainText ? QStringLiteral("lite") : QStringLiteral("rich"),
                                      QStringLiteral(" Alpha"), QStringLiteral("  B\u00e9ta"),
                                      QStringLiteral("   Gamma"), QStringLiteral("  Delta"),
                                      QStringLiteral(" Epsilon")}));

    const std::vector<AutoUuid> ids = ImportedIds(target);
    ASSERT_EQ(ids.size(), sourceIds_.size());
    for (size_t i = 0; i < ids.size(); ++i) {
      QString expected = PlainText(sourceIds_[i].Get());
      // The Lite text's end mark comes back with the blank more that guards it; RTF's markup
      // folds the two blanks into one again.
      if (plainText)
        expected.replace(QStringLiteral("<end node> 5P9i0s8y19Z"),
                         QStringLiteral("<end node>  5P9i0s8y19Z"));
      EXPECT_EQ(PlainText(ids[i].Get()), expected) << i;
    }
  }
}

}  // namespace
}  // namespace Kestrin
