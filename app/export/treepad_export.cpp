/*
 * Turns a sequence of notes into one outline text file, and handles the dialog, error message and
 * launch around it. ExportToTreePad settles the path, WriteTreePadFile walks the iterator and
 * sends each block through a Writer into a QSaveFile, and the target changes just at the final
 * commit. Titles go through the legacy encoder, while texts come from TextExporter by way of a
 * memory buffer, so that end markers inside them can be altered before they reach the file.
 */
#include "export/treepad_export.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#include "base/format_text.h"
#include "base/legacy_encoding.h"
#include "base/ui_texts.h"
#include "commands/file_dialogs.h"
#include "export/render/text_exporter.h"
#include "platform/tree_list.h"
#include "sessions/core_session.h"
#include "sessions/node_data.h"
#include "sessions/node_iterator.h"
#include "sessions/note_facade.h"
#include "startup/app.h"
#include "widgets/launcher.h"

namespace Kestrin {
namespace {

// Cancelling gives an empty string, which ExportToTreePad takes as the sign to stop without a
// message.
QString AskForFile(const QString& suggestedPath) {
  QFileDialog dialog(nullptr, LoadResString(Reconst::ExportAsDialogCaption),
                     QFileInfo(suggestedPath).absolutePath());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(ConvertFileFilter(LoadResString(Reconst::SaveTreePadFileFilter)));
  dialog.setDefaultSuffix(QStringLiteral("hjt"));
  dialog.selectFile(QFileInfo(suggestedPath).fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

// The reader ends a block at any line that holds the block end, so every occurrence in a text
// (a whole line, or inside an RTF line) gets one more blank inside the marker.
QByteArray GuardEndMarker(QByteArray text) {
  static const QByteArray marker(kTreePadEndNode);
  // The first blank after the bracket is doubled, so the guarded form no longer contains the
  // marker.
  static const QByteArray guarded = QByteArray(kTreePadEndNode).replace("> ", ">  ");
  return text.replace(marker, guarded);
}

// Collects write failures in one flag, so the caller can send a run of lines and ask once. The
// device is borrowed and has to outlive the writer.
class Writer {
 public:
  explicit Writer(QIODevice& device) : device_(device) {}
  void Line(const QByteArray& bytes) { Write(bytes + "\r\n"); }
  void Write(const QByteArray& bytes) {
    // A short write counts as a failure, as does the -1 of an error; the flag is not set back by
    // later successes.
    if (device_.write(bytes) != bytes.size()) ok_ = false;
  }
  bool Ok() const { return ok_; }

 private:
  QIODevice& device_;
  bool ok_ = true;
};

}  // namespace

bool WriteTreePadFile(const QString& path, KestrinCore::EntityManager& manager,
                      const QString& notebookFileName, NodeIterator& notes, bool plainText,
                      const TreePadProgressFactory& progressFactory) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  Writer out(file);
  out.Line("<Treepad version 4.0>");
  out.Line("dt=text");
  out.Line("<node>");
  out.Line(EncodeLegacyText(QFileInfo(path).completeBaseName()));
  out.Line("0");
  out.Line(EncodeLegacyText(LoadResString(Reconst::TreePadRootItemText)));
  out.Line(kTreePadEndNode);
  // Both an empty factory and one that returns null mean a run without progress display.
  const std::unique_ptr<ProgressIndicator> progress = progressFactory ? progressFactory() : nullptr;
  const QString caption =
      FormatText(LoadResString(Reconst::ExportingFileCaption), {QFileInfo(path).fileName()});
  TreeListNode* first = notes.First();
  // With no node at all the loop is skipped and the file holds the root block alone.
  const int firstLevel = first ? first->GetLevel() : 0;
  for (TreeListNode* node = first; node && out.Ok(); node = notes.Next()) {
    const KestrinCore::Uuid* id = GetNodeNoteId(node);
    const NoteFacade note =
        id ? NoteFacade::FromNoteId(manager, *id) : NoteFacade(nullptr, nullptr);
    // A node without a note writes no block, yet as the first node it still sets the base level.
    if (!note.GetNote()) continue;
    out.Line(plainText ? "dt=text" : "dt=RTF");
    out.Line("<node>");
    out.Line(EncodeLegacyText(note.GetTitle()));
    // A later branch above the first note's level stays a child of the root.
    out.Line(QByteArray::number(std::max(1, node->GetLevel() - firstLevel + 1)));
    if (note.HasContent()) {
      QByteArray text;
      QBuffer buffer(&text);
      buffer.open(QIODevice::WriteOnly);
      TextExporter exporter(note, notebookFileName);
      if (plainText)
        exporter.ExportPlainText(buffer);
      else
        exporter.ExportRtf(buffer);
      out.Write(GuardEndMarker(text));
    }
    // This line end closes the last line of the text, so the end marker starts on a line of its
    // own.
    out.Line(QByteArray());
    out.Line(kTreePadEndNode);
    if (progress) progress->ShowProgress(caption, notes.GetProgress());
  }
  if (progress) progress->Hide();
  if (!out.Ok()) {
    // The temporary file is dropped here, which keeps an earlier export under the same name.
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

void ExportToTreePad(CoreSession* session, NodeIterator* notes, bool plainText,
                     const TreePadProgressFactory& progressFactory, bool openAfter,
                     DesktopLauncher& launcher, const TreePadFileChooser& chooseFile) {
  const QFileInfo notebook(session->GetFileName());
  const QString suggested =
      notebook.absoluteDir().filePath(notebook.completeBaseName() + QStringLiteral(".hjt"));
  const QString path = chooseFile ? chooseFile(suggested) : AskForFile(suggested);
  if (path.isEmpty()) return;
  if (!WriteTreePadFile(path, *session->GetEntityManager(), session->GetFileName(), *notes,
                        plainText, progressFactory)) {
    // Without an application object, as under test, the failure passes without a message.
    if (theApp)
      theApp->ShowInformation(
          FormatText(LoadResString(Reconst::ErrorCannotCreateFile), {QFileInfo(path).fileName()}));
    return;
  }
  if (openAfter) OpenWithShell(path, launcher);
}

}  // namespace Kestrin
