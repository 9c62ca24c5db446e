#include "sessions/data_source_paster.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

#include "api/entity_limits.h"
#include "api/entity_manager_factory.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "base/localization_hook.h"
#include "interop/core_strings.h"
#include "sessions/note_facade.h"
#include "sessions/note_importers.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"

namespace Kestrin {
namespace {

constexpr char kHtmlType[] = "text/html";
constexpr char kRtfType[] = "text/rtf";

// The clipboard's HTML form around a fragment, as browsers put it there.
QByteArray ClipboardHtml(const QByteArray& fragment, const QByteArray& sourceUrl) {
  // The offsets are zeros, so the fragment can be found by its comment markers but not by the
  // header's numbers. The SourceURL line is where the source link's address comes from.
  return "Version:0.9\r\nStartHTML:00000000\r\nEndHTML:00000000\r\nStartFragment:00000000\r\n"
         "EndFragment:00000000\r\nSourceURL:" +
         sourceUrl + "\r\n<html><body><!--StartFragment-->" + fragment +
         "<!--EndFragment--></body></html>";
}

// A drop as the note lists receive it, read from a real QMimeData: local file URLs are files,
// another URL is the link, "text/html" holds the clipboard's HTML form.
class MimeDataSource : public DataSource {
 public:
  // URLs and the picture are read once, here, while text, HTML and RTF are fetched from the mime
  // data on request. Of several URLs that are not local files the first is kept.
  explicit MimeDataSource(const QMimeData& data) : data_(data) {
    for (const QUrl& url : data.urls()) {
      if (url.isLocalFile()) {
        files_ << url.toLocalFile();
      } else if (url_.isEmpty()) {
        url_ = url.toString();
      }
    }
    if (data.hasImage()) bitmap_ = qvariant_cast<QImage>(data.imageData());
  }
  bool IsEmpty() override { return !HasText() && !HasBitmap(); }
  bool HasTitle() override { return !title.isEmpty(); }
  bool HasText() override { return data_.hasText() && !data_.text().isEmpty(); }
  bool HasRtf() override { return !data_.data(kRtfType).isEmpty(); }
  bool HasHtml() override { return data_.hasFormat(kHtmlType); }
  bool HasUrl() override { return !url_.isEmpty(); }
  bool HasBitmap() override { return !bitmap_.isNull(); }
  bool HasFiles() override { return !files_.isEmpty(); }
  bool HasStreams() override { return !streams.empty(); }
  QString GetTitle() override { return title; }
  QString GetText() override { return data_.text(); }
  QString GetRtf() override { return QString::fromUtf8(data_.data(kRtfType)); }
  QByteArray GetHtml() override { return data_.data(kHtmlType); }
  QString GetUrl() override { return url_; }
  const QImage* GetBitmap() override { return &bitmap_; }
  const QStringList& GetFiles() override { return files_; }
  const std::vector<NamedStream>& GetStreams() override { return streams; }

  // Public because a title and virtual files have no counterpart in the mime data; a test sets
  // them directly.
  QString title;
  std::vector<NamedStream> streams;

 private:
  // A reference, so the mime data must outlive the source, and text or HTML set after construction
  // is still seen.
  const QMimeData& data_;
  QStringList files_;
  QString url_;
  QImage bitmap_;
};

struct ImporterAnswers {
  PictureImportResult pictureResult = PictureImportResult::kStored;
  bool textTooBig = false;
  // Makes a text importer throw instead of returning a failure code, which exercises the catch
  // block in Paste.
  bool fail = false;
};

// Stores what it is given as the note's content.
class StoringTextImporter : public NoteTextImporter {
 public:
  StoringTextImporter(const NoteFacade& note, ImporterAnswers* answers)
      : note_(note), answers_(answers) {}
  NoteImportResult ImportHtmlFile(const QString&, bool) override { return Store("html file"); }
  NoteImportResult ImportWordFile(const QString&) override { return Store("word"); }
  NoteImportResult ImportRtf(QIODevice& stream) override { return Store(stream.readAll()); }
  NoteImportResult ImportTextStream(QIODevice& stream) override { return Store(stream.readAll()); }
  NoteImportResult ImportText(const QString& text) override { return Store(text.toUtf8()); }
  NoteImportResult ImportMarkdownFile(const QString&) override { return Store("markdown"); }
  NoteImportResult ImportClipboardHtmlText(const QByteArray& utf8, const QString&, bool) override {
    // The start marker is 20 characters long, so adding 20 leaves the position of the fragment's
    // first byte. The content is what lies between there and the end marker.
    const qsizetype start = utf8.indexOf("<!--StartFragment-->") + 20;
    return Store(utf8.mid(start, utf8.indexOf("<!--EndFragment-->") - start));
  }
  bool IsTextTooBig() const override { return answers_->textTooBig; }
  int GetImagesSkipped() const override { return 0; }

