// Topic files of the second generation (".out"): a zip archive with a "structure" entry (header,
// columns, node records, expanded flags, active node; every text UTF-8) that may be encrypted
// with the topic's password, and one entry per note text, RTF when it begins with "{\rtf1",
// plain text otherwise.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "import/legacy/legacy_columns.h"
#include "import/legacy/legacy_importer.h"
#include "import/legacy/legacy_topic_format.h"
#include "import/zip/zip_archive.h"
#include "sessions/attribute_traits.h"
#include "sessions/indent_outline_builder.h"

namespace Kestrin {

using AttributeTraitsList = std::vector<AttributeTraits>;

class Kestrin2TopicImporter : public BaseKestrinLegacyImporter {
 public:
  // Borrowed.
  Kestrin2TopicImporter(LegacyImportUi& ui, CoreSession* coreSession,
                        const KestrinCore::Uuid& sectionId, OutlineSession* outlineSession,
                        ViewSession* viewSession);
  bool Import(const QString& path) override;

 private:
  // False after the message, or when the user cancelled the password.
  bool ExtractStructure(const QString& path);
  bool ImportStructure(const QString& path);
  int ReadStructureHeader(LegacyEntryReader& reader);
  void ReadNode(LegacyEntryReader& reader, IndentOutlineBuilder& builder, NodeInfos& nodes);

  CoreSession* coreSession_;
  KestrinCore::EntityManager* manager_;
  AutoUuid sectionId_;
  OutlineSession* outlineSession_;
  ViewSession* viewSession_;
  ZipArchive archive_;
  QByteArray structure_;
  AttributeTraitsList traits_;
};

}  // namespace Kestrin
