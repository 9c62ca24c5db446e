// The note editor's rich pastes through the paste a view frame hands its editor: the clipboard's
// RTF and HTML reach the editor page as note markup, and a picture as a resource of the note.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "editor/chromium_rich_editor_adaptor.h"
#include "import/editor_clipboard_paste.h"
#include "import/import_registration.h"
#include "import/note_import_services.h"
#include "platform/test_application.h"
#include "sessions/core_lookups.h"
#include "sessions/note_facade.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"
#include "widgets/clipboard_formats.h"

namespace Kestrin {
namespace {

// Collects the scripts in the order the adaptor issues them, so a test can read the calls without
// a page to run them in.
class RecordingEditor : public ChromiumRichEditorAdaptor {
 public:
  RecordingEditor() : ChromiumRichEditorAdaptor(nullptr) {}
  std::vector<QString> scripts;

 protected:
  void ExecuteScript(const QString& script) override { scripts.push_back(script); }
};

class ChromiumRichEditorAdaptorPasteTest : public SessionsTest {
 protected:
  void SetUp() override {
    SessionsTest::SetUp();
    EnsureTestApplication();
    session_ = OpenSession(QStringLiteral("Paste.knb"));
    ASSERT_TRUE(session_);
    manager_ = session_->GetEntityManager();
    // Opened before the note is added, so the note and whatever the pastes store belong to this
    // transaction.
    transaction_ = std::make_unique<ScopedTransaction>(session_.get());
    KestrinCore::Section* section = FirstSection(*manager_);
    note_ = manager_->GetOutline(section->GetId())->AddTopLevelNote();
    registry_ = std::make_unique<ProgramRegistry>();
    RegisterImport(*registry_);
    // Start-up follows the registration and precedes every test body, so the import services are
    // in place before the first paste.
    registry_->RunStartUp();
  }
  // Ends the transaction while the session it was made from is still alive.
  void TearDown() override { transaction_.reset(); }

  // Puts the data on the clipboard, pastes it into a fresh editor and answers the last script, or
  // an empty string when none ran. The clipboard takes ownership of the data, so a caller must
  // neither delete nor reuse it.
  QString Paste(QMimeData* data) {
    QGuiApplication::clipboard()->setMimeData(data);
    RecordingEditor editor;
    EditorClipboardPaste paste;
    editor.SetClipboardImporter(&paste);
    editor.PasteFromClipboard(NoteFacade(note_, manager_), FilePath("Paste.knb"), nullptr);
    return editor.scripts.empty() ? QString() : editor.scripts.back();
  }

  std::unique_ptr<CoreSessionImpl> session_;
  KestrinCore::EntityManager* manager_ = nullptr;
  std::unique_ptr<ScopedTransaction> transaction_;
  KestrinCore::Note* note_ = nullptr;
  std::unique_ptr<ProgramRegistry> registry_;
};

TEST_F(ChromiumRichEditorAdaptorPasteTest, RtfHtmlAndPicturesBecomeTheNotesOwnContent) {
  const QString rtfType = GetClipboardFormatName(RtfClipboardFormat());

  auto* rtf = new QMimeData;
  // The RTF and the plain text carry different words: "instead" in the script would show that the
  // plain text was used.
  rtf->setData(rtfType, "{\\rtf1\\ansi {\\b bold words} plain}");
  rtf->setText("plain text instead");
  const QString fromRtf = Paste(rtf);
  EXPECT_TRUE(fromRtf.startsWith("editor.insertHtml('")) << fromRtf.toStdString();
  EXPECT_TRUE(fromRtf.contains("bold words")) << fromRtf.toStdString();
  EXPECT_FALSE(fromRtf.contains("instead"));

  // The HTML goes first; what could run, and local files it names, stay out.
  auto* html = new QMimeData;
  html->setHtml(
      "<p>from <i>html</i><img src='file:///etc/hostname'>"
      "<img src=x onerror='alert(1)'><script>alert(2)</script></p>");
  html->setData(rtfType, "{\\rtf1 rtf instead}");
  const QString fromHtml = Paste(html);
  // Gives the negative checks below their meaning, since an empty script would pass all of them.
  EXPECT_TRUE(fromHtml.contains("html")) << fromHtml.toStdString();
  EXPECT_FALSE(fromHtml.contains("instead"));
  EXPECT_FALSE(fromHtml.contains("<script", Qt::CaseInsensitive));
  EXPECT_FALSE(fromHtml.contains("onerror", Qt::CaseInsensitive));
  EXPECT_FALSE(fromHtml.contains("/etc/hostname"));

  // Unequal sides let the ending ", 5, 3);" catch a swapped width and height.
  QImage image(5, 3, QImage::Format_ARGB32);
  image.fill(Qt::blue);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  auto* picture = new QMimeData;
  // Offered as encoded PNG bytes under the clipboard's format name, not as a ready image.
  picture->setData(GetClipboardFormatName(PngClipboardFormat()), png);
  const NoteFacade note(note_, manager_);
  // Counted before the paste, so the last check demands exactly one new resource whatever the note
  // held already.
  const size_t before = note.GetResources(SystemAttributeIndex::kNoteContentResources).size();
  const QString fromPicture = Paste(picture);
  EXPECT_TRUE(fromPicture.startsWith("editor.insertPicture('")) << fromPicture.toStdString();
  EXPECT_TRUE(fromPicture.endsWith(", 5, 3);"));
  EXPECT_EQ(note.GetResources(SystemAttributeIndex::kNoteContentResources).size(), before + 1);
}

}  // namespace
}  // namespace Kestrin