 private:
  NoteImportResult Store(const QByteArray& content) {
    // Thrown before the content is written, at a moment when the note itself has already been
    // created.
    if (answers_->fail) throw std::runtime_error("conversion failed");
    note_.SetContentUtf8(content);
    return NoteImportResult::kImported;
  }
  NoteFacade note_;
  ImporterAnswers* answers_;
};

// Hands out importers that share one set of answers. Both memory checks say yes, so pastes in
// these tests do not end in the low-memory list.
class TestImportServices : public NoteImportServices {
 public:
  explicit TestImportServices(ImporterAnswers* answers) : answers_(answers) {}
  std::unique_ptr<NoteTextImporter> CreateTextImporter(const NoteFacade& note,
                                                       const QString&) override {
    return std::make_unique<StoringTextImporter>(note, answers_);
  }
  PictureImportResult ImportGraphic(const NoteFacade& note, const QImage&,
                                    const QString&) override {
    // Content is written just for a stored picture, so the other answers leave a note that the
    // paster has to abandon.
    if (answers_->pictureResult == PictureImportResult::kStored) note.SetContentUtf8("<img>");
    return answers_->pictureResult;
  }
  PictureImportResult ImportPictureFile(const NoteFacade&, const QString&) override {
    return PictureImportResult::kFailed;
  }
  bool HasMemoryToImportFile(const QString&) override { return true; }
  bool NoteContentFitsInMemory(uint64_t, const std::vector<QByteArray>&) override { return true; }

 private:
  ImporterAnswers* answers_;
};

// Holds one open notebook with a known tree, three small files to drop, and helpers that run a
// paste and read the result. Tests name existing notes by title through notes_.
class DataSourcePasterTest : public SessionsTest {
 protected:
  void SetUp() override {
    SessionsTest::SetUp();
    // Titles such as "Picture" and the source link's markup are loaded as resource strings, and
    // the tests compare them with fixed English text.
    InstallResStringHook();
    OpenNotebook(QStringLiteral("Paste.knb"));
    for (const char* name : {"f1.txt", "f2.txt", "f3.txt"}) files_ << WriteFile(name, "text");
  }
  // A new notebook whose section holds A, B with its child B1, and C.
  void OpenNotebook(const QString& name) {
    // The map holds plain pointers to notes of the previous notebook, which is closed on the next
    // line.
    notes_.clear();
    manager_.reset(OpenManager(FilePath(name)));
    ASSERT_TRUE(manager_);
    section_ = AutoUuid(FirstSection(*manager_)->GetId());
    outline_ = manager_->GetOutline(section_.Get());
    ScopedTransaction transaction = ScopedTransaction::FromEntityManager(manager_.get());
    for (const char* title : {"A", "B", "C"}) Add(nullptr, title);
    // Needs "B" in the map already, so it has to follow the loop.
    Add(notes_.at("B"), "B1");
    transaction.Commit();
  }
  void Add(KestrinCore::Note* parent, const char* title) {
    const OutlineBuilderPtr builder = CreateOutlineBuilder(*outline_);
    KestrinCore::Note* note =
        parent != nullptr ? builder->AddLastChild(parent) : builder->AddTopLevelNote();
    NoteFacade(note, manager_.get()).SetTitle(QString::fromUtf8(title));
    notes_[title] = note;
  }
  // The file is closed when the local QFile goes out of scope, so its bytes are written by the
  // time the caller uses the path.
  QString WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = dropped_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  // The titles of the parent's children (the top level for null), in order.
  QStringList Titles(KestrinCore::Note* parent = nullptr) {
    // The root is the parent of the top-level notes, so a null argument is turned into the root's
    // id.
    const KestrinCore::Uuid& parentId =
        parent != nullptr ? parent->GetId() : outline_->GetRoot()->GetId();
    std::vector<KestrinCore::Note*> children;
    KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Note*>> all(
        manager_->GetNoteRepository()->GetAllNotes());
    while (all->MoveNext()) {
      KestrinCore::Note* note = all->GetCurrent();
      // The repository lists notes of the whole notebook. The root is skipped, and a missing
      // parent is ruled out before its id is read; the section must match as well.
      if (!note->IsRoot() && note->GetParent() != nullptr &&
          UuidEquals(note->GetParent()->GetId(), parentId) &&
          UuidEquals(NoteFacade(note, manager_.get()).GetSectionId(), section_.Get())) {
        children.push_back(note);
      }
    }
    // The order of the enumeration says nothing about the place in the tree, so the children are
    // sorted by position before their titles are compared.
    std::sort(children.begin(), children.end(),
              [](auto* a, auto* b) { return a->GetPosition() < b->GetPosition(); });
    QStringList titles;
    for (KestrinCore::Note* note : children) titles << NoteFacade(note, manager_.get()).GetTitle();
    return titles;
  }
  NoteFacade Last(const DataSourcePaster& paster) {
    return NoteFacade::FromNoteId(*manager_, paster.GetLastNoteId());
  }
  // A caller that passes kept gets the paster back after the paste, to read its last note and its
  // counters, even when the paste failed.
  bool Paste(DataSource& source, const KestrinCore::Uuid& target, PasteOptions options,
             std::unique_ptr<DataSourcePaster>* kept = nullptr) {
    auto paster = std::make_unique<DataSourcePaster>(*outline_, FilePath("Paste.knb"), source,
                                                     target, options, &services_);
    const bool pasted = paster->Paste();
    if (kept != nullptr) *kept = std::move(paster);
    return pasted;
  }
  static QList<QUrl> FileUrls(const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    return urls;
  }

