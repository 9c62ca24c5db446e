/*
 * Exercises the dialog through its public edits and by calling accept or reject directly, so no
 * test has to run a modal loop. Each test gets its own options, since the recent lists and the
 * relative link setting live there and would otherwise carry over. The checks cover what a caller
 * sees: the link, the caption, the OK button and the option lists. Expected links for paths
 * without a scheme come from FilePathToUri itself.
 */
#include "editor/hyperlink_dialog.h"

#include <gtest/gtest.h>

#include <QTest>

#include "interop/core_links.h"
#include "platform/test_application.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

class HyperlinkDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs the application object before the first widget is constructed.
    EnsureTestApplication();
    CreateOptions();
  }
  void TearDown() override { DestroyOptions(); }
};

// The steps run on one dialog, so each row starts from the caption and link the previous one left.
TEST_F(HyperlinkDialogTest, TheCaptionFollowsTheAddressUntilTheUserTakesIt) {
  enum Field { kAddress, kCaption, kCaptionLeft };
  struct Step {
    Field field;
    const char* text;
    const char* caption;
  };
  const Step steps[] = {
      {kAddress, "h", "h"},
      {kAddress, "http://a.example", "http://a.example"},
      {kCaption, "Mine", "Mine"},
      {kAddress, "http://b.example", "Mine"},
      // Emptied by the user: it stays empty while there is an address.
      {kCaptionLeft, "", ""},
      {kAddress, "http://c.example", ""},
      // No address and no caption: the caption follows again.
      {kAddress, "", ""},
      {kAddress, "w", "w"},
  };
  THyperlinkDialog dialog;
  // The last rows depend on that carried state. Clearing the address leaves "" as link and "" as
  // caption, which are equal, so the next "w" appears in both.
  for (const Step& step : steps) {
    if (step.field == kAddress) {
      dialog.GetLinkEdit()->setText(QString::fromLatin1(step.text));
    } else {
      // Changing the text alone does not run UpdateLink; the dialog compares it with the link at
      // the next address change.
      dialog.GetCaptionEdit()->setText(QString::fromLatin1(step.text));
      if (step.field == kCaptionLeft) Q_EMIT dialog.GetCaptionEdit()->editingFinished();
    }
    EXPECT_EQ(dialog.GetCaption(), step.caption) << step.text;
    EXPECT_EQ(dialog.GetOkButton()->isEnabled(), !dialog.GetLinkEdit()->text().isEmpty());
  }
}

// The table is checked in both directions, then the same rules are tried through the mail page
// with real key events.
TEST_F(HyperlinkDialogTest, MailLinksEncodeTheSubject) {
  struct Case {
    const char* address;
    const char* subject;
    const char* link;
  };
  // The examples of RFC 6068 split and join back to themselves.
  const Case cases[] = {
      {"mailto:chris@example.com", "", "mailto:chris@example.com"},
      {"mailto:infobot@example.com", "current-issue",
       "mailto:infobot@example.com?subject=current-issue"},
      {"mailto:infobot@example.com?body=send%20current-issue", "",
       "mailto:infobot@example.com?body=send%20current-issue"},
      {"mailto:joe@example.com?cc=bob@example.com&body=hello", "",
       "mailto:joe@example.com?cc=bob@example.com&body=hello"},
      {"mailto:?to=addr1@an.example,addr2@an.example", "",
       "mailto:?to=addr1@an.example,addr2@an.example"},
      {"mailto:gorby%25kremvax@example.com", "", "mailto:gorby%25kremvax@example.com"},
      {"mailto:user@example.org", "caf\xC3\xA9", "mailto:user@example.org?subject=caf%C3%A9"},
      {"mailto:a@b.example", "a&b#c%d", "mailto:a@b.example?subject=a%26b%23c%25d"},
      {"mailto:a@b.example", "two words", "mailto:a@b.example?subject=two%20words"},
      {"mailto:a@b.example?body=x", "s", "mailto:a@b.example?body=x&subject=s"},
      // A subject without an address makes no link.
      {"", "lonely", ""},
  };
  for (const Case& c : cases) {
    const QString subject = QString::fromUtf8(c.subject);
    EXPECT_EQ(JoinMailtoLink(c.address, subject), c.link) << c.link;
    // An empty address drops the subject, so "lonely" cannot be recovered from the empty link and
    // splitting is not checked.
    if (*c.address == '\0') continue;
    QString address;
    QString split;
    SplitMailtoLink(c.link, address, split);
    EXPECT_EQ(address, c.address) << c.link;
    EXPECT_EQ(split, subject) << c.link;
  }

  THyperlinkDialog dialog;
  dialog.SetPage(THyperlinkDialog::kMailPage);
  dialog.show();
  // A subject alone gives no link and leaves OK disabled, as that depends on the address.
  dialog.GetSubjectEdit()->setText("lonely");
  EXPECT_EQ(dialog.GetLink(), "");
  EXPECT_FALSE(dialog.GetOkButton()->isEnabled());
  // A letter typed into the empty address starts after the scheme.
  QTest::keyClick(dialog.GetAddressEdit(), Qt::Key_J, Qt::NoModifier);
  EXPECT_EQ(dialog.GetAddressEdit()->text(), "mailto:j");
  EXPECT_TRUE(dialog.GetOkButton()->isEnabled());
  // The field is neither empty nor wholly selected by now, so these keys are appended without a
  // second scheme.
  QTest::keyClicks(dialog.GetAddressEdit(), "o@x.example");
  EXPECT_EQ(dialog.GetLink(), "mailto:jo@x.example?subject=lonely");
  dialog.SetMailLink("mailto:a@b.example?subject=a%26b%23c%25d");
  EXPECT_EQ(dialog.GetSubjectEdit()->text(), "a&b#c%d");
  // Accepting joins the fields again, so the decoded subject must encode back to the same link.
  dialog.accept();
  EXPECT_EQ(dialog.GetLink(), "mailto:a@b.example?subject=a%26b%23c%25d");
}

