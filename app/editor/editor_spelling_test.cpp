// Spelling in the note editor page with a real dictionary, converted from the system's Hunspell
// files: a misspelt word comes with suggestions, and once added to the dictionary it is no
// longer marked.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QWebEngineContextMenuRequest>

#include "editor/chromium_rich_editor_adaptor.h"
#include "editor/editor_page_test_support.h"
#include "settings/dictionary_packages.h"

namespace Kestrin {
namespace {

using namespace page_test;

// Used both as the base name of the .bdic file and as the language set on the profile. The two
// must agree, since the engine finds a dictionary by its file name.
constexpr char kDictionary[] = "en-US-10-1";

// Run alone (see CMakeLists.txt): under a full parallel run the engine often gives up on its
// graphics and the dictionary never loads.
TEST(DISABLED_ChromiumRichEditorAdaptorSpellingTest, AMisspeltWordHasSuggestionsUntilItIsAdded) {
  InOwnProcess([] {
    // Runs once the temporary home is in place, so the dictionaries folder is resolved there, and
    // before the engine starts. A failed ASSERT leaves only this inner lambda, not the scenario
    // around it.
    PageRun run([] {
      ASSERT_TRUE(QDir().mkpath(GetDictionariesFolder()));
      ASSERT_EQ(
          QProcess::execute(
              KESTRIN_CONVERT_DICT,
              {QStringLiteral(KESTRIN_HUNSPELL_DIR "/en_US.dic"),
               QDir(GetDictionariesFolder()).filePath(QStringLiteral("%1.bdic").arg(kDictionary))}),
          0);
      PrepareSpellChecking();
    });
    QWebEngineProfile* profile = GetBrowserProfile();
    profile->setSpellCheckEnabled(true);
    profile->setSpellCheckLanguages({QString::fromLatin1(kDictionary)});
    // With this policy a right click emits customContextMenuRequested instead of opening a menu;
    // contextAt waits for that signal.
    run.browser->setContextMenuPolicy(Qt::CustomContextMenu);
    ASSERT_TRUE(run.Open(QStringLiteral("6f1a3b0e-3a43-4c6b-9d0f-0a0b0c0d0e11"),
                         QStringLiteral("6f1a3b0e-3a43-4c6b-9d0f-0a0b0c0d0e12"),
                         "<p style='font-size:40px'>house hause</p>"));
    ChromiumRichEditorAdaptor editor(run.browser.get());
    editor.SetCheckSpellingAsYouType(true);
    RunScript(run.Page(), "editor.editor_.focus(); editor.moveCaretToEnd();");

    // Right-clicks the middle of the word at the index and returns the menu request, or null if
    // none comes within 5 seconds. The script finds the word by adding up the lengths of the words
    // before it and one space for each: in "house hause", index 1 starts at 5 + 1 = 6 and ends at
    // 11.
    auto contextAt = [&](int index) {
      const QVariantList point =
          RunScript(run.Page(),
                    QStringLiteral("var t = editor.root_().querySelector('p').firstChild;"
                                   "var words = t.data.split(' '); var start = 0;"
                                   "for (var i = 0; i < %1; ++i) start += words[i].length + 1;"
                                   "var r = document.createRange(); r.setStart(t, start);"
                                   "r.setEnd(t, start + words[%1].length);"
                                   "var b = r.getBoundingClientRect();"
                                   "[b.left + b.width / 2, b.top + b.height / 2]")
                        .arg(index))
              .toList();
      // When the script gives no pair of numbers, the click falls on the corner (0, 0).
      const QPoint at = point.size() == 2 ? QPoint(point[0].toInt(), point[1].toInt()) : QPoint();
      // The web view passes input to an inner widget that is its focus proxy, so the mouse events
      // have to be sent to that widget to reach the page.
      QWidget* target = run.browser->focusProxy() ? run.browser->focusProxy() : run.browser.get();
      bool requested = false;
      // Connected before the press so that no signal is missed, and disconnected before the return
      // because the slot writes to a local variable.
      const QMetaObject::Connection connection =
          QObject::connect(run.browser.get(), &QWidget::customContextMenuRequested,
                           [&](const QPoint&) { requested = true; });
      QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::RightButton,
                        Qt::RightButton, Qt::NoModifier);
      QCoreApplication::sendEvent(target, &press);
      QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::RightButton,
                          Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(target, &release);
      WaitFor([&] { return requested; }, 5000);
      QObject::disconnect(connection);
      // The request belongs to the view and describes the latest click, so its values must be read
      // before contextAt runs again.
      return requested ? run.browser->lastContextMenuRequest() : nullptr;
    };

    // The dictionary loads in the background, slowly on a busy machine: ask until the word is
    // marked.
    QWebEngineContextMenuRequest* request = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
          // Kept outside the lambda so that the checks after the wait read the request that met
          // the condition. A try without a menu uses up to 5 of the 90 seconds.
          request = contextAt(1);
          return request && request->misspelledWord() == "hause";
        },
        90000));
    EXPECT_TRUE(request->spellCheckerSuggestions().contains("house"))
        << request->spellCheckerSuggestions().join(' ').toStdString();
    // The correctly spelt neighbour must be unmarked, which shows that the engine tells the two
    // words apart.
    request = contextAt(0);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->misspelledWord(), "");

    editor.AddWordToDictionary("hause");
    EXPECT_TRUE(WaitFor(
        [&] {
          request = contextAt(1);
          // The null test matters here: a click that brought no menu must not pass for a word that
          // is no longer marked.
          return request && request->misspelledWord().isEmpty();
        },
        45000));
  });
}

}  // namespace
}  // namespace Kestrin