  QTemporaryDir dropped_;
  QStringList files_;
  ImporterAnswers answers_;
  // Holds the address of answers_, which is declared first and therefore outlives it.
  TestImportServices services_{&answers_};
  KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager_;
  AutoUuid section_;
  KestrinCore::Outline* outline_ = nullptr;
  std::map<std::string, KestrinCore::Note*> notes_;
};

// Drops three files at four places and checks both the top level and the children of B, so that a
// file landing on the wrong level shows up.
TEST_F(DataSourcePasterTest, DroppedFilesTakeThePlaceTheUserChose) {
  const QStringList f{"f1.txt", "f2.txt", "f3.txt"};
  struct Case {
    const char* target;
    int flag;
    QStringList top;
    QStringList underB;
  };
  // Before B the first file goes in front of B and the next two follow it, giving A, f1, f2, f3,
  // B, C. The flag -1 is ignored by Set and stands for the default place after the target. Without
  // a target InsertBefore has no effect and the files go to the end.
  const Case cases[] = {
      {"B", PasteOptions::InsertBefore, QStringList{"A"} + f + QStringList{"B", "C"}, {"B1"}},
      {"B", PasteOptions::InsertAsChildren, {"A", "B", "C"}, QStringList{"B1"} + f},
      {"B", -1, QStringList{"A", "B"} + f + QStringList{"C"}, {"B1"}},
      {nullptr, PasteOptions::InsertBefore, QStringList{"A", "B", "C"} + f, {"B1"}},
  };
  int notebook = 0;
  for (const Case& c : cases) {
    // Notes dropped in one case would shift the expected order of the next, so each case gets its
    // own notebook.
    OpenNotebook(QStringLiteral("Drop%1.knb").arg(++notebook));
    QMimeData data;
    data.setUrls(FileUrls(files_));
    MimeDataSource source(data);
    PasteOptions options;
    // With this option the suffix stays in the title, which is why the expected titles read
    // "f1.txt" and not "f1".
    options.Set(PasteOptions::ImportFileExtension).Set(c.flag);
    const KestrinCore::Uuid& target =
        c.target != nullptr ? notes_.at(c.target)->GetId() : *GetNullUuid();
    std::unique_ptr<DataSourcePaster> paster;
    ASSERT_TRUE(Paste(source, target, options, &paster));
    EXPECT_EQ(Titles(), c.top);
    EXPECT_EQ(Titles(notes_.at("B")), c.underB);
    EXPECT_EQ(Last(*paster).GetTitle(), QStringLiteral("f3.txt"));
    EXPECT_EQ(Last(*paster).GetContentUtf8(), QByteArray("text"));
  }
}

TEST_F(DataSourcePasterTest, FoldersShortcutsAndOtherFilesBecomeLinksOrStayWhole) {
  const QString folder = dropped_.filePath("Folder");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString shortcut =
      WriteFile("Site.url", "[InternetShortcut]\r\nURL=https://example.org/\r\n");
  const QString archive = WriteFile("pack.zip", "PK");
  QMimeData data;
  // The last path does not exist on disk. It comes last so that its blank note does not separate
  // the three that are compared.
  data.setUrls(FileUrls({folder, shortcut, archive, dropped_.filePath("gone.txt")}));
  MimeDataSource source(data);
  PasteOptions options;
  options.Set(PasteOptions::SaveOriginal).Set(PasteOptions::AutoAssignState);
  ASSERT_TRUE(Paste(source, *GetNullUuid(), options));
  // The path that is gone leaves its note as it was made.
  const QStringList top = Titles();
  // The three notes of the fixture plus one for each of the four dropped paths. The slice from
  // index 3 takes the folder, the shortcut and the archive.
  ASSERT_EQ(top.size(), 7);
  EXPECT_EQ(top.mid(3, 3), (QStringList{"Folder", "Site", "pack"}));

  std::map<QString, NoteFacade> made;
  KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Note*>> all(
      manager_->GetNoteRepository()->GetAllNotes());
  while (all->MoveNext()) {
    const NoteFacade note(all->GetCurrent(), manager_.get());
    made.emplace(note.GetTitle(), note);
  }
  const NoteFacade& folderNote = made.at("Folder");
  EXPECT_TRUE(UuidEquals(folderNote.GetTemplateId(), GetSystemTemplateId(1)));
  // The path is stored in full because RelativeLinks is not set.
  EXPECT_EQ(folderNote.GetUrl(), folder);
  EXPECT_FALSE(folderNote.HasExternalContent());
  const NoteFacade& site = made.at("Site");
  EXPECT_EQ(site.GetUrl(), QStringLiteral("https://example.org/"));
  // The shortcut is not attached although SaveOriginal is set: once the import has given the note
  // a URL, the paster stops there.
  EXPECT_FALSE(site.HasExternalContent());
  const NoteFacade& pack = made.at("pack");
  // No converter takes this file, so it is kept whole as an attachment, with the file template and
  // a link to its path.
  EXPECT_TRUE(pack.HasExternalContent());
  EXPECT_EQ(pack.GetUrl(), archive);
  EXPECT_TRUE(UuidEquals(pack.GetTemplateId(), GetSystemTemplateId(1)));
}

TEST_F(DataSourcePasterTest, TheFirstKindPresentIsTaken) {
  struct Case {
    QString url;
    bool html;
    QString title;
    QByteArray content;
  };
  // A web link wins over HTML and text that are present too, and without a title its URL becomes
  // the title. The mailto link is passed over in favour of the HTML. Plain text is used when
  // neither of the others is there.
  const Case cases[] = {
      {"https://example.org/page", true, "https://example.org/page", ""},
      {"mailto:someone@example.org", true, "Note", "<b>bold</b>"},
      {"", true, "Note", "<b>bold</b>"},
      {"", false, "plain words", "plain words\nsecond line"},
  };
  for (const Case& c : cases) {
    QMimeData data;
    data.setText("plain words\nsecond line");
    if (!c.url.isEmpty()) data.setUrls({QUrl(c.url)});
    if (c.html) data.setData(kHtmlType, ClipboardHtml("<b>bold</b>", "https://example.org/"));
    MimeDataSource source(data);
    // The source reads text on request, so this later change reaches it. The plain text is now the
    // clipboard's HTML form, which leads to the default title "Note" instead of a header line.
    if (c.html) data.setText(QString::fromUtf8(ClipboardHtml("<b>bold</b>", "")));
    std::unique_ptr<DataSourcePaster> paster;
    ASSERT_TRUE(Paste(source, *GetNullUuid(), PasteOptions(), &paster)) << c.url.toStdString();
    const NoteFacade note = Last(*paster);
    EXPECT_EQ(note.GetTitle(), c.title) << c.url.toStdString();
    EXPECT_EQ(note.GetContentUtf8(), c.content) << c.url.toStdString();
    // The row with empty content is the link note, which does have a URL; the others must not have
    // one.
    if (!c.content.isEmpty()) {
      EXPECT_FALSE(note.HasUrl());
    }
  }
}

TEST_F(DataSourcePasterTest, TheSourceLinkIsEscapedAndLeavesScriptsAndOwnPagesOut) {
  struct Case {
    QByteArray sourceUrl;
    QByteArray linked;
  };
  // The quotes of the first address must come out as entities, or they would close the href
  // attribute. A script scheme and the program's own pages give no link, and the host is compared
  // without regard to case, as the "APP" row shows.
  const Case cases[] = {
      {"https://example.org/a\"onclick=\"x()", "https://example.org/a&quot;onclick=&quot;x()"},
      {"javascript://%0aalert(1)", ""},
      {"kestrin://app/page", ""},
      {"http://APP/page", ""},
  };
  for (const Case& c : cases) {
    QMimeData data;
    data.setData(kHtmlType, ClipboardHtml("<p>x</p>", c.sourceUrl));
    MimeDataSource source(data);
    PasteOptions options;
    options.Set(PasteOptions::IncludeLinkToSource).Set(PasteOptions::AutoAssignState);
    std::unique_ptr<DataSourcePaster> paster;
    ASSERT_TRUE(Paste(source, *GetNullUuid(), options, &paster));
    const QByteArray content = Last(*paster).GetContentUtf8();
    // The icon is set in every row: leaving out the link does not make the paste fail.
    EXPECT_EQ(Last(*paster).GetIcon(), DataSourcePaster::kWebPageIcon);
    if (c.linked.isEmpty()) {
      EXPECT_EQ(content, QByteArray("<p>x</p>")) << c.sourceUrl.toStdString();
    } else {
      // The link follows the pasted fragment after an empty paragraph. The escaped address appears
      // twice, as the target and as the visible text.
      EXPECT_EQ(content, "<p>x</p><p>&nbsp;</p><p>From &lt;<a href=\"" + c.linked + "\">" +
                             c.linked + "</a>&gt;</p>");
    }
  }
}

TEST_F(DataSourcePasterTest, TextPicturesAndStreams) {
  {
    QMimeData data;
    data.setText("One line");
    MimeDataSource source(data);
    std::unique_ptr<DataSourcePaster> paster;
    ASSERT_TRUE(Paste(source, *GetNullUuid(), PasteOptions(), &paster));
    EXPECT_EQ(Last(*paster).GetTitle(), QStringLiteral("One line"));
    // The title already holds the whole text, so the paster returns before it asks for an
    // importer.
    EXPECT_FALSE(Last(*paster).HasContent());
  }
  {
    QMimeData data;
    data.setImageData(QImage(4, 4, QImage::Format_RGB32));
    MimeDataSource source(data);
    PasteOptions options;
    options.Set(PasteOptions::AutoAssignState);
    std::unique_ptr<DataSourcePaster> paster;
    ASSERT_TRUE(Paste(source, *GetNullUuid(), options, &paster));
    EXPECT_EQ(Last(*paster).GetTitle(), QStringLiteral("Picture"));
    EXPECT_EQ(Last(*paster).GetIcon(), DataSourcePaster::kPictureIcon);
    // The services read the answer through their pointer, so the same source now fails on its
    // second paste.
    answers_.pictureResult = PictureImportResult::kTooBig;
    const int before = Titles().size();
    ASSERT_FALSE(Paste(source, *GetNullUuid(), options, &paster));
    EXPECT_EQ(paster->GetImagesSkipped(), 1);
    // CreateNote had run before the picture was refused, so an equal count shows that the
    // transaction took the note back.
    EXPECT_EQ(Titles().size(), before);
  }
  {
    QMimeData data;
    MimeDataSource source(data);
    QBuffer stream;
    stream.setData("virtual file");
    // The paster reads from the device as it is handed over, so it has to be open already. The
    // source borrows it, and it must live until the paste is done.
    stream.open(QIODevice::ReadOnly);
    source.streams.push_back({QStringLiteral("mail.eml"), &stream});
    std::unique_ptr<DataSourcePaster> paster;
    ASSERT_TRUE(Paste(source, *GetNullUuid(), PasteOptions(), &paster));
    EXPECT_EQ(Last(*paster).GetTitle(), QStringLiteral("mail.eml"));
    // "virtual file" is 12 bytes long, so the whole stream was attached.
    EXPECT_EQ(Last(*paster).GetExternalContentSize(), 12u);
  }
  // With no kind of data present PasteKind returns false, which counts as a failed paste.
  QMimeData empty;
  MimeDataSource nothing(empty);
  EXPECT_FALSE(Paste(nothing, *GetNullUuid(), PasteOptions()));
}

TEST_F(DataSourcePasterTest, AFailingPasteLeavesNoNote) {
  answers_.fail = true;
  QMimeData data;
  data.setUrls(FileUrls(files_));
  // Two lines on purpose: a text of one line fits the title and would succeed without reaching the
  // importer that throws.
  data.setText("two\nlines");
  {
    MimeDataSource files(data);
    // An importer that raises fails the whole paste.
    EXPECT_FALSE(Paste(files, *GetNullUuid(), PasteOptions()));
  }
  // The first source holds files, which are preferred over its text. This one has text alone, so
  // the failure goes through PasteText as well.
  QMimeData text;
  text.setText("two\nlines");
  MimeDataSource source(text);
  EXPECT_FALSE(Paste(source, *GetNullUuid(), PasteOptions()));
  // Both failed pastes had created a note before the importer threw, and neither left one behind.
  EXPECT_EQ(Titles(), (QStringList{"A", "B", "C"}));
}

TEST(PasteOptionsTest, TenFlagsInTwoBytes) {
  PasteOptions options;
  // LinkFiles (8) and SaveOriginal (0) share bit 0 in different bytes, so mixing up the bytes
  // would show here. The number 12 would fall on bit 4 of the second byte but is out of range and
  // ignored.
  options.Set(PasteOptions::LinkFiles).Set(PasteOptions::SaveOriginal).Set(12);
  EXPECT_TRUE(options.Has(PasteOptions::LinkFiles));
  EXPECT_TRUE(options.Has(PasteOptions::SaveOriginal));
  // The neighbouring bit of LinkFiles in the same byte must stay clear.
  EXPECT_FALSE(options.Has(PasteOptions::RelativeLinks));
  EXPECT_FALSE(options.Has(12));
  options.Set(PasteOptions::LinkFiles, false);
  EXPECT_FALSE(options.Has(PasteOptions::LinkFiles));
}

TEST_F(DataSourcePasterTest, APictureLargerThanANoteCreatesNothing) {
  // Opened here rather than through the fixture because the test needs the restricted profile and
  // its smaller note size. The result must be checked before its value is taken.
  const KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::EntityManager>> made(
      GetEntityManagerFactory()->CreateFromFile(*ToCoreString(FilePath("Small.knb")),
                                                KestrinCore::kRestrictedEntityManagerProfile));
  ASSERT_TRUE(made && made->IsValid());
  const KestrinCore::DestroyingPtr<KestrinCore::EntityManager> small(made->GetValue());
  KestrinCore::Outline* outline = small->GetOutline(FirstSection(*small)->GetId());
  // Three bytes a pixel as a bitmap: just over the restricted notebook's 30 MB.
  QMimeData data;
  // 3300 x 3200 pixels at 3 bytes make 31,680,000 bytes, while 30 x 1024 x 1024 is 31,457,280.
  data.setImageData(QImage(3300, 3200, QImage::Format_RGB32));
  MimeDataSource source(data);
  // Built directly, as the fixture's Paste works on the outline of the fixture's own notebook.
  DataSourcePaster paster(*outline, FilePath("Small.knb"), source, *GetNullUuid(), PasteOptions(),
                          &services_);
  EXPECT_FALSE(paster.Paste());
  EXPECT_EQ(paster.GetImagesSkipped(), 1);
  // The last note id still has its starting value, the null target, so the size was checked before
  // a note was made.
  EXPECT_TRUE(paster.GetLastNoteId().IsNull());
}

}  // namespace
}  // namespace Kestrin
