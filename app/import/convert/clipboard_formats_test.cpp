/*
 * Checks the clipboard helpers at three levels: format numbers and bytes against plain QMimeData
 * objects, a ClipboardSession against the application's own clipboard, and, in a suite that is
 * disabled by default, offers exchanged with xclip on an X server. FragmentOf undoes the HTML
 * envelope so that tests can compare the fragment with the bytes that went in. Tests that go
 * through the application's clipboard need EnsureTestApplication first, because Qt has no
 * clipboard without an application object.
 */
#include "import/convert/clipboard_formats.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <vector>

#include "platform/test_application.h"

namespace Kestrin {
namespace {

// The envelope's StartFragment offset lies 20 bytes before the fragment's first byte and its
// EndFragment offset 18 bytes past the last one, so both are corrected here. Offsets count bytes,
// which is why the cut is made in the byte array and not in a decoded string.
QByteArray FragmentOf(const QByteArray& envelope) {
  auto offset = [&](const char* field) {
    // The colon and eight digits are part of the pattern so that the same word elsewhere in the
    // envelope is passed over; "00000103" is read as 103.
    const QRegularExpressionMatch match =
        QRegularExpression(QString::fromLatin1(field) + QStringLiteral(":(\\d{8})"))
            .match(QString::fromLatin1(envelope));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
  };
  const int start = offset("StartFragment") + 20;
  const int end = offset("EndFragment") - 18;
  return envelope.mid(start, end - start);
}

TEST(ClipboardFormatsTest, GettersRegisterTheirTypeNameOnceForTheProcess) {
  const ClipboardFormat first = TextClipboardFormat();
  // Taken after the first getter call, so the name is registered by now and asking again must not
  // raise the count.
  const size_t count = GetRegisteredClipboardFormatCount();
  EXPECT_EQ(TextClipboardFormat(), first);
  EXPECT_EQ(RegisterClipboardFormatName(u"Kestrin:Text"), first);
  EXPECT_EQ(GetRegisteredClipboardFormatCount(), count);
  EXPECT_NE(first, 0u);
  struct Case {
    ClipboardFormat (*getter)();
    const char* name;
  };
  const Case cases[] = {
      {NotesCutClipboardFormat, "Kestrin:NotesCut"},
      {FlatNotesSelectionClipboardFormat, "Kestrin:FlatNotesSelection"},
      {NotesSelectionClipboardFormat, "Kestrin:NotesSelection"},
      {NotesSourceClipboardFormat, "Kestrin:NotesSource"},
      {LinkClipboardFormat, "Kestrin:Link"},
      {TextClipboardFormat, "Kestrin:Text"},
      {EmbedSourceClipboardFormat, "Embed Source"},
      {RtfClipboardFormat, "text/rtf"},
      {HtmlClipboardFormat, "text/html"},
      {OwnerLinkClipboardFormat, "OwnerLink"},
      {JpegClipboardFormat, "image/jpeg"},
      {PngClipboardFormat, "image/png"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetClipboardFormatName(c.getter()), QString::fromLatin1(c.name));
  // 0 stands for no format; an empty name is what makes the readers and writers give up early.
  EXPECT_EQ(GetClipboardFormatName(0), QString());
}

TEST(ClipboardFormatsTest, WritesTextsWithTheirZeroAndReadsFormatsIntoStreams) {
  QMimeData data;
  SetClipboardUtf8(" ", NotesCutClipboardFormat(), data);
  SetClipboardUtf8("", LinkClipboardFormat(), data);
  EXPECT_EQ(data.data(QStringLiteral("Kestrin:NotesCut")), QByteArray(" \0", 2));
  EXPECT_FALSE(data.hasFormat(QStringLiteral("Kestrin:Link")));

  QBuffer selection;
  selection.setData("\x01\x02\x03");
  selection.open(QIODevice::ReadWrite);
  // With the position at the end, the three bytes arrive only if the writer goes back to the start
  // itself.
  selection.seek(3);
  SetClipboardStream(selection, NotesSelectionClipboardFormat(), data);
  EXPECT_EQ(data.data(QStringLiteral("Kestrin:NotesSelection")), "\x01\x02\x03");

  QBuffer stream;
  stream.open(QIODevice::ReadWrite);
  // Leaves the position at 3, so the three bytes read from the clipboard land behind "old" and not
  // over it.
  stream.write("old");
  EXPECT_TRUE(ReadClipboardFormat(stream, NotesSelectionClipboardFormat(), &data));
  EXPECT_EQ(stream.pos(), 0);
  EXPECT_EQ(stream.data(), "old\x01\x02\x03");
  // The empty text above put no Link format there, so the read fails before the stream is touched.
  EXPECT_FALSE(ReadClipboardFormat(stream, LinkClipboardFormat(), &data));
  EXPECT_EQ(stream.data(), "old\x01\x02\x03");

  // 13 characters and the zero make 14 bytes; the explicit length below keeps the zero, at which
  // the QByteArray constructor would otherwise stop.
  SetClipboardUtf8("/home/u/a.knb", NotesSourceClipboardFormat(), data);
  EXPECT_EQ(GetClipboardFormatUtf8(NotesSourceClipboardFormat(), &data),
            QByteArray("/home/u/a.knb\0", 14));
  // Set without the helper, as another program would do it. 0xFF occurs in no valid UTF-8 and
  // comes back as U+FFFD, so two bytes become four.
  data.setData(QStringLiteral("Kestrin:Link"), "a\xFF");
  EXPECT_EQ(GetClipboardFormatUtf8(LinkClipboardFormat(), &data), "a\xEF\xBF\xBD");
  EXPECT_EQ(GetClipboardFormatUtf8(FlatNotesSelectionClipboardFormat(), &data), QByteArray());
}

TEST(ClipboardFormatsTest, TellsWhetherThereIsSomethingToPaste) {
  auto with = [](const std::function<void(QMimeData&)>& fill) {
    auto data = std::make_unique<QMimeData>();
    fill(*data);
    return data;
  };
  struct Case {
    const char* what;
    std::unique_ptr<QMimeData> data;
    bool nothing;
  };
  // Filled by push_back because an initializer list would have to copy its elements, which the
  // unique_ptr member forbids.
  std::vector<Case> cases;
  cases.push_back({"empty", with([](QMimeData&) {}), true});
  cases.push_back({"text", with([](QMimeData& d) { d.setText(QStringLiteral("x")); }), false});
  cases.push_back({"bitmap",
                   with([](QMimeData& d) { d.setImageData(QImage(2, 2, QImage::Format_RGB32)); }),
                   false});
  cases.push_back({"embedded object",
                   with([](QMimeData& d) { d.setData(QStringLiteral("Embed Source"), "x"); }),
                   false});
  cases.push_back({"files", with([](QMimeData& d) {
                     d.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
                   }),
                   false});
  cases.push_back({"only html",
                   with([](QMimeData& d) { d.setData(QStringLiteral("text/html"), "<b>x</b>"); }),
                   false});
  cases.push_back({"only rtf",
                   with([](QMimeData& d) { d.setData(QStringLiteral("text/rtf"), "{\\rtf1 x}"); }),
                   false});
  cases.push_back({"only png",
                   with([](QMimeData& d) { d.setData(QStringLiteral("image/png"), "\x89PNG"); }),
                   false});
  cases.push_back(
      {"only a format nothing reads",
       with([](QMimeData& d) { d.setData(QStringLiteral("application/x-other"), "x"); }), true});
  for (const Case& c : cases)
    EXPECT_EQ(ClipboardHasNothingToPaste(c.data.get()), c.nothing) << c.what;
  EXPECT_TRUE(ClipboardHasNothingToPaste(nullptr));
}

// The desktop's clipboard answers each question with a round trip to the display server while
// it is empty: the commands' states, updated after every key, ask for its formats once.
TEST(ClipboardFormatsTest, AsksAnEmptyClipboardForItsFormatsOnce) {
  class Counted : public QMimeData {
   public:
    // QMimeData answers hasFormat from formats(), so a separate question for each type would show
    // up here as a higher count.
    QStringList formats() const override {
      ++asked;
      return QMimeData::formats();
    }
    mutable int asked = 0;
  };
  Counted empty;
  EXPECT_TRUE(ClipboardHasNothingToPaste(&empty));
  EXPECT_EQ(empty.asked, 1);
  Counted picture;
  picture.setData(QStringLiteral("image/jpeg"), "\xFF\xD8");
  EXPECT_FALSE(ClipboardHasNothingToPaste(&picture));
  EXPECT_EQ(picture.asked, 1);
}

TEST(ClipboardFormatsTest, WrapsOfferedHtmlWithTheBrowsersSourceAddress) {
  QMimeData data;
  EXPECT_EQ(GetClipboardHtml(&data), QByteArray());
  // The accented letter takes two bytes in UTF-8, so the fragment comes out whole only if the
  // envelope's offsets count bytes, not characters.
  data.setData(QStringLiteral("text/html"), "<p>caf\xC3\xA9</p>");
  EXPECT_TRUE(GetClipboardHtml(&data).contains("SourceURL:\n"));
  data.setData(QStringLiteral("chromium/x-source-url"), "https://example.org/page");
  const QByteArray envelope = GetClipboardHtml(&data);
  EXPECT_TRUE(envelope.contains("SourceURL:https://example.org/page\n"));
  EXPECT_EQ(FragmentOf(envelope), "<p>caf\xC3\xA9</p>");

  // Firefox writes its address, and older versions their HTML, as UTF-16.
  QMimeData firefox;
  const QString html = QStringLiteral("<b>x</b>");
  firefox.setData(QStringLiteral("text/html"),
                  QByteArray("\xFF\xFE") +
                      QByteArray(reinterpret_cast<const char*>(html.utf16()), html.size() * 2));
  // No byte-order mark here: the letter "h" followed by a zero byte marks the text as
  // little-endian UTF-16, and the title after the line break must not reach the envelope.
  const QString url = QStringLiteral("https://mozilla.example/\ntitle");
  firefox.setData(QStringLiteral("text/x-moz-url-priv"),
                  QByteArray(reinterpret_cast<const char*>(url.utf16()), url.size() * 2));
  const QByteArray fromFirefox = GetClipboardHtml(&firefox);
  EXPECT_TRUE(fromFirefox.contains("SourceURL:https://mozilla.example/\n"))
      << fromFirefox.constData();
  EXPECT_EQ(FragmentOf(fromFirefox), "<b>x</b>");
}

TEST(ClipboardFormatsTest, RetriesABusyClipboardThreeTimesAndRaisesTheFourthFailure) {
  std::vector<int> waits;
  // Records the waits instead of sleeping, so the test can check their lengths without taking that
  // long.
  auto wait = [&](int milliseconds) { waits.push_back(milliseconds); };
  int calls = 0;
  RetryClipboardAccess(
      [&] {
        // Calls 1 to 3 fail and the 4th succeeds, which leaves three waits, each 100 ms longer
        // than the one before.
        if (++calls < 4) throw ClipboardBusyException();
      },
      wait);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(waits, (std::vector<int>{100, 200, 300}));

  waits.clear();
  calls = 0;
  EXPECT_THROW(RetryClipboardAccess(
                   [&] {
                     ++calls;
                     throw ClipboardBusyException();
                   },
                   wait),
               ClipboardBusyException);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(waits, (std::vector<int>{100, 200, 300}));

  calls = 0;
  EXPECT_THROW(RetryClipboardAccess(
                   [&] {
                     // An exception other than the busy one must pass through at once, without a
                     // retry.
                     ++calls;
                     throw InvalidOperationException();
                   },
                   wait),
               InvalidOperationException);
  EXPECT_EQ(calls, 1);
}

TEST(ClipboardFormatsTest, SessionPutsItsDataOnTheClipboardWhenItCloses) {
  EnsureTestApplication();
  {
    // The destructor at the end of this block hands the data over; nothing of this session is on
    // the clipboard before that.
    ClipboardSession session;
    session.Data().setText(QStringLiteral("note text"));
    SetClipboardUtf8(" ", TextClipboardFormat(), session.Data());
  }
  const QMimeData* current = CurrentClipboardData();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->text(), QStringLiteral("note text"));
  EXPECT_EQ(GetClipboardFormatUtf8(TextClipboardFormat()), QByteArray(" \0", 2));
  EXPECT_FALSE(ClipboardHasNothingToPaste());
}

// The desktop's clipboard is another process's to read: a real X server and xclip.
class DISABLED_X11ClipboardTest : public ::testing::Test {
 protected:
  // GoogleTest skips a suite whose name starts with DISABLED_ unless disabled tests are asked for.
  // A failed assertion here keeps the test body from running on another platform plugin.
  void SetUp() override {
    EnsureTestApplication();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  }
  // Runs xclip while this process keeps answering the X server's selection requests.
  static QByteArray RunXclip(const QStringList& arguments) {
    QProcess xclip;
    QEventLoop loop;
    QObject::connect(&xclip, &QProcess::finished, &loop, &QEventLoop::quit);
    // Ends the wait after ten seconds if xclip hangs. A program that could not be started sends no
    // finished signal either, so the loop then runs to this limit and the output is empty.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    xclip.start(QStringLiteral("xclip"), arguments);
    loop.exec();
    EXPECT_EQ(xclip.state(), QProcess::NotRunning);
    return xclip.readAllStandardOutput();
  }
};

TEST_F(DISABLED_X11ClipboardTest, OtherProgramsSeeTheProgramsOffers) {
  {
    ClipboardSession session;
    session.Data().setText(QStringLiteral("plain"));
    session.Data().setData(GetClipboardFormatName(HtmlClipboardFormat()), "<b>bold</b>");
    SetClipboardUtf8(" ", TextClipboardFormat(), session.Data());
  }
  const QByteArray targets =
      RunXclip({QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                QStringLiteral("TARGETS"), QStringLiteral("-o")});
  const QList<QByteArray> offered = targets.split('\n');
  for (const char* type : {"text/html", "text/plain", "Kestrin:Text"})
    EXPECT_TRUE(offered.contains(type)) << type << " in " << targets.constData();
  EXPECT_EQ(RunXclip({QStringLiteral("-selection"), QStringLiteral("clipboard"),
                      QStringLiteral("-t"), QStringLiteral("text/html"), QStringLiteral("-o")}),
            "<b>bold</b>");
}

TEST_F(DISABLED_X11ClipboardTest, HtmlThatXclipOffersComesBackInTheEnvelope) {
  const QByteArray html = "<p>from <i>xclip</i> \xE2\x80\x94 caf\xC3\xA9</p>";
  // Nothing of this process's own stays offered while xclip takes the clipboard over.
  QGuiApplication::clipboard()->clear();
  // An empty answer here means that the envelope found below came from xclip.
  ASSERT_EQ(GetClipboardHtml(), QByteArray());
  QProcess xclip;
  // In the foreground, so that this test owns the process and ends it.
  xclip.start(QStringLiteral("xclip"),
              {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
               QStringLiteral("-t"), QStringLiteral("text/html"), QStringLiteral("-i")});
  ASSERT_TRUE(xclip.waitForStarted());
  xclip.write(html);
  xclip.closeWriteChannel();
  QByteArray envelope;
  // Polls at most 100 times at 50 ms, about five seconds. The event loop must run between the
  // tries, so that Qt learns of the clipboard's new owner.
  for (int attempt = 0; attempt < 100 && envelope.isEmpty(); ++attempt) {
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    envelope = GetClipboardHtml();
  }
  xclip.kill();
  xclip.waitForFinished();
  ASSERT_FALSE(envelope.isEmpty());
  EXPECT_TRUE(envelope.startsWith("Version:1.0\nStartHTML:00000103\n"));
  EXPECT_EQ(FragmentOf(envelope), html);
}

}  // namespace
}  // namespace Kestrin
