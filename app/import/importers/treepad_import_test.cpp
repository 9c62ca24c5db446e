/*
 * Checks the TreePad import at two levels. The format tests feed byte strings, mostly assembled by
 * Node, straight to the parsing, formatting, RTF and HTML helpers and compare exact results. The
 * TreePadImportTest cases write such bytes to a file, run ImportTreePadFile against a frame on a
 * section holding "Anchor" and "After", and compare the section's outline, which shows order and
 * nesting and also that a failed or cancelled import left nothing behind. Two of them build real
 * picture archives with the zip command.
 */
#include "import/importers/treepad_import.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <QProcess>
#include <QTemporaryDir>
#include "api/character_formatting.h"
#include "api/color.h"
#include "base/file_locations.h"
#include "import/importers/binary_reader.h"
#include "import/importers/import_test_frame.h"
#include "import/importers/treepad_content.h"

namespace Kestrin {
namespace {

// Properties go in front of the "<node>" line because the parser credits lines read before a node
// to that node. The text must bring its own final line feed if the end mark is to start a line;
// with empty text the mark follows the level line directly.
QByteArray Node(const QByteArray& properties, const QByteArray& title, const QByteArray& level,
                const QByteArray& text) {
  return properties + "<node>\n" + title + "\n" + level + "\n" + text + "<end node> 5P9i0s8y19Z\n";
}

struct Shape {
  QByteArray title;
  int level;
  QByteArray properties;
  QByteArray content;
  bool operator==(const Shape&) const = default;
};
// Reduces parsed nodes to the four fields the test compares, so one EXPECT_EQ covers the number,
// order and content of all nodes.
std::vector<Shape> Shapes(const TreePadNodes& nodes) {
  std::vector<Shape> shapes;
  for (const TreePadNode& n : nodes) shapes.push_back({n.title, n.level, n.properties, n.content});
  return shapes;
}
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Shape.
// Without it a mismatch would be printed as raw bytes.
void PrintTo(const Shape& s, std::ostream* os) {
  *os << s.title.toStdString() << "/" << s.level << "/" << s.properties.toStdString() << "/"
      << s.content.toStdString();
}

TEST(TreePadFormatTest, RecordsBlocksAndLineEnds) {
  // One input holds many edge cases. The unclosed "<bmarks>" lines fall through into the first
  // node's properties, while the closed options block vanishes. The title ends at its NUL, giving
  // "Ti". "<end node> x" lacks the full end mark and stays text. "x<node>" still opens a node, and
  // "tail" after the mark does no harm. "Cut" never reaches an end mark and yields no node.
  const QByteArray lf =
      "<Treepad version 4.0>\n"
      "<bmarks>\nnot closed\n"
      "<options>\nhidden=1\n<end options>\n" +
      Node("id=1\n", QByteArray("Ti\0tle", 6), "0", "a\n<end node> x\nb\n") +
      "x<node>\nTaken\n-1\ntext\n<end node> 5P9i0s8y19Z tail\n" + "<node>\nCut\n";
  // The same expectation serves both inputs, so CR LF has to come out of the parser as a plain LF,
  // in properties as well as in content.
  QByteArray crlf = lf;
  crlf.replace("\n", "\r\n");
  const std::vector<Shape> expected{
      {"Ti", 0, "<bmarks>\nnot closed\nid=1\n", "a\n<end node> x\nb\n"},
      {"Taken", -1, "", "text\n"}};
  EXPECT_EQ(Shapes(ParseTreePadNodes(lf)), expected);
  EXPECT_EQ(Shapes(ParseTreePadNodes(crlf)), expected);
  // The header word counts in any case and without angle brackets, but not with a space inside it.
  // Without a valid header the parser returns no nodes, whereas a level that is no number throws.
  EXPECT_TRUE(IsTreePadText("TREEPAD\n"));
  EXPECT_FALSE(IsTreePadText("<Tree pad>\n" + Node("", "A", "0", "")));
  EXPECT_TRUE(ParseTreePadNodes("<Tree pad>\n" + Node("", "A", "0", "")).empty());
  EXPECT_THROW(ParseTreePadNodes("<treepad>\n" + Node("", "A", "one", "")), ImportReadError);
}

TEST(TreePadFormatTest, DraftPadAndProtection) {
  // The opening tag is recognised with spaces and a CR around it, and the line break before the
  // closing tag is not part of the result. A block that comes after the first node is not looked
  // at.
  EXPECT_EQ(ReadTreePadScrapbook("<treepad>\n <scrpbk> \r\none\ntwo\n<end scrpbk>\n<node>\n"),
            QByteArray("one\ntwo"));
  EXPECT_EQ(ReadTreePadScrapbook("<treepad>\n<node>\n<scrpbk>\nlate\n<end scrpbk>\n"),
            QByteArray());
  // An earlier "cy=0" does not settle the matter, and spaces around the value are ignored. The
  // same line inside the scrapbook block or after the first node is ordinary text and must not
  // make the file count as protected.
  EXPECT_TRUE(IsTreePadTextProtected("<treepad>\ncy=0\ncy= 1 \n<node>\n"));
  EXPECT_FALSE(
      IsTreePadTextProtected("<treepad>\ncy=0\n<scrpbk>\ncy=1\n<end scrpbk>\n<node>\ncy=1\n"));

  struct Case {
    std::vector<int> levels;
    QByteArray text;
    int expectedLevel;  // -1: nothing added
  };
  // With a single node at the lowest level the draft pad goes one level below it: 2, 3, 4 gives 3.
  // With two such nodes it stands beside them: 2, 3, 2 gives 2. An empty list gives level 0, and a
  // text of white space adds nothing.
  for (const Case& c : std::vector<Case>{
           {{}, "x", 0}, {{2, 3, 4}, "x", 3}, {{2, 3, 2}, "x", 2}, {{0}, " \n\t", -1}}) {
    TreePadNodes nodes;
    for (int level : c.levels) nodes.push_back({"n", level, "", ""});
    AddTreePadDraftPadNode(nodes, c.text, "Draft pad");
    if (c.expectedLevel < 0) {
      EXPECT_EQ(nodes.size(), c.levels.size());
    } else {
      // Has to be an ASSERT: in the case without levels, back() on a still empty vector would be
      // undefined.
      ASSERT_EQ(nodes.size(), c.levels.size() + 1);
      EXPECT_EQ(nodes.back().level, c.expectedLevel);
      EXPECT_EQ(nodes.back().content, c.text);
    }
  }
}

TEST(TreePadFormatTest, FontAndColourProperties) {
  using Formatting = KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting>;
  // The fields are hexadecimal: size C is 12, and colour FF sets red to 255 and blue to 0, so the
  // lowest byte is red.
  const Formatting styled(MakeTreePadFormatting("nft=80;FF;C;0;Arial\n"));
  ASSERT_TRUE(styled);
  EXPECT_FALSE(styled->HasBold());
  EXPECT_TRUE(styled->HasColor());
  EXPECT_EQ(styled->GetColor().GetRed(), 255);
  EXPECT_EQ(styled->GetColor().GetBlue(), 0);
  EXPECT_EQ(styled->GetFontSize().GetValue(), 12);
  EXPECT_TRUE(styled->HasFontName());

  // Neither line yields anything usable, so the result is null rather than an empty formatting;
  // the background value 1000000 exceeds six hexadecimal digits.
  EXPECT_FALSE(Formatting(MakeTreePadFormatting("nft=5;FF\ncl=1000000\n")));
  // An attribute that is absent differs from one that is switched off: italic is present with the
  // value false, while the empty colour field and the size 0 set nothing at all.
  const Formatting bold(MakeTreePadFormatting("nft=1;;0\ncl=FF\n"));
  ASSERT_TRUE(bold);
  EXPECT_TRUE(bold->GetBold().GetValue());
  EXPECT_TRUE(bold->HasItalic());
  EXPECT_FALSE(bold->GetItalic().GetValue());
  EXPECT_FALSE(bold->HasColor());
  EXPECT_FALSE(bold->HasFontSize());
  EXPECT_TRUE(bold->HasBackgroundColor());
  EXPECT_EQ(ParseTreePadColor(QStringLiteral("FFFFFF")), 0xFFFFFF);
  // -1 lies outside 0 to 0xFFFFFF, so a failed parse cannot be mistaken for a colour, not even for
  // white.
  EXPECT_EQ(ParseTreePadColor(QStringLiteral("xyz")), -1);
}

// Follow the numbers in the first case: fonts 0 and 3 exist, so the new one is 4, one above the
// highest and not the count of entries. The colour table has the empty entry 0 and one colour, so
// the added colour is 2. In the second case both entries are found again as font 5 and colour 1,
// and the tables do not grow.
TEST(TreePadRtfTest, PreparationRewritesTreePadsRtf) {
  // A new placeholder font and colour; the default run format pointed at them.
  EXPECT_EQ(
      PrepareTreePadRtf("{\\rtf1{\\fonttbl{\\f0 A;}{\\f3 B;}}{\\colortbl ;\\red1\\green2\\blue3;}"
                        "\\plain\\f1\\fs20\\cf0 x}"),
      QByteArray("{\\rtf1{\\fonttbl{\\f0 A;}{\\f3 B;}{\\f4\\fnil\\fcharset0 DXKHXVLXTX;}}"
                 "{\\colortbl ;\\red1\\green2\\blue3;\\red170\\green255\\blue212;}"
                 "\\plain\\f4\\fs1734\\cf2 x}"));
  // Existing entries keep their numbers; list tables go.
  EXPECT_EQ(
      PrepareTreePadRtf(
          "{\\rtf1{\\fonttbl{\\f5\\fnil DXKHXVLXTX;}}{\\colortbl ;\\red170\\green255\\blue212;}"
          "{\\*\\listtable{\\list}}{\\*\\listoverridetable{x}}\\plain\\f1\\fs20\\cf0 y}"),
      QByteArray(
          "{\\rtf1{\\fonttbl{\\f5\\fnil DXKHXVLXTX;}}{\\colortbl ;\\red170\\green255\\blue212;}"
          "\\plain\\f5\\fs1734\\cf1 y}"));
  // A hidden link becomes a field and takes its "\plain"; one without "\v " stays.
  EXPECT_EQ(PrepareTreePadRtf("\\uldb Go\\plain\\v C:\\a\\plain\\b x \\uldb No\\plain z\\par"),
            QByteArray("{\\field{\\*\\fldinst HYPERLINK \"C:\\\\a\"}{\\fldrslt Go}}\\b x \\uldb "
                       "No\\plain z\\par"));
  // Only the group with this exact code turns into the placeholder text, which
  // ReplaceTreePadHorizontalRules later looks for in the HTML. Another wptools group passes
  // through unchanged.
  EXPECT_EQ(PrepareTreePadRtf("a{\\*\\wptools 5457504f486f727a4c696e65{x}}b{\\*\\wptools other}"),
            QByteArray("aKestrinTreePadHorizontalRulePlaceholderb{\\*\\wptools other}"));
  // The list text gets a "\par" before its closing brace when it has none; the next case shows
  // that an existing one is not doubled.
  EXPECT_EQ(PrepareTreePadRtf("{\\pntext\\plain 1. one}\\pard"),
            QByteArray("{\\pntext\\plain 1. one\\par}\\pard"));
  EXPECT_EQ(PrepareTreePadRtf("{\\pntext\\plain 1. one\\par}"),
            QByteArray("{\\pntext\\plain 1. one\\par}"));
  // A group without its end is left alone.
  EXPECT_EQ(PrepareTreePadRtf("{\\*\\listtable{x}"), QByteArray("{\\*\\listtable{x}"));

  // The rule takes the place of the whole paragraph around the placeholder, so the "a" in front of
  // it goes too, and the neighbouring paragraph stays.
  EXPECT_EQ(ReplaceTreePadHorizontalRules(
                "<div><p>a <b>KestrinTreePadHorizontalRulePlaceholder</b></p><p>b</p></div>"),
            QByteArray("<div><hr/><p>b</p></div>"));
  // HTML's short forms read as the library reads them; broken markup is never replaced by a
  // repaired copy, only its placeholder by a rule.
  EXPECT_EQ(
      ReplaceTreePadHorizontalRules(
          "<div><p>a<br><b>KestrinTreePadHorizontalRulePlaceholder</b></p><p>b<br></p></div>"),
      QByteArray("<div><hr/><p>b<br/></p></div>"));
  // The spelling shows which way was taken: "<hr/>" comes from markup that could be parsed and
  // written out again, "<hr />" from a plain text substitution that keeps the stray "</i>".
  EXPECT_EQ(
      ReplaceTreePadHorizontalRules("<p>a</i><b>KestrinTreePadHorizontalRulePlaceholder</b></p>"),
      QByteArray("<p>a</i><b><hr /></b></p>"));
}

class TreePadImportTest : public ImportTargetTest {
 protected:
  // The base class has to run first, since MakeSection and the frame need the session it sets up.
  void SetUp() override {
    ImportTargetTest::SetUp();
    section_ = MakeSection(QStringLiteral("Pad"), KestrinCore::PerspectiveType::Tree,
                           {QStringLiteral("Anchor"), QStringLiteral("After")});
    frame_ = std::make_unique<ImportFrame>(session_.get(), section_.Get(),
                                           KestrinCore::PerspectiveType::Tree);
  }
  // Truncating lets one test import several times under the same name. The file is closed before
  // the import so that buffered bytes have reached it.
  ImportResult Import(const QByteArray& bytes, const QString& name = QStringLiteral("pad.hjt")) {
    const QString path = FilePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    return ImportTreePadFile(*frame_, path);
  }
  AutoUuid section_;
  std::unique_ptr<ImportFrame> frame_;
};

// "Anchor" is the shown note, so level 0 lands right behind it and before "After". B asks for
// level 3 but ends up one below A, since no notes exist for the levels between.
TEST_F(TreePadImportTest, LevelsAddTheInsertionLevel) {
  frame_->shownNote = manager_->GetNoteRepository()->GetFirstTopLevelNote(section_.Get())->GetId();
  ASSERT_EQ(Import("<treepad>\n" + Node("", "A", "0", "") + Node("", "B", "3", "") +
                   Node("", "C", "0", "")),
            ImportResult::kCommitted);
  EXPECT_EQ(Outline(section_), (Lines{"Anchor", "A", " B", "C", "After"}));
}

TEST_F(TreePadImportTest, FailuresAndEscLeaveNothing) {
  EXPECT_EQ(Import("no header\n" + Node("", "A", "0", "")), ImportResult::kFailed);
  // A is valid and comes before the bad level of B, so the outline check at the end also proves
  // that a partial import is undone.
  EXPECT_EQ(Import("<treepad>\n" + Node("", "A", "0", "") + Node("", "B", "x1", "")),
            ImportResult::kFailed);
  EXPECT_EQ(ImportTreePadFile(*frame_, FilePath(QStringLiteral("missing.hjt"))),
            ImportResult::kFailed);
  {
    ScopedTestProgress progress(*frame_, 1);
    EXPECT_EQ(Import("<treepad>\n" + Node("", "A", "0", "") + Node("", "B", "0", "")),
              ImportResult::kCancelled);
  }
  EXPECT_EQ(Outline(section_), (Lines{"Anchor", "After"}));
}

// The system's temporary folder, open to everybody, in a folder of the test's own for as long
// as it lives; no runtime folder.
class SystemTemporaryFolder {
 public:
  // folder_ is constructed before the body changes TMPDIR, so it lies in the previous temporary
  // folder. The mode 01777 is that of a usual /tmp: anyone may write, and the sticky bit limits
  // deletion.
  SystemTemporaryFolder() : tmpdir_(qgetenv("TMPDIR")), runtime_(qgetenv("XDG_RUNTIME_DIR")) {
    EXPECT_TRUE(folder_.isValid());
    EXPECT_EQ(::chmod(QFile::encodeName(folder_.path()).constData(), 01777), 0);
    qputenv("TMPDIR", folder_.path().toUtf8());
    qunsetenv("XDG_RUNTIME_DIR");
  }
  // This body runs before folder_ is destroyed, so the environment is restored before the folder
  // it named disappears.
  ~SystemTemporaryFolder() {
    Restore("TMPDIR", tmpdir_);
    Restore("XDG_RUNTIME_DIR", runtime_);
  }
  QString Path() const { return folder_.path(); }

