// Topic files of the third generation (".kio", ".kib"): a zip archive with "properties" (version
// and protection), "structure" (columns, view settings, an optional form, node records, expanded
// flags, the active node and clone groups), "styles" (the rich-text style sheet all note texts
// share), one rich-text entry per note and "<id>.original" per embedded file. Texts are in the
// legacy code page below version 50 and UTF-8 from 50 on.
//
// Note texts are read in a second pass, after every note exists, so that links between notes
// resolve; the notebook is flushed after each. The rich-text documents are read by the engine's
// installed document reader: without one, or for a text it cannot read, the note keeps
// everything but its text and is listed when the import ends.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "import/convert/rv_styles.h"
#include "import/convert/rvf_to_nodus.h"
#include "import/legacy/kestrin2_topic_importer.h"
#include "import/legacy/legacy_importer.h"
#include "import/legacy/legacy_topic_format.h"
#include "import/zip/zip_archive.h"
#include "sessions/indent_outline_builder.h"

namespace Kestrin {

// How one import ended; only kImported is success.
enum class Legacy3Result {
  kImported,
  kCannotOpen,
  kCorrupted,
  kNoStructure,
  kCancelled,
  kNoProperties,
  kNotZip,
  kTextTooLarge
};

// The version that no later program reads.
inline constexpr int kUnsupportedLegacyVersion = 44;

// Older links into the topic as internal app links of the imported notes.
class LegacyLinkConverter : public RvfToNodusLinkConverter {
 public:
  // Borrowed.
  LegacyLinkConverter(NodeInfos* nodes, const QString& topicPath)
      : nodes_(nodes), topicPath_(topicPath) {}
  QString ConvertLink(const QString& target) override;

 private:
  NodeInfos* nodes_;
  QString topicPath_;
};

// The system and virtual attribute of an older column title (exact case); null for none.
const KestrinCore::Uuid& FindLegacyColumnTitleAttribute(const QString& title);

class Kestrin3TopicImporter : public BaseKestrinLegacyImporter {
 public:
  // Borrowed.
  Kestrin3TopicImporter(LegacyImportUi& ui, CoreSession* coreSession,
                        const KestrinCore::Uuid& sectionId, OutlineSession* outlineSession,
                        ViewSession* viewSession, bool silent,
                        LegacyStateIconMapper* stateIconMapper);
  ~Kestrin3TopicImporter() override;

  bool Import(const QString& path) override;
  // Works after Import returned, for the favourites of the mass import.
  QString ConvertLink(const QString& text) override;
  Legacy3Result ImportTopic(const QString& path);

 private:
  void ShowMessage(const QString& text);
  Legacy3Result OpenStructure();
  Legacy3Result ImportStructure(const QString& path);
  int ReadColumnsAndSettings(LegacyEntryReader& reader);
  void ReadForm(LegacyEntryReader& reader);
  void ReadNode(LegacyEntryReader& reader, IndentOutlineBuilder& builder, int baseLevel);
  void ReadValues(const NoteFacade& facade, NodeInfo& node, const QStringList& lines,
                  DateTime& fileCreated, DateTime& fileModified);
  void ReadStyles();
  bool ConvertNoteText(NodeInfo& node);
  void ReadCloneGroups(LegacyEntryReader& reader);
  void ShowSkippedNotes();
  bool IsAnsi() const { return version_ < 50; }

  CoreSession* coreSession_;
  KestrinCore::EntityManager* manager_;
  AutoUuid sectionId_;
  OutlineSession* outlineSession_;
  ViewSession* viewSession_;
  bool silent_;
  LegacyStateIconMapper* stateIconMapper_;
  int version_ = 0;
  int protection_ = 0;
  ZipArchive archive_;
  QByteArray structure_;
  int columnCount_ = 0;
  StyleInfoList styles_;
  AutoUuid formId_;
  AttributeTraitsList columnTraits_;
  QString topicPath_;
  std::unique_ptr<NodeInfos> nodes_;
  std::unique_ptr<LegacyLinkConverter> linkConverter_;
  int skippedImages_ = 0;
  QStringList skippedNotes_;
};

}  // namespace Kestrin
