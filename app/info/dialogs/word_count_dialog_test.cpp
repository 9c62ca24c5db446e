/*
 * Runs the form through its host, once with figures and once with null, and compares the four
 * label texts.
 */
#include "info/dialogs/word_count_dialog.h"

#include <gtest/gtest.h>

#include "commands/dialog_test_support.h"
#include "platform/test_application.h"
#include "views/view_command_services.h"

namespace Kestrin {
namespace {

QStringList Values(const TWordCountDialog& dialog) {
  return {dialog.WordsLabel->text(), dialog.CharactersLabel->text(),
          dialog.CharactersWithSpacesLabel->text(), dialog.ParagraphsLabel->text()};
}

// The host writes the four figures in their order; without figures the designed zeros stay.
TEST(WordCountDialogTest, TheHostShowsTheFiguresInTheirLabels) {
  EnsureTestApplication();
  const std::shared_ptr<WordCountDialogHost> host = MakeWordCountDialogHost();
  ASSERT_NE(host, nullptr);
  // Four different numbers, so that two swapped labels would show.
  const WordCountFigures figures{12, 50, 61, 3};
  struct Case {
    const WordCountFigures* figures;
    QStringList expected;
  } cases[] = {{&figures, {"12", "50", "61", "3"}}, {nullptr, {"0", "0", "0", "0"}}};
  for (const Case& c : cases) {
    QStringList shown;
    // Registered before Run, which blocks until the form is closed. The texts are copied out here
    // because the form is gone once Run returns.
    AnswerNextDialog<TWordCountDialog>([&](TWordCountDialog& dialog) {
      shown = Values(dialog);
      dialog.CloseButton->click();
    });
    host->Run(nullptr, c.figures);
    EXPECT_EQ(shown, c.expected);
  }
}

}  // namespace
}  // namespace Kestrin
