// kestrin-bench-note-export N FOLDER: writes N generated notes (headings, formatted paragraphs,
// a list, a table, a code snippet, a page break, a link and a picture each) into FOLDER as HTML
// files with their companion folders, RTF files and Word files, and prints the time and notes
// per second of each format and of all three.
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

#include "api/core_values.h"
#include "api/entity_manager.h"
#include "api/outline.h"
#include "api/section.h"
#include "api/section_group.h"
#include "export/render/text_exporter.h"
#include "sessions/app_link_utils.h"
#include "sessions/core_lookups.h"
#include "sessions/note_facade.h"
#include "sessions/notebook_opening.h"
#include "sessions/resource_utils.h"
#include "settings/options.h"
#include "startup/external_memory_stream.h"

namespace {

// Fills a temporary notebook with generated notes in one transaction, then exports every note in
// three formats, one format after the other. Picture and Content derive their data from the note's
// number, so the paragraphs and pictures are the same in every run. Building the notebook lies
// outside the timed spans, and each format is timed on its own before being added to the total.
// The exit code is 2 for bad arguments, 1 when the notebook cannot be made and 0 otherwise.
constexpr int kParagraphs = 30;
constexpr int kPictureSize = 32;

// Returns a PNG of one plain color. The factor spreads neighboring numbers over the color range,
// so the pictures differ from note to note: note 1 gives 7919, which is red 0, green 30, blue 239.
QByteArray Picture(int note) {
  QImage image(kPictureSize, kPictureSize, QImage::Format_RGB32);
  image.fill(QColor::fromRgb(static_cast<QRgb>(note * 7919)));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Builds the note's HTML. The picture is a file name and the link an address; both must be known
// before the call, so the caller adds the picture to the note first.
QString Content(int note, const QString& picture, const QString& link) {
  QString html = QStringLiteral("<h1>Note %1</h1>").arg(note);
  for (int p = 0; p < kParagraphs; ++p) {
    html += QStringLiteral(
                "<p>Paragraph %1 of note %2 has <b>bold</b>, <i>italic</i> and a "
                "<a href=\"https://example.com/%2/%1\">link</a> among plain words.</p>")
                .arg(p)
                .arg(note);
    // True once per note: with 30 paragraphs the break follows the one numbered 15, which is the
    // sixteenth.
    if (p == kParagraphs / 2) html += QStringLiteral("<!--pagebreak-->");
  }
  // The number is filled in first. The link and the picture then go in together through the
  // two-argument form, which replaces both in one pass, so a percent sign inside the link is not
  // taken for a placeholder.
  html += QStringLiteral(
              "<ul><li>first</li><li>second</li></ul><ol><li>one</li><li>two</li></ol>"
              "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>"
              "<pre><code class=\"language-cpp\">int note = %1;</code></pre>"
              "<p><a href=\"%2\">this note</a> <img src=\"%3\" /></p>")
              .arg(note)
              .arg(link.toHtmlEscaped(), picture);
  return html;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace Kestrin;
  // Has to happen before the QApplication is constructed, as that is when the platform is chosen.
  // A value set by the caller wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // atoi gives 0 for text that is not a number, so "abc", "0" and "-3" all end in the usage line.
  if (argc != 3 || std::atoi(argv[1]) <= 0) {
    std::printf("usage: kestrin-bench-note-export N FOLDER\n");
    return 2;
  }
  const int count = std::atoi(argv[1]);
  const QString folder = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
  QDir().mkpath(folder);
  // Declared before the manager, so the folder is deleted only after the manager has been
  // destroyed.
  QTemporaryDir notebookFolder;
  const QString file = notebookFolder.filePath(QStringLiteral("Export.knb"));
  CreateOptions();
  FallibleEntityManagerPtr opened = OpenEntityManager(file);
  if (!opened || !opened->IsValid()) {
    std::printf("cannot make the notebook %s\n", qPrintable(file));
    return 1;
  }
  const KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(opened->GetValue());
  manager->BeginTransaction();
  KestrinCore::Section* section =
      CreateSection(*manager, GetUserRootSectionGroupId(), QStringLiteral("Exported notes"),
                    KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  // Kept in creation order: the index of a note here is also the number in its title and in its
  // file names.
  std::vector<NoteFacade> notes;
  for (int i = 0; i < count; ++i) {
    const NoteFacade note(AddTopLevelNote(*manager, section->GetId()), manager.get());
    note.SetTitle(QStringLiteral("Note %1").arg(i));
    const QByteArray png = Picture(i);
    const ExternalMemoryStream stream(png.constData(), png.size());
    const AddResourceResult added =
        note.AddResource(SystemAttributeIndex::kNoteContentResources, stream, QString(),
                         QStringLiteral("png"), QString());
    const QString link = CreateInternalAppLinkText(note.GetId(), QString(), QString());
    // When the picture could not be added, the image gets an empty source and the note is still
    // exported.
    note.SetContentUtf8(
        Content(i, added.resource ? GetResourceFileName(*added.resource) : QString(), link)
            .toUtf8());
    notes.push_back(note);
  }
  manager->Commit();

  const KestrinCore::Nullable<DocumentDimensions> dimensions(GetDefaultDocumentDimensions());
  double total = 0;
  struct Format {
    const char* name;
    const char* extension;
  };
  for (const Format& format :
       {Format{"HTML", "html"}, Format{"RTF", "rtf"}, Format{"DOCX", "docx"}}) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
      // The number is padded to five digits, so note 7 becomes note-00007.html and the files sort
      // by number up to 99999.
      const QString name = QStringLiteral("%1/note-%2.%3")
                               .arg(folder)
                               .arg(i, 5, 10, QLatin1Char('0'))
                               .arg(QLatin1String(format.extension));
      // A new exporter for each note, made inside the timed span, so its construction counts
      // towards the format's time.
      TextExporter exporter(notes[size_t(i)], file);
      // Converted to std::string because comparing two char pointers would compare addresses, not
      // text.
      if (format.extension == std::string("html"))
        exporter.ExportHtml(name, QStringLiteral("note-%1_files/").arg(i, 5, 10, QLatin1Char('0')));
      else if (format.extension == std::string("rtf"))
        exporter.SaveRtfFile(name, dimensions);
      else
        exporter.SaveDocxFile(name, dimensions);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    total += seconds;
    std::printf("%s: %d notes in %.2f s, %.1f notes per second\n", format.name, count, seconds,
                count / seconds);
  }
  // The total covers three files per note, so this rate is for notes written in all three formats.
  std::printf("all three: %.2f s, %.1f notes per second\n", total, count / total);
  notes.clear();
  DestroyOptions();
  return 0;
}