 private:
  // A null array means the variable was not set and has to be unset again; an empty but set
  // variable is put back as empty.
  static void Restore(const char* name, const QByteArray& value) {
    if (value.isNull()) {
      qunsetenv(name);
    } else {
      qputenv(name, value);
    }
  }
  QTemporaryDir folder_;
  QByteArray tmpdir_;
  QByteArray runtime_;
};

TEST_F(TreePadImportTest, PicturesOfATpzFileAreExtractedForTheImportOnly) {
  const QString zip = FilePath(QStringLiteral("pics.tpz"));
  QDir().mkpath(FilePath(QStringLiteral("src/1/bin")));
  QFile picture(FilePath(QStringLiteral("src/1/bin/p.png")));
  ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
  picture.write("png");
  picture.close();
  // Changing into "src" first makes the entry names start with "1/", which is the path expected
  // below the extraction folder.
  ASSERT_EQ(
      QProcess::execute(QStringLiteral("sh"),
                        {QStringLiteral("-c"),
                         QStringLiteral("cd '%1' && zip -qr '%2' 1").arg(FilePath("src"), zip)}),
      0);
  // A system temporary folder where the user's own has not been made yet.
  const SystemTemporaryFolder system;
  // Asked for only after the environment has been switched, so that the path is formed from the
  // test's own folder.
  const QString importFolder = GetAppFolder(AppFolderKind::Temporary) + QStringLiteral("Import/");
  QString extracted;
  {
    // No "pics.hjt" is ever written: the archive is found by the shared base name. The block
    // limits the importer's life, because its end is what removes the extracted files.
    TreePadNodeContentImporter importer(QString(), FilePath(QStringLiteral("pics.hjt")), nullptr);
    extracted = importer.GetExtractionFolder();
    ASSERT_FALSE(extracted.isEmpty());
    EXPECT_TRUE(extracted.startsWith(importFolder)) << extracted.toStdString();
    EXPECT_TRUE(QFileInfo(extracted + QStringLiteral("1/bin/p.png")).isFile());
  }
  // Its own folder only: other imports running at the same time keep theirs.
  EXPECT_FALSE(QFileInfo::exists(extracted));
  // The pictures went where only the user can read them.
  const QString base = system.Path() + QStringLiteral("/kestrin-%1").arg(::getuid());
  EXPECT_TRUE(importFolder.startsWith(base + u'/')) << importFolder.toStdString();
  // Mode 0700 leaves nothing under this mask, while 0755 would leave the read and execute bits of
  // group and others.
  EXPECT_FALSE(QFileInfo(base).permissions() &
               (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther));
}

// Info-ZIP stores the picture; a changed byte of it fails the archive's check as it is
// extracted. The nodes come in without their pictures.
TEST_F(TreePadImportTest, ARefusedPictureArchiveCostsThePicturesNotTheNodes) {
  QDir().mkpath(FilePath(QStringLiteral("src/1/bin")));
  QFile picture(FilePath(QStringLiteral("src/1/bin/p.png")));
  ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
  picture.write("the picture's own bytes");
  picture.close();
  const QString zip = FilePath(QStringLiteral("pad.tpz"));
  // The switch -0 turns compression off. Otherwise the picture's text could not be searched for in
  // the archive's bytes.
  ASSERT_EQ(
      QProcess::execute(QStringLiteral("sh"),
                        {QStringLiteral("-c"),
                         QStringLiteral("cd '%1' && zip -0 -qr '%2' 1").arg(FilePath("src"), zip)}),
      0);
  QFile archive(zip);
  ASSERT_TRUE(archive.open(QIODevice::ReadWrite));
  QByteArray bytes = archive.readAll();
  const qsizetype at = bytes.indexOf("own bytes");
  ASSERT_GE(at, 0);
  // Replacing one letter by another keeps every length and offset intact, so only the stored
  // checksum no longer matches.
  bytes[at] = 'O';
  // Reading everything left the position at the end; without the seek the changed bytes would be
  // appended instead of overwriting the archive.
  archive.seek(0);
  archive.write(bytes);
  archive.close();

  EXPECT_EQ(Import("<treepad>\n" + Node("", "A", "0", "alpha") + Node("", "B", "1", "beta"),
                   QStringLiteral("pad.hjt")),
            ImportResult::kCommitted);
  const Lines outline = Outline(section_);
  EXPECT_NE(std::find(outline.begin(), outline.end(), "A"), outline.end());
  EXPECT_NE(std::find(outline.begin(), outline.end(), " B"), outline.end());
}

}  // namespace
}  // namespace Kestrin
