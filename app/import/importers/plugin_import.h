// An import plug-in's session as a collection import: the session opened before the notebook
// transaction, custom columns exchanged and resolved to attributes, then one note per document
// the plug-in hands over, placed by level below the view's selected note, and the session
// closed. Whatever the plug-in hands back is read within its fields and buffers.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "import/importers/import_columns.h"
#include "import/importers/import_dates.h"
#include "import/importers/transacted_import.h"
#include "import/plugins/plugin_information.h"
#include "import/plugins/plugin_library.h"
#include "import/plugins/plugin_records.h"
#include "interop/auto_uuid.h"
#include "sessions/indent_outline_builder.h"

namespace Kestrin {

class PluginTransactedImport : public TransactedImport {
 public:
  // The library is loaded here and closed when the importer goes.
  PluginTransactedImport(ViewFrameCore& context, const PluginInformation& plugin,
                         const QString& path);
  // Ends a session that "BeginImportSession" opened and nothing else ended.
  ~PluginTransactedImport() override;

 protected:
  ImportResult Prepare() override;
  ImportResult DoImport() override;
  AutoUuid GetFirstImportedNoteId() const override;

 private:
  void EndSession();
  std::vector<AutoUuid> ImportCustomColumns();

  PluginInformation plugin_;
  QString path_;
  std::unique_ptr<PluginLibrary> library_;
  std::unique_ptr<IndentOutlineBuilder> builder_;
  bool sessionOpen_ = false;
};

// The records of the view's columns that are not user columns, in column order, at most as many
// as the array holds; the count written.
int FillAvailableColumns(FrameLists& context, std::vector<KestrinPluginColumnInfo>& columns);
// The binary column record as the column resolver reads it, and back.
PluginColumnInfo ToPluginColumnInfo(const KestrinPluginColumnInfo& record);
void FromPluginColumnInfo(const PluginColumnInfo& info, KestrinPluginColumnInfo& record);

// One new note from a document record (its level already includes the base level). Dates
// to carry over go into dates, applied by the caller at the end of the import.
void ImportPluginDocument(CoreSession& session, IndentOutlineBuilder& builder,
                          const PluginDocumentRecord& record, const std::vector<AutoUuid>& columns,
                          int contentFormat, TextDecoder decoder, bool preserveDates,
                          ImportedNoteDatesForNotes& dates);
// Every character 7 becomes a line feed.
QString DecodeLineBreaks(const QString& text);

// The plug-in's import into the view's section; kCancelled when the plug-in or the user stopped
// it.
ImportResult ImportWithPlugin(ViewFrameCore& context, const PluginInformation& plugin,
                              const QString& path);

}  // namespace Kestrin
