/*
 * Builds small ENEX files in memory, imports them into a fresh section and compares the stored
 * notes with what the file said. Resource, Note and Export put the XML together, Write saves it,
 * and the import runs through ImportEnexFile, or through RecordingEnexImport where a test needs
 * the messages. Find, Content and LinkTo then read the result back from the repository. The
 * section starts with one note, "Anchor", so an outline of just that note shows that a refused or
 * cancelled run left nothing behind. Two helper tests call the parsing functions directly, without
 * an import.
 */
#include "import/importers/enex_import.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cstring>

#include "api/resource.h"
#include "import/importers/import_test_frame.h"
#include "sessions/app_link_utils.h"
#include "sessions/core_lookups.h"
#include "sessions/resource_utils.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

// A 1 × 1 PNG picture.
const QByteArray kPng = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg"
    "==");
// A 1 × 1 GIF picture.
const QByteArray kGif =
    QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");
// The bytes after the second "%" are not valid UTF-8, so the later comparison of the whole
// attachment fails if the import ever passes it through text.
const QByteArray kPdf("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n");

// toHex gives 32 lower-case digits, the form in which EnexMediaNames keeps its keys. Tests that
// want a hash the lookup does not know change the case of this one.
QByteArray Md5(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

// Line breaks surround the Base64 text, so the import has to decode data that does not start right
// after its tag. The MIME type and the file name go in as they are and must already be valid XML
// text.
QByteArray Resource(const QByteArray& bytes, const QByteArray& mime, const QByteArray& fileName) {
  QByteArray xml = "<resource><data encoding=\"base64\">\n" + bytes.toBase64() + "\n</data><mime>" +
                   mime + "</mime>";
  // An empty name leaves out the whole attributes element, not just its text: this is how a test
  // gets a resource without a name.
  if (!fileName.isEmpty())
    xml += "<resource-attributes><file-name>" + fileName + "</file-name></resource-attributes>";
  return xml + "</resource>";
}

// The title goes in unescaped, so callers write "Tom &amp; Jerry" for "Tom & Jerry". The extra XML
// lands after the content, where dates, tags and resources belong.
QByteArray Note(const QByteArray& title, const QByteArray& body, const QByteArray& extra = {}) {
  QByteArray xml = "<note>";
  // The test is for null, not empty: QByteArray() leaves the title element out, while "" would
  // still write an empty one.
  if (!title.isNull()) xml += "<title>" + title + "</title>";
  // The body sits in a CDATA section, so broken markup in it leaves the outer file well-formed and
  // troubles only the reading of that note. A body must not hold "]]>", which would end the
  // section early. The blanks after the section give the content element a second piece of text.
  xml +=
      "<content><![CDATA[<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<!DOCTYPE en-note SYSTEM \"http://xml.evernote.com/pub/enml2.dtd\">"
      "<en-note>" +
      body + "</en-note>]]>   </content>";
  return xml + extra + "</note>";
}

QByteArray Export(const QByteArray& notes, const QByteArray& root = "en-export") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE en-export SYSTEM \"http://xml.evernote.com/pub/evernote-export3.dtd\">\n<" +
         root + " export-date=\"20200102T030405Z\" application=\"Test\">" + notes + "</" + root +
         ">\n";
}

