/*
 * Runs link texts through the moves they make in practice: made for a notebook file, stored into a
 * notebook, taken out again, captioned and described. The notebook file and its folder come from
 * the fixture, while other paths such as /X/Work.knb are only text and no test creates them.
 * Results are mostly compared as whole texts or read back through the functions themselves, so the
 * tests do not depend on how a link is spelled. The last test turns to the holder class, which the
 * other tests use to look inside a parsed link.
 */
#include "sessions/app_link_utils.h"

#include <gtest/gtest.h>

#include "api/core_values.h"
#include "base/exceptions.h"
#include "interop/auto_uuid.h"
#include "sessions/test_notebook.h"

namespace Kestrin {
namespace {

using UuidPtr = KestrinCore::DestroyingPtr<KestrinCore::Uuid>;

class AppLinkUtilsTest : public NotebookTest {
 protected:
  // Fresh random ids for each test, owned by their holders. The links need no note or section of
  // that id to exist in the notebook.
  UuidPtr note_{CreateRandomUuid()};
  UuidPtr section_{CreateRandomUuid()};
};

TEST_F(AppLinkUtilsTest, StoringALinkIntoANotebook) {
  const QString notebook = NotebookFile();
  const QString folder = folder_.path();
  struct Case {
    QString linkedFile;
    bool makeRelative;
    QString storedFile;  // empty: internal
  };
  // The first two rows lead into the storing notebook itself: it becomes internal even when a
  // relative path is asked for, and a trailing slash does not make it another file. A file below
  // the folder shortens to Work/B.knb. The last expectation is computed, since the way up from the
  // folder to /elsewhere depends on where the folder lies.
  const Case cases[] = {
      {notebook, true, QString()},
      {notebook + u'/', false, QString()},
      // Linux file names differ by letter case: this is another notebook.
      {folder + QStringLiteral("/test.knb"), false, folder + QStringLiteral("/test.knb")},
      {folder + QStringLiteral("/Work/B.knb"), false, folder + QStringLiteral("/Work/B.knb")},
      {folder + QStringLiteral("/Work/B.knb"), true, QStringLiteral("Work/B.knb")},
      {QStringLiteral("/elsewhere/C.knb"), true,
       QDir(folder).relativeFilePath(QStringLiteral("/elsewhere/C.knb"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linkedFile.toStdString());
    const QString link = CreateAppLinkText(c.linkedFile, *note_, QString(), QStringLiteral("Plan"));
    const QString stored = ConvertAppLinkText(link, notebook, c.makeRelative);
    // This must hold before the next checks mean anything: for an invalid link GetAppLinkFileName
    // returns the whole text, and the mismatch would point to the wrong cause.
    ASSERT_TRUE(IsValidAppLink(stored));
    EXPECT_EQ(GetAppLinkFileName(stored), c.storedFile);
    EXPECT_EQ(GetAppLinkCaption(stored), QStringLiteral("Plan"));
    const AutoAppLink parsed(stored);
    EXPECT_TRUE(UuidEquals(parsed->GetNoteId(), *note_));
    // Opened from the notebook, it names the file it was made for.
    EXPECT_EQ(GetAppLinkNotebookFileName(*parsed, notebook),
              c.storedFile.isEmpty() ? notebook : QDir::cleanPath(c.linkedFile));
  }
}

// Resolving and converting undo each other for a link into the same notebook.
TEST_F(AppLinkUtilsTest, TakingALinkOutAndStoringItBack) {
  const QString internal = CreateInternalAppLinkText(*note_, QStringLiteral("p1"), QString());
  const QString resolved = ResolveAppLinkText(internal, NotebookFile());
  EXPECT_EQ(GetAppLinkFileName(resolved), NotebookFile());
  // Comparing whole texts also proves that the paragraph id p1 survived both moves.
  EXPECT_EQ(ConvertAppLinkText(resolved, NotebookFile(), true), internal);

  // Tag links keep their tag through both moves.
  const QString tag = CreateTagAppLinkText(NotebookFile(), QStringLiteral("urgent"));
  const QString internalTag = ConvertAppLinkText(tag, NotebookFile(), true);
  EXPECT_TRUE(AutoAppLink(internalTag)->IsInternal());
  EXPECT_TRUE(AutoAppLink(internalTag)->IsTagLink());
  EXPECT_EQ(ResolveAppLinkText(internalTag, NotebookFile()), tag);

  // Texts that are no links pass unchanged.
  const QString web = QStringLiteral("https://example.com/page");
  EXPECT_EQ(ConvertAppLinkText(web, NotebookFile(), true), web);
  EXPECT_EQ(ResolveAppLinkText(web, NotebookFile()), web);
  EXPECT_EQ(GetAppLinkCaption(web), QString());
  EXPECT_EQ(GetAppLinkFileName(web), web);
  EXPECT_EQ(SetAppLinkCaption(web, QStringLiteral("x")), web);
  EXPECT_FALSE(LooksLikeAppLink(web));
  // Makes sure that the quick tests recognise a link without a notebook part, and that a note link
  // is not taken for a section link.
  EXPECT_TRUE(LooksLikeNoteLink(internal));
  EXPECT_FALSE(LooksLikeSectionLink(internal));
}

TEST_F(AppLinkUtilsTest, CaptionsAndDescriptions) {
  const QString section =
      CreateSectionAppLinkText(QStringLiteral("/X/Work.knb"), *section_, QStringLiteral("Inbox"));
  // The ampersand and the spaces must come back as typed, not as separators or escapes.
  const QString captioned = SetAppLinkCaption(section, QStringLiteral("In & out"));
  EXPECT_EQ(GetAppLinkCaption(captioned), QStringLiteral("In & out"));
  EXPECT_EQ(GetAppLinkCaption(RemoveAppLinkCaption(captioned)), QString());

  struct Case {
    QString link;
    QString shown;
  };
  // The title in the description is the file name without folder and extension, and the path with
  // backslashes shows that these count as separators on this system too. A tag link names neither
  // a note nor a section, so its bare notebook part is shown.
  const Case cases[] = {
      {CreateInternalAppLinkText(*note_, QString(), QString()),
       QStringLiteral("Note in this notebook")},
      {ConvertAppLinkText(section, QStringLiteral("/X/Work.knb"), false),
       QStringLiteral("Section in this notebook")},
      {CreateAppLinkText(QStringLiteral("/X/Projects.knb"), *note_, QString(), QString()),
       QStringLiteral("Note in 'Projects' notebook")},
      {CreateAppLinkText(QStringLiteral("C:\\X\\Projects.knb"), *note_, QString(), QString()),
       QStringLiteral("Note in 'Projects' notebook")},
      {section, QStringLiteral("Section in 'Work' notebook")},
      {CreateTagAppLinkText(QStringLiteral("/X/Work.knb"), QStringLiteral("t")),
       QStringLiteral("/X/Work.knb")},
      {QStringLiteral("plain <text>"), QStringLiteral("plain <text>")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetAppLinkDisplayText(c.link), c.shown) << c.link.toStdString();
  EXPECT_EQ(GetAppLinkDisplayHtml(QStringLiteral("plain <text>")),
            QStringLiteral("plain &lt;text&gt;"));

  EXPECT_EQ(GetQuickNotesTargetCaption(QStringLiteral("nothing")), QStringLiteral("[None]"));
  // Here the notebook appears with its extension, Work.knb, unlike the title Work in the
  // descriptions above.
  EXPECT_EQ(GetQuickNotesTargetCaption(section), QStringLiteral("\"Inbox\" (Work.knb)"));
  EXPECT_THROW(
      GetQuickNotesTargetCaption(CreateAppLinkText(NotebookFile(), *note_, QString(), QString())),
      NotImplementedException);
}

TEST_F(AppLinkUtilsTest, HolderOwnsExactlyOneLink) {
  // A default holder is not null: it holds a valid internal link that names no note.
  const AutoAppLink empty;
  EXPECT_TRUE(empty->IsValid());
  EXPECT_TRUE(empty->IsInternal());
  EXPECT_FALSE(empty->HasNoteId());

  AutoAppLink held = CreateNoteAutoAppLink(NotebookFile(), *note_, QStringLiteral("Plan"));
  KestrinCore::AppLink* before = held.Get();
  const AutoAppLink equal(*held);
  held = *equal;
  // Assigning an equal link keeps the held object, so pointers taken from Get stay good. The
  // different link assigned next replaces it.
  EXPECT_EQ(held.Get(), before);
  held = *empty;
  EXPECT_NE(held.Get(), before);
  EXPECT_FALSE(held->HasNoteId());
  // Resetting to the pointer already held must not delete it; the holder goes on owning it.
  held.Reset(held.Get());
  EXPECT_THROW(held.Reset(nullptr), InvalidArgumentException);
  // Text that cannot be parsed gives a holder with an invalid link instead of raising.
  EXPECT_FALSE(AutoAppLink(QStringLiteral("no link"))->IsValid());
  EXPECT_EQ(AppLinkToText(*equal),
            CreateAppLinkText(NotebookFile(), *note_, QString(), QStringLiteral("Plan")));
}

}  // namespace
}  // namespace Kestrin
