// A real dictionary, converted from the system's Hunspell files, installed from a package and
// used by a headless browser page.
#include <zip.h>
#include <QMouseEvent>
#include <QProcess>
#include <QTimer>
#include <QWebEngineContextMenuRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <functional>

#include "settings/dictionary_packages.h"
#include "settings/settings_test_fixture.h"
#include "startup/browser_test_support.h"

namespace Kestrin {
namespace {

// Writes a new archive holding one file under entryName. It returns void because the ASSERT macros
// leave a function with a plain return.
void ZipFile(const QString& zipName, const QString& file, const char* entryName) {
  int error = 0;
  zip_t* archive =
      zip_open(QFile::encodeName(zipName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  // libzip reads the file only when the archive is closed, so it must stay in place until then.
  // The -1 takes it to its end, and a successful add hands the source over to the archive.
  zip_source_t* source = zip_source_file(archive, QFile::encodeName(file).constData(), 0, -1);
  ASSERT_GE(zip_file_add(archive, entryName, source, 0), 0);
  ASSERT_EQ(zip_close(archive), 0);
}

using SpellCheckingTest = SettingsTest;

// Takes a dictionary the whole way: convert, pack, install, resolve its name, then right-click
// words in a live page and read what the engine calls misspelt. The package and the custom word
// are in place before the application and the profile are made.
TEST_F(SpellCheckingTest, APageMarksAMisspeltWordButNotOneOfTheCustomDictionary) {
  const QString converted = home_.path() + "/en-US-10-1.bdic";
  ASSERT_EQ(QProcess::execute(KESTRIN_CONVERT_DICT,
                              {QStringLiteral(KESTRIN_HUNSPELL_DIR "/en_US.dic"), converted}),
            0);
  const QString package = home_.path() + "/en-US.zip";
  ZipFile(package, converted, "en-US-10-1.bdic");
  ASSERT_TRUE(InstallDictionaryPackage(package, [](const QString&) {}));
  WriteCustomDictionary({"Kestrinword"});
  PrepareSpellChecking();
  EnsureApplication();

  Options options;
  const QStringList languages = ResolveSpellCheckLanguages(options.GetSpellingDictionaries());
  // Qt WebEngine finds a dictionary by its file name without .bdic, so the resolved name has to
  // carry the -10-1 part.
  ASSERT_EQ(languages, QStringList{"en-US-10-1"});
  QWebEngineProfile profile(QStringLiteral("Kestrin"));
  profile.setPersistentStoragePath(GetBrowserCacheFolder());
  profile.setSpellCheckEnabled(true);
  profile.setSpellCheckLanguages(languages);
  // Declared after the profile so that it is destroyed first; a page must not outlive its profile.
  QWebEnginePage page(&profile);
  QWebEngineView view;
  view.setPage(&page);
  view.setContextMenuPolicy(Qt::CustomContextMenu);
  view.resize(800, 400);
  view.show();
  bool loaded = false;
  QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool ok) { loaded = ok; });
  page.setHtml(
      "<html><body style='font-size:40px'><div id='e' contenteditable spellcheck='true'>"
      "house Kestrinword qwzxyvb</div></body></html>");
  ASSERT_TRUE(WaitFor([&] { return loaded; }, 20000));
  RunScript(page,
            "var e = document.getElementById('e'); e.focus();"
            "var s = window.getSelection(); s.selectAllChildren(e); s.collapseToEnd();");

  // The word's centre in the page, asked of the page itself.
  auto wordCentre = [&](int index) {
    // The range counts characters: for word 2 the start is (5 + 1) + (11 + 1) = 18 and the end is
    // 25.
    const QVariantList point =
        RunScript(page, QString("var t = document.getElementById('e').firstChild;"
                                "var words = t.data.split(' '); var start = 0;"
                                "for (var i = 0; i < %1; ++i) start += words[i].length + 1;"
                                "var r = document.createRange(); r.setStart(t, start);"
                                "r.setEnd(t, start + words[%1].length);"
                                "var b = r.getBoundingClientRect();"
                                "[b.left + b.width / 2, b.top + b.height / 2]")
                            .arg(index))
            .toList();
    return point.size() == 2 ? QPoint(point[0].toInt(), point[1].toInt()) : QPoint();
  };
  auto misspeltAt = [&](int index) {
    // The engine takes its input in a child widget, which is the view's focus proxy.
    QWidget* target = view.focusProxy() ? view.focusProxy() : &view;
    const QPoint position = wordCentre(index);
    bool requested = false;
    QMetaObject::Connection connection = QObject::connect(
        &view, &QWidget::customContextMenuRequested, [&](const QPoint&) { requested = true; });
    QMouseEvent press(QEvent::MouseButtonPress, position, target->mapToGlobal(position),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, position, target->mapToGlobal(position),
                        Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
    WaitFor([&] { return requested; }, 5000);
    // The handler refers to a local flag and each poll connects anew, so it must be gone before
    // the return.
    QObject::disconnect(connection);
    QWebEngineContextMenuRequest* request = view.lastContextMenuRequest();
    // The question mark tells a click that got no answer from an empty word, which means that the
    // spelling was accepted.
    return requested && request != nullptr ? request->misspelledWord() : QString("?");
  };

  // The dictionary loads in the background; ask until the misspelt word is marked.
  QString misspelt;
  ASSERT_TRUE(WaitFor([&] { return (misspelt = misspeltAt(2)) == "qwzxyvb"; }, 30000))
      << misspelt.toStdString();
  // Empty answers prove something only after word 2 was marked, since no word is marked before the
  // dictionary has loaded.
  EXPECT_EQ(misspeltAt(0), "");
  EXPECT_EQ(misspeltAt(1), "");
}

}  // namespace
}  // namespace Kestrin