class EnexImportTest : public ImportTargetTest {
 protected:
  // The order matters: the frame takes the session and the section's id, so both have to exist
  // before it is made.
  void SetUp() override {
    ImportTargetTest::SetUp();
    CreateOptions();
    section_ = MakeSection(QStringLiteral("Enex"), KestrinCore::PerspectiveType::Tree,
                           {QStringLiteral("Anchor")});
    frame_ = std::make_unique<ImportFrame>(session_.get(), section_.Get(),
                                           KestrinCore::PerspectiveType::Tree);
  }
  // Each call writes to the same path and replaces the former file, so an import must be finished
  // before the next call. The file closes as the function returns, which puts the bytes on disk
  // before the importer opens them. EXPECT is used because ASSERT does not compile in a function
  // that returns a value.
  QString Write(const QByteArray& bytes) {
    const QString path = FilePath(QStringLiteral("export.enex"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  // Clears the manager's cache first, so that the answer does not rest on objects left there by
  // the import. The first item with the title wins, so titles within a test should differ. With no
  // match the facade holds a null note, which callers check through GetNote.
  NoteFacade Find(const QString& title) {
    manager_->ClearCache();
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> items(
        manager_->GetNoteRepository()->GetTreeItems(section_.Get(), *GetNullUuid()));
    while (items->MoveNext()) {
      const NoteFacade note = NoteFacade::FromNoteId(*manager_, items->GetCurrent()->GetId());
      if (note.GetTitle() == title) return note;
    }
    return NoteFacade(nullptr, manager_);
  }
  // A missing note gives a marker text instead of a crash. The marker fails a check that words are
  // present but passes one that they are absent, so each absence check needs a presence check
  // beside it.
  QString Content(const QString& title) {
    const NoteFacade note = Find(title);
    return note.GetNote() ? QString::fromUtf8(note.GetContentUtf8()) : QStringLiteral("<missing>");
  }
  // Needs a note with this title in the section, since the found note is used at once for its id.
  // Call it after the import, when the id exists.
  QString LinkTo(const QString& title) {
    return CreateInternalAppLinkText(Find(title).GetNote()->GetId(), QString(), QString());
  }

  AutoUuid section_;
  std::unique_ptr<ImportFrame> frame_;
};

// The import as the program runs it, with the messages it would show kept.
class RecordingEnexImport : public EnexTransactedImport {
 public:
  using EnexTransactedImport::EnexTransactedImport;
  // Messages are appended, so a test can tell one report from two for the same refusal.
  std::vector<QString> failures;
  // The two lists are replaced on each report. Empty means that no note was named, whether or not
  // the report was called.
  QStringList encrypted;
  QStringList unread;

 protected:
  void ShowFailure(const QString& message) override { failures.push_back(message); }
  void ReportEncryptedParts(const QStringList& titles) override { encrypted = titles; }
  void ReportTextLeftOut(const QStringList& titles) override { unread = titles; }
};

TEST_F(EnexImportTest, RefusedFilesSayWhyAndLeaveTheSectionAlone) {
  // The 200 open "div" elements lie below the root and the note, 202 levels in all. None is
  // closed, so the file also ends early; the expected reason shows that depth is noticed first.
  QByteArray deep = "<?xml version=\"1.0\"?><en-export><note>";
  for (int i = 0; i < 200; ++i) deep += "<div>";
  // The cut keeps 20 characters from the start of the second note: "<note><title>B" is 14, and six
  // more end at "</titl", inside a closing tag. Note A is complete before the cut, yet it must not
  // be imported either.
  const QByteArray complete = Export(Note("A", "x") + Note("B", "y"));
  const struct {
    QByteArray bytes;
    const char* reason;
  } cases[] = {
      {Export(Note("A", "x"), "en-note"), "is not an ENEX export"},
      {Export(Note("A", "x"), "EN-EXPORT"), "is not an ENEX export"},
      // Cut in the middle of the second note, as an interrupted download leaves it.
      {complete.left(complete.indexOf("<note><title>B") + 20), "damaged or ends early (line 3)"},
      {QByteArray(), "damaged or ends early"},
      {deep, "nests its elements too deeply"},
  };
  // Each round has its own import object, so its list of failures holds the messages of that file
  // alone.
  for (const auto& item : cases) {
    RecordingEnexImport import(*frame_, Write(item.bytes));
    EXPECT_EQ(import.Run(), ImportResult::kFailed) << item.bytes.left(80).toStdString();
    // ASSERT, because the next check reads the first element.
    ASSERT_EQ(import.failures.size(), 1u) << item.reason;
    EXPECT_TRUE(import.failures[0].contains(QLatin1String(item.reason)))
        << import.failures[0].toStdString();
  }
  RecordingEnexImport missing(*frame_, FilePath(QStringLiteral("missing.enex")));
  EXPECT_EQ(missing.Run(), ImportResult::kFailed);
  ASSERT_EQ(missing.failures.size(), 1u);
  EXPECT_TRUE(missing.failures[0].contains(QStringLiteral("missing.enex")));
  // One look at the outline covers the five refused files and the missing one.
  EXPECT_EQ(Outline(section_), (Lines{"Anchor"}));
}

// One rich note covers most conversions in a single run; an empty note and an untitled one with an
// unreadable date follow it to show that neither stops the import.
TEST_F(EnexImportTest, NotesKeepOrderTagsPicturesAttachmentsAndTodos) {
  const QByteArray png = Md5(kPng);
  const QByteArray pdf = Md5(kPdf);
  // Five media elements meet three resources: a picture with a name, a picture without one, a PDF,
  // the first picture's hash in upper case, and no hash at all. The last two find no picture. The
  // to-do with "True" is there because only the exact value "true" counts as ticked.
  const QByteArray first =
      Note("Tom &amp; Jerry",
           "<div><en-todo checked=\"true\"/>done <en-todo checked=\"True\"/>open</div>"
           "<div><en-media type=\"image/png\" alt=\"Tom &amp; his hat\" hash=\"" +
               png +
               "\"/></div>"
               "<div><en-media type=\"image/gif\" hash=\"" +
               Md5(kGif) +
               "\"/></div>"
               "<div><en-media type=\"application/pdf\" hash=\"" +
               pdf +
               "\"/></div>"
               "<div><en-media type=\"image/png\" hash=\"" +
               png.toUpper() +
               "\"/>upper</div>"
               "<div><en-media type=\"image/png\"/>nohash</div>",
           "<created>20200102T030405Z</created><updated>2021-06-07T08:09:10Z</updated>"
           "<tag>red</tag><tag>blue</tag>" +
               Resource(kPng, "image/png", "photo.JPG") + Resource(kPdf, "application/pdf", "") +
               Resource(kGif, "image/gif", ""));
  const QByteArray bytes = Export(first + "<note></note>" +
                                  Note(QByteArray(), "<p>untitled</p>", "<created>bad</created>"));
  const QString path = Write(bytes);
  // The fixture is well-formed XML to an independent reader.
  if (!QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) {
    // The DOCTYPE names its DTD by a web address; "--nonet" keeps the checker off the network.
    // Without xmllint on the machine this step is skipped.
    QProcess lint;
    lint.start(QStringLiteral("xmllint"),
               {QStringLiteral("--noout"), QStringLiteral("--nonet"), path});
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
  }
  ASSERT_EQ(ImportEnexFile(*frame_, path), ImportResult::kCommitted);

  // The file's order, each note after the one before.
  const Lines outline = Outline(section_);
  // The anchor and three imported notes: the empty and the untitled note each take a place too.
  ASSERT_EQ(outline.size(), 4u);
  // The file means the character its entity names.
  EXPECT_EQ(outline[1], QStringLiteral("Tom & Jerry"));
  const NoteFacade note = Find(QStringLiteral("Tom & Jerry"));
  ASSERT_NE(note.GetNote(), nullptr);
  // The file lists red before blue; the note's tag text comes back in alphabetical order.
  EXPECT_EQ(note.GetTagsText(), QStringLiteral("blue, red"));
  // The two dates use different notations, compact here and with dashes and colons for the update.
  // Both are read as UTC.
  EXPECT_EQ(note.GetNote()->GetCreated(),
            QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC).toSecsSinceEpoch());
  EXPECT_EQ(note.GetNote()->GetUpdated(),
            QDateTime(QDate(2021, 6, 7), QTime(8, 9, 10), Qt::UTC).toSecsSinceEpoch());

  const auto pictures = note.GetResources(SystemAttributeIndex::kNoteContentResources);
  // The library keeps a note's resources in no particular order.
  QStringList pictureNames;
  for (const auto* picture : pictures) pictureNames << ToUnicodeString(picture->GetFileName());
  pictureNames.sort();
  // The given name keeps its upper-case extension, and the nameless GIF gets a name made up for
  // it.
  EXPECT_EQ(pictureNames, (QStringList{QStringLiteral("image.gif"), QStringLiteral("photo.JPG")}));
  const auto attachments = note.GetResources(SystemAttributeIndex::kAttachments);
  ASSERT_EQ(attachments.size(), 1u);
  EXPECT_EQ(OpenResourceStream(*attachments[0])->readAll(), kPdf);

  const QString content = QString::fromUtf8(note.GetContentUtf8());
  // The PNG's digest stands in two media elements, but its file name occurs once: the upper-case
  // hash did not match. Both pictures get the same check, so their order does not matter.
  EXPECT_EQ(content.count(GetResourceFileName(*pictures[0])), 1) << content.toStdString();
  EXPECT_EQ(content.count(GetResourceFileName(*pictures[1])), 1) << content.toStdString();
  EXPECT_EQ(content.count(QStringLiteral("kx-todo-checked")), 1) << content.toStdString();
  EXPECT_EQ(content.count(QStringLiteral("kx-todo")), 3) << content.toStdString();
  // Media elements that do not become pictures must leave no digest in the note, while the words
  // beside them stay, as the next checks show.
  EXPECT_FALSE(content.contains(QLatin1String(pdf))) << content.toStdString();
  EXPECT_FALSE(content.contains(QLatin1String(png.toUpper()))) << content.toStdString();
  EXPECT_TRUE(content.contains(QStringLiteral("upper"))) << content.toStdString();
  EXPECT_TRUE(content.contains(QStringLiteral("nohash"))) << content.toStdString();
  // The "&" is escaped once: neither bare nor doubled to "&amp;amp;".
  EXPECT_EQ(content.count(QStringLiteral("alt=\"Tom &amp; his hat\"")), 1) << content.toStdString();
}

// The service's current export: check lists as styled lists, code blocks whose font list names
// a font in quotes.
TEST_F(EnexImportTest, CurrentCheckListsBecomeToDosWithTheirTicksAndCodeKeepsItsFonts) {
  // The quotes are written as entities because the style attribute is itself in double quotes. The
  // last check looks for this exact text, so the import has to escape them again on writing.
  const QByteArray code =
      "font-family: Monaco, Menlo, Consolas, &quot;Courier New&quot;, monospace; font-size: 12px";
  // The items cover a tick, an explicit "false", no mark at all, and a nested list whose
  // properties have a blank after the colon and another property in front. The plain list must get
  // no boxes.
  const QByteArray body =
      "<ul style=\"--en-todo:true;\"><li style=\"--en-checked:true;\"><div>Bread</div></li>"
      "<li style=\"--en-checked:false;\"><div>Milk</div></li>"
      "<li><div>Eggs</div><ul style=\"--en-todo: true\"><li style=\"color: red; --en-checked: "
      "true\">brown</li></ul></li></ul>"
      "<ul><li>plain</li></ul>"
      "<div style=\"box-sizing: border-box; " +
      code + "; -en-codeblock:true;\"><div>int x = 1;</div></div>";
  ASSERT_EQ(ImportEnexFile(*frame_, Write(Export(Note("List", body)))), ImportResult::kCommitted);
  const QString content = Content(QStringLiteral("List"));
  struct Box {
    const char* words;
    bool checked;
  };
  for (const Box& box :
       {Box{"Bread", true}, Box{"Milk", false}, Box{"Eggs", false}, Box{"brown", true}}) {
    const QRegularExpression pattern(
        QStringLiteral("<img class=\"kx-todo%1\"[^>]*/>%2")
            .arg(box.checked ? QStringLiteral(" kx-todo-checked") : QString(),
                 QLatin1String(box.words)));
    EXPECT_TRUE(pattern.match(content).hasMatch()) << box.words << "\n" << content.toStdString();
  }
  // The opening quote is part of the search, so each box counts once however many classes it has:
  // four boxes, and none for "plain".
  EXPECT_EQ(content.count(QStringLiteral("class=\"kx-todo")), 4) << content.toStdString();
  EXPECT_FALSE(content.contains(QStringLiteral("--en-"))) << content.toStdString();
  EXPECT_TRUE(content.contains(QLatin1String(code))) << content.toStdString();
}

// H1 and H6 are found only through the index, since their own texts "whatever" and "see" name no
// note. H3 and H5 are not in the index and go by their text. H4 matches neither, and the web link
// must be left alone although its text is a note's title. H2 has no text in the index and must do
// no harm there.
TEST_F(EnexImportTest, EvernoteLinksBecomeNoteLinksThroughTheIndexThenTheirText) {
  // "Links" comes before the notes it names: the links find notes further down the file too.
  const QByteArray notes =
      Note("INDEX",
           "<div><a href=\"evernote:///view/1/s1/H1/H1/\">Beta</a></div>"
           "<div><a href=\"evernote:///view/1/s1/H2/H2/\"/></div>"
           "<div><a href=\"evernote:///view/1/s1/H6/H6/\">A &amp; B</a></div>") +
      Note("Links",
           "<div><a href=\"evernote:///view/1/s1/H1/H1/\" style=\"color: "
           "#69aa35;\">whatever</a></div>"
           "<div><a href=\"evernote:///view/1/s1/H3/H3/\" style=\"color:#69AA35\">Gamma</a></div>"
           "<div><a href=\"https://example.org/\" style=\"color:#69aa35\">Beta</a></div>"
           "<div><a href=\"evernote:///view/1/s1/H4/H4/\" style=\"color: rgb(105, 170, "
           "53);\">nobody</a></div>"
           "<div><a href=\"evernote:///view/1/s1/H5/H5/\">Tom &amp; Jerry &lt;3 &gt;</a></div>"
           "<div><a href=\"evernote:///view/1/s1/H6/H6/\">see</a></div>") +
      Note("Beta", "<p>beta</p>") + Note("Gamma", "<p>gamma</p>") +
      Note("Tom &amp; Jerry &lt;3 &gt;", "<p>cartoon</p>") + Note("A &amp; B", "<p>ab</p>");
  ASSERT_EQ(ImportEnexFile(*frame_, Write(Export(notes))), ImportResult::kCommitted);
  const QString content = Content(QStringLiteral("Links"));
  const QString beta = LinkTo(QStringLiteral("Beta"));
  const QString gamma = LinkTo(QStringLiteral("Gamma"));
  EXPECT_TRUE(content.contains(QStringLiteral("href=\"%1\"").arg(beta))) << content.toStdString();
  EXPECT_TRUE(content.contains(QStringLiteral("href=\"%1\"").arg(gamma))) << content.toStdString();
  // The colour in upper-case digits is not taken for the export's own and stays, even on a link
  // that was converted.
  EXPECT_TRUE(content.contains(QStringLiteral("color:#69AA35"))) << content.toStdString();
  EXPECT_TRUE(content.contains(QStringLiteral("href=\"https://example.org/\"")))
      << content.toStdString();
  // This spelling, without a blank, comes from the web link: the colour is dropped from Evernote
  // links only.
  EXPECT_TRUE(content.contains(QStringLiteral("color:#69aa35"))) << content.toStdString();
  // A link without a target keeps its address, yet loses the export's colour, here in its rgb
  // form.
  EXPECT_TRUE(content.contains(QStringLiteral("evernote:///view/1/s1/H4/H4/")))
      << content.toStdString();
  EXPECT_FALSE(content.contains(QStringLiteral("105, 170, 53"))) << content.toStdString();
  EXPECT_FALSE(content.contains(QStringLiteral("H1/H1"))) << content.toStdString();
  // Titles with "&", "<" and ">" are met by the link text and by the index alike.
  EXPECT_TRUE(content.contains(
      QStringLiteral("href=\"%1\"").arg(LinkTo(QStringLiteral("Tom & Jerry <3 >")))))
      << content.toStdString();
  EXPECT_TRUE(content.contains(QStringLiteral("href=\"%1\"").arg(LinkTo(QStringLiteral("A & B")))))
      << content.toStdString();
  EXPECT_FALSE(content.contains(QStringLiteral("evernote:///view/1/s1/H5")))
      << content.toStdString();
  EXPECT_FALSE(content.contains(QStringLiteral("evernote:///view/1/s1/H6")))
      << content.toStdString();
}

TEST_F(EnexImportTest, EncryptedPartsStayMarkedAndTheReportNamesTheirNotes) {
  // 40 characters four times make 160, which wrap into lines of 64, 64 and 32. The check below
  // therefore expects a break after the first and after the second line.
  const QByteArray cipher = QByteArray("RU5DMJfQ2N3ZgU5rZWVwT3V0VGhpc0Jhc2U2NA==").repeated(4);
  RecordingEnexImport import(
      *frame_,
      Write(Export(Note("Secret",
                        "<div>before</div><en-crypt hint=\"Tom &amp; pet\" "
                        "cipher=\"AES\" length=\"128\">" +
                            cipher + "</en-crypt><div>after <en-crypt>QUJD</en-crypt></div>") +
                   Note("Plain", "<div>open</div>"))));
  ASSERT_EQ(import.Run(), ImportResult::kCommitted);
  const QString content = Content(QStringLiteral("Secret"));
  // The cipher in lines of 64 characters, each of them kept.
  EXPECT_TRUE(
      content.contains(QLatin1String(cipher.left(64) + "<br />" + cipher.mid(64, 64) + "<br />")) &&
      content.contains(QLatin1String("QUJD")))
      << content.toStdString();
  EXPECT_TRUE(content.contains(QStringLiteral("Encrypted text (hint: Tom &amp; pet)")))
      << content.toStdString();
  // One block has a hint and one has none; both carry the label.
  EXPECT_EQ(content.count(QStringLiteral("Encrypted text")), 2) << content.toStdString();
  EXPECT_FALSE(content.contains(QStringLiteral("en-crypt"))) << content.toStdString();
  EXPECT_TRUE(content.contains(QStringLiteral("before")) &&
              content.contains(QStringLiteral("after")))
      << content.toStdString();
  // Two encrypted parts in one note still name the note once.
  EXPECT_EQ(import.encrypted, QStringList{QStringLiteral("Secret")});
  EXPECT_TRUE(import.unread.isEmpty());
}

// Shapes the service's own exports hold that are not well-formed XML: each note keeps its words,
// lists, tables, pictures and to-dos, and the import reports nothing lost.
TEST_F(EnexImportTest, NotesThatAreNotWellFormedXmlKeepTheirText) {
  const QByteArray png = Md5(kPng);
  // The expected strings are looked for anywhere in the note, so the test shows that words and
  // elements survive, not how the repair nests them.
  const struct {
    const char* title;
    QByteArray body;
    QStringList expected;
  } cases[] = {
      {"Span",
       "<div>one <span>two</span></span> three</div><div>four</div>",
       {"one", "two", "three", "four"}},
      {"Break", "<div>line<br></div><div>next line</div>", {"line", "next line", "<br"}},
      {"Pair", "<div><p></p><br></br>words</div><div>more</div>", {"words", "more"}},
      {"Mixed",
       "<div><en-todo checked=\"true\"/>done</span></div><div><en-todo/>open<br></div>"
       "<ul><li>item</li></ul><table><tr><td>cell</td></tr></table>"
       "<div><en-media type=\"image/png\" hash=\"" +
           png +
           "\"/></div>"
           "<en-crypt hint=\"h\">QUJD</en-crypt>",
       {"done", "open", "<li>item</li>", "<td>cell</td>", "kx-todo kx-todo-checked",
        "class=\"kx-todo\"", "QUJD", "Encrypted text (hint: h)"}},
  };
  QByteArray notes;
  // Only "Mixed" refers to a picture, so only that note carries the resource.
  for (const auto& item : cases)
    notes += Note(item.title, item.body,
                  std::strcmp(item.title, "Mixed") == 0 ? Resource(kPng, "image/png", "p.png")
                                                        : QByteArray());
  RecordingEnexImport import(*frame_, Write(Export(notes)));
  ASSERT_EQ(import.Run(), ImportResult::kCommitted);
  for (const auto& item : cases) {
    const QString content = Content(QString::fromLatin1(item.title));
    for (const QString& expected : item.expected)
      EXPECT_TRUE(content.contains(expected))
          << item.title << ": " << expected.toStdString() << " in " << content.toStdString();
  }
  const NoteFacade mixed = Find(QStringLiteral("Mixed"));
  const auto pictures = mixed.GetResources(SystemAttributeIndex::kNoteContentResources);
  ASSERT_EQ(pictures.size(), 1u);
  // The media element was still matched to its picture after the markup had been repaired.
  EXPECT_TRUE(
      QString::fromUtf8(mixed.GetContentUtf8()).contains(GetResourceFileName(*pictures[0])));
  EXPECT_TRUE(import.unread.isEmpty()) << import.unread.join(u',').toStdString();
  // Encrypted parts are found and reported in repaired markup just as in well-formed markup.
  EXPECT_EQ(import.encrypted, QStringList{QStringLiteral("Mixed")});
}

// Blanks and empty elements do not count as text. The same document serves two reads, so the
// second must not depend on it being new.
TEST_F(EnexImportTest, EnmlReaderTellsWhenNoTextCouldBeRead) {
  EXPECT_TRUE(HasEnmlText("<en-note><div>a</div></en-note>"));
  EXPECT_FALSE(HasEnmlText("<en-note><div> </div><br/></en-note>"));
  tinyxml2::XMLDocument document;
  EXPECT_TRUE(ReadEnml("<en-note><div>x</span></div></en-note>", document));
  ASSERT_NE(document.FirstChildElement(), nullptr);
  // The repair keeps the note's own root element rather than wrapping the text in an HTML one.
  EXPECT_STREQ(document.FirstChildElement()->Name(), "en-note");
  // With no text there is nothing to lose, so an empty note counts as read.
  EXPECT_TRUE(ReadEnml("", document));
}

// A note nested deeper than the XML reader goes still arrives with its words, through the
// bounded HTML road.
TEST_F(EnexImportTest, ANoteNestedTooDeepForTheXmlReaderKeepsItsText) {
  // To the reader of the outer file this is plain CDATA, so the depth matters only when the note
  // itself is parsed. One text lies at the top and one at the innermost level, which shows that
  // the deep part is neither cut off nor swallows the rest.
  QByteArray deep;
  for (int level = 0; level < 5000; ++level) deep += "<div>";
  deep += "bottom words";
  for (int level = 0; level < 5000; ++level) deep += "</div>";
  RecordingEnexImport import(*frame_, Write(Export(Note("Deep", "<div>top words</div>" + deep))));
  ASSERT_EQ(import.Run(), ImportResult::kCommitted);
  const QString content = Content(QStringLiteral("Deep"));
  EXPECT_TRUE(content.contains(QStringLiteral("top words")) &&
              content.contains(QStringLiteral("bottom words")))
      << content.left(300).toStdString();
  EXPECT_TRUE(import.failures.empty());
}

TEST_F(EnexImportTest, HelperRules) {
  // Trimming works back from the end and stops at the tab, so the blank before the tab stays too.
  EXPECT_EQ(TrimTrailingSpaces("a \t  "), "a \t");
  EXPECT_EQ(TrimTrailingSpaces("   "), "");
  EXPECT_EQ(TrimTrailingSpaces(nullptr), "");
  for (const char* title : {"Table of Contents", "TABLE OF CONTENTS", "index", "InDeX"})
    EXPECT_TRUE(IsEnexTocTitle(QString::fromUtf8(title))) << title;
  // The last title starts with a dotless i, which Unicode upper-casing turns into "I"; comparing
  // ASCII letters only keeps it apart from "index".
  for (const char* title : {"Index ", "Contents", "ındex"})
    EXPECT_FALSE(IsEnexTocTitle(QString::fromUtf8(title))) << title;
  // From h = 0: "a" gives 97, then 97 × 31 + 98 = 3105.
  EXPECT_EQ(UnicodeStringHash()(QStringLiteral("ab")), static_cast<size_t>(97 * 31 + 98));
}

// An export without notes is a success that adds nothing, not a refusal.
TEST_F(EnexImportTest, EscLeavesNothingAndDatesCanStayTheImports) {
  EXPECT_EQ(ImportEnexFile(*frame_, Write(Export(QByteArray()))), ImportResult::kCommitted);
  {
    // The progress object lives only inside these braces, so the import after them is not
    // cancelled.
    ScopedTestProgress progress(*frame_, 3);
    EXPECT_EQ(
        ImportEnexFile(*frame_, Write(Export(Note("A", "a") + Note("B", "b") + Note("C", "c")))),
        ImportResult::kCancelled);
  }
  // Notes handled before the cancellation are gone as well: the run is undone as a whole.
  EXPECT_EQ(Outline(section_), (Lines{"Anchor"}));
  GetOptions()->preserveImportedDates = false;
  // The result is stored so that the option, shared beyond this import, is switched back before
  // anything is checked.
  const ImportResult result = ImportEnexFile(
      *frame_, Write(Export(Note("Dated", "d", "<created>20000101T000000Z</created>"))));
  GetOptions()->preserveImportedDates = true;
  EXPECT_EQ(result, ImportResult::kCommitted);
  // The file says 2000, so a creation time after the start of 2020 can only come from the import
  // itself.
  EXPECT_GT(Find(QStringLiteral("Dated")).GetNote()->GetCreated(),
            QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch());
}

}  // namespace
}  // namespace Kestrin