// Checks the limit, the order and the handling of a repeated address, across several dialogs that
// share one option list.
TEST_F(HyperlinkDialogTest, OkKeepsSixtyFourRecentAddressesNewestFirst) {
  Options& options = *GetOptions();
  // Fills the list to its limit with the numbers 0 to 63, so the next new address has to push one
  // out.
  for (int i = 0; i < THyperlinkDialog::kRecentMax; ++i)
    options.recentAddresses << QStringLiteral("mailto:%1@x.example").arg(i);
  auto confirm = [](const QString& address) {
    THyperlinkDialog dialog;
    dialog.SetPage(THyperlinkDialog::kMailPage);
    dialog.GetAddressEdit()->setText(address);
    dialog.accept();
  };
  // The new address takes the front and number 63 falls off the end, which leaves 62 as the last
  // entry.
  confirm("mailto:new@x.example");
  ASSERT_EQ(options.recentAddresses.size(), 64);
  EXPECT_EQ(options.recentAddresses.first(), "mailto:new@x.example");
  EXPECT_EQ(options.recentAddresses.last(), "mailto:62@x.example");
  // An address already in the list moves to the front instead of being added twice, so the size
  // stays 64.
  confirm("mailto:30@x.example");
  EXPECT_EQ(options.recentAddresses.size(), 64);
  EXPECT_EQ(options.recentAddresses.first(), "mailto:30@x.example");
  EXPECT_EQ(options.recentAddresses.count("mailto:30@x.example"), 1);
  // Cancel changes nothing.
  THyperlinkDialog cancelled;
  cancelled.SetPage(THyperlinkDialog::kMailPage);
  cancelled.GetAddressEdit()->setText("mailto:other@x.example");
  // reject reaches done with another result, which skips the recording.
  cancelled.reject();
  EXPECT_EQ(options.recentAddresses.first(), "mailto:30@x.example");
}

// Before OK the caption echoes the typed path; accepting turns the link into a URI while the
// recent list keeps the path. The second dialog shows that a web address passes through unchanged.
TEST_F(HyperlinkDialogTest, APlainPathIsShownAsTypedAndStoredAsItsFileUri) {
  const QString path = QStringLiteral("/srv/notes/plan b.txt");
  THyperlinkDialog dialog;
  dialog.GetLinkEdit()->setText(path);
  EXPECT_EQ(dialog.GetCaption(), path);
  dialog.accept();
  EXPECT_EQ(dialog.GetLink(), FilePathToUri(path));
  EXPECT_TRUE(dialog.GetLink().startsWith("file://")) << dialog.GetLink().toStdString();
  EXPECT_EQ(GetOptions()->recentLinks.first(), path);

  THyperlinkDialog web;
  web.GetLinkEdit()->setText("https://example.com/a?b=c");
  web.accept();
  EXPECT_EQ(web.GetLink(), "https://example.com/a?b=c");
}

// Relative links are on in both cases, so the notebook file alone makes the difference. From
// "/data/notes" the picked folder is one level up and down again, "../projects/site".
TEST_F(HyperlinkDialogTest, TheFolderButtonGivesAFullPathWithoutANotebookFile) {
  GetOptions()->relativeLinks = true;
  struct Case {
    const char* notebook;
    const char* link;
  };
  for (const Case& c :
       {Case{"", "/data/projects/site"}, Case{"/data/notes/my.knb", "../projects/site"}}) {
    THyperlinkDialog dialog;
    dialog.SetNotebookFileName(QString::fromLatin1(c.notebook));
    QString title;
    // The file picker stays empty because it is not used here. The stub stands for a user choosing
    // a folder and keeps the title it was given.
    dialog.SetPickers({}, [&title](const QString& caption, QString& folder) {
      title = caption;
      folder = QStringLiteral("/data/projects/site");
      return true;
    });
    dialog.BrowseFolder();
    EXPECT_EQ(title, "Select Folder:");
    EXPECT_EQ(dialog.GetLinkEdit()->text(), c.link) << c.notebook;
    // The caption is the last part of the stored path, so it is the same for the full and the
    // relative form.
    EXPECT_EQ(dialog.GetCaption(), "site");
  }
}

}  // namespace
}  // namespace Kestrin
