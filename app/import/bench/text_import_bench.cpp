// kestrin-bench-text-import N NOTEBOOK: imports N generated HTML pages of about 20 KB, each with
// three data: pictures, into new notes of a new notebook through the text importer, commits,
// and prints the time, pages per second and the peak resident memory.
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QString>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "api/core_values.h"
#include "api/entity_manager.h"
#include "api/section.h"
#include "api/section_group.h"
#include "import/convert/text_importer.h"
#include "sessions/note_facade.h"
#include "sessions/notebook_opening.h"
#include "settings/options.h"

namespace {

// Times the text importer on pages held in memory. main builds the pages with Page and
// PictureAddress before the clock starts, then gives each page a new note and an importer of its
// own inside one transaction, and stops the clock after the commit. The page strings stay alive
// during the import and count in the peak: Qt stores text as UTF-16, so a page of 20 KB takes
// about 40 KB.
constexpr int kPicturesPerPage = 3;
constexpr int kParagraphsPerPage = 84;
constexpr int kPictureSize = 24;

// The colon added to the key keeps it from matching a longer name that starts the same way.
// std::stoll skips the blanks before the number and stops at the unit after it. -1 means that the
// file or the line is not there.
long long StatusKilobytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::stoll(line.substr(key.size() + 1));
  }
  return -1;
}

// A small PNG of its own for each picture, so none is a copy of another.
QString PictureAddress(int page, int picture) {
  QImage image(kPictureSize, kPictureSize, QImage::Format_RGB32);
  // The low 24 bits of the number become the colour: page 0, picture 1 gives 104729, which is red
  // 1, green 153, blue 25.
  image.fill(QColor::fromRgb(static_cast<QRgb>(page * 7919 + picture * 104729)));
  // picture is the x position, so it has to stay below kPictureSize. The row wraps: page 25 uses
  // row 1.
  image.setPixel(picture, page % kPictureSize, qRgb(255, 255, 255));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

QString Page(int number) {
  QString html =
      QStringLiteral("<html><head><title>Page %1</title></head><body><h1>Page %1</h1>").arg(number);
  for (int p = 0; p < kParagraphsPerPage; ++p) {
    // The first arg fills both %1 and the second both %2, so paragraph 3 of page 7 gets a link
    // ending in 7/3.
    html += QStringLiteral(
                "<p>Paragraph %1 of page %2 has <b>bold</b>, <i>italic</i> and a "
                "<a href=\"https://example.com/%2/%1\">link</a>; the rest is plain "
                "text that fills the page up to about twenty kilobytes in all, "
                "with some &amp; entities &lt;here&gt; and there.</p>")
                .arg(p)
                .arg(number);
    // 84 / 3 = 28 puts pictures 0, 1 and 2 after paragraphs 0, 28 and 56. The picture count has to
    // divide the paragraph count: with 85 paragraphs the spacing would still be 28 and paragraph
    // 84 would add a fourth picture.
    constexpr int kSpacing = kParagraphsPerPage / kPicturesPerPage;
    if (p % kSpacing == 0) {
      html += QStringLiteral("<p><img src=\"%1\" alt=\"picture\"></p>")
                  .arg(PictureAddress(number, p / kSpacing));
    }
  }
  return html + QStringLiteral("</body></html>");
}

}  // namespace

int main(int argc, char** argv) {
  using namespace Kestrin;
  QCoreApplication application(argc, argv);
  if (argc != 3) {
    std::printf("usage: kestrin-bench-text-import N NOTEBOOK\n");
    return 2;
  }
  const int count = std::atoi(argv[1]);
  const QString file = QString::fromLocal8Bit(argv[2]);
  CreateOptions();
  FallibleEntityManagerPtr opened = OpenEntityManager(file);
  // atoi gives 0 for text that is no number, so such a count ends here too. The figures below
  // divide by count.
  if (count <= 0 || !opened || !opened->IsValid()) {
    std::printf("cannot open the notebook %s\n", argv[2]);
    return 1;
  }
  const KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(opened->GetValue());
  KestrinCore::Section* section =
      CreateSection(*manager, GetUserRootSectionGroupId(), QStringLiteral("Imported pages"),
                    KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  // Done before the clock starts, so the section is not part of the measured time.
  manager->Flush();

  std::vector<QString> pages;
  pages.reserve(static_cast<size_t>(count));
  qint64 bytes = 0;
  for (int i = 0; i < count; ++i) {
    pages.push_back(Page(i));
    bytes += pages.back().toUtf8().size();
  }

  const auto start = std::chrono::steady_clock::now();
  manager->BeginTransaction();
  int failed = 0;
  for (int i = 0; i < count; ++i) {
    const NoteFacade note(AddTopLevelNote(*manager, section->GetId()), manager.get());
    // HTML only: no document reader.
    TextImporter importer(&note, file, nullptr);
    if (importer.ImportHtml(pages[static_cast<size_t>(i)], QString(), true) !=
        NoteImportResult::kImported)
      ++failed;
  }
  // The commit runs even after failed pages, which still make the run return 1. Its time is part
  // of the figure.
  const KestrinCore::ErrorCode committed = manager->Commit();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  DestroyOptions();
  if (failed > 0 || committed != KestrinCore::ErrorCode::Success) {
    std::printf("%d pages failed, commit %d\n", failed, static_cast<int>(committed));
    return 1;
  }
  std::printf("pages: %d\n", count);
  std::printf("average page: %.1f KB\n", static_cast<double>(bytes) / count / 1024);
  std::printf("seconds: %.2f\n", seconds);
  std::printf("pages per second: %.1f\n", count / seconds);
  std::printf("peak resident memory: %.1f MB\n",
              static_cast<double>(StatusKilobytes("VmHWM")) / 1024);
  return 0;
}
