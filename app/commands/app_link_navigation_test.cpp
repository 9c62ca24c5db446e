/*
 * Follows app links through OpenAppLinkInActiveWindow and checks which notebook, section or tag
 * list they lead to. The fixture builds notebooks in files, and AddIdeas gives one a second
 * section before it is opened, so a link can point away from the section shown at first. The tests
 * then compare the title of the active view's section, or the argument a command received, with
 * what the link named. Dialogs run against a script that is checked when each test ends.
 */
#include "commands/app_link_navigation.h"

#include <QDir>

#include "base/test_commands.h"
#include "commands/notebook_test_support.h"
#include "interop/auto_uuid.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "interop/unique_names.h"
#include "sessions/app_link_utils.h"

namespace Kestrin {
namespace {

class AppLinkNavigationTest : public NotebookCommandsTest {
 protected:
  // Each dialog the script did not expect becomes a failure of its own, so its text shows in the
  // test output. The check comes before the base class tears down and covers steps left over in
  // the script as well.
  void TearDown() override {
    for (const std::string& dialog : script_.unexpected) ADD_FAILURE() << dialog;
    EXPECT_TRUE(script_.Done());
    NotebookCommandsTest::TearDown();
  }
  // A second section "Ideas" beside "Notes"; its id.
  AutoUuid AddIdeas(const QString& path) {
    FallibleEntityManagerPtr opened = OpenEntityManager(path);
    EXPECT_TRUE(opened && opened->IsValid());
    KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(opened->GetValue());
    manager->BeginTransaction();
    KestrinCore::Section* section =
        CreateSection(*manager, GetUserRootSectionGroupId(), QStringLiteral("Ideas"),
                      KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    // The id is taken into its own object here because the caller builds links from it after the
    // manager and the section are out of reach.
    const AutoUuid id(section->GetId());
    EXPECT_EQ(manager->Commit(), KestrinCore::ErrorCode::Success);
    return id;
  }
  View* ActiveView() { return window_->window.GetActiveView(); }
  // Answers an empty text when there is no active view or its section is not found, so a failed
  // navigation shows up as a wrong title and the test goes on.
  QString ActiveSectionTitle() {
    View* view = ActiveView();
    if (view == nullptr) return {};
    KestrinCore::Section* section =
        view->GetCoreSession()->GetEntityManager()->GetSectionRepository()->Find(
            view->GetSectionId());
    return section == nullptr ? QString() : ToUnicodeString(section->GetTitle());
  }

  DialogScript script_;
};

TEST_F(AppLinkNavigationTest, ASectionLinkOpensItsNotebookAndActivatesTheSectionsView) {
  const QString path = MakeNotebook(QStringLiteral("Linked.knb"));
  const AutoUuid ideas = AddIdeas(path);
  // No notebook is open at this point, so the link has to open the file as well as find the
  // section.
  EXPECT_TRUE(OpenAppLinkInActiveWindow(CreateSectionAppLinkText(path, ideas.Get(), QString())));
  EXPECT_TRUE(Sessions().ContainsFileName(path));
  EXPECT_EQ(ActiveSectionTitle(), QStringLiteral("Ideas"));
}

TEST_F(AppLinkNavigationTest, ALinkWithoutANotebookUsesTheActiveViewsAndFailsWithoutOne) {
  const QString path = MakeNotebook(QStringLiteral("Current.knb"));
  const AutoUuid ideas = AddIdeas(path);
  const AutoAppLink full(CreateSectionAppLinkText(path, ideas.Get(), QString()));
  // The internal clone drops the file name but keeps the section id, which the assertions below
  // confirm before the link is used.
  const AutoAppLink internal(full->CloneAsInternal());
  const QString text = AppLinkToText(*internal);
  ASSERT_FALSE(internal->HasFileName());
  ASSERT_TRUE(IsValidAppLink(text)) << text.toStdString();
  ASSERT_TRUE(internal->HasSectionId()) << text.toStdString();

  // The same text fails here and succeeds below: without an active view there is no notebook to
  // look the section up in.
  EXPECT_FALSE(OpenAppLinkInActiveWindow(text));
  ASSERT_TRUE(OpenNotebookFile(path, true));
  // The notebook opens on "Notes", so the later change to "Ideas" can only come from the link.
  EXPECT_EQ(ActiveSectionTitle(), QStringLiteral("Notes"));
  EXPECT_TRUE(OpenAppLinkInActiveWindow(text));
  EXPECT_EQ(ActiveSectionTitle(), QStringLiteral("Ideas"));
}

TEST_F(AppLinkNavigationTest, ANotebookMissingBesideTheCurrentOneIsFoundInTheNotebooksFolder) {
  ASSERT_TRUE(QDir().mkpath(FilePath(QStringLiteral("sub"))));
  const QString current = MakeNotebook(QStringLiteral("sub/Current.knb"));
  const QString other = MakeNotebook(QStringLiteral("Other.knb"));
  const AutoUuid ideas = AddIdeas(other);
  ASSERT_TRUE(OpenNotebookFile(current, true));
  const QString beside = FilePath(QStringLiteral("sub/Other.knb"));
  // Resolving alone still answers the path in "sub", where no such file was made. The search one
  // folder up is part of opening the link, which the next step checks.
  EXPECT_EQ(ResolveAppLinkFileName(
                AutoAppLink(CreateSectionAppLinkText(beside, ideas.Get(), QString())), current),
            beside);
  EXPECT_TRUE(OpenAppLinkInActiveWindow(CreateSectionAppLinkText(beside, ideas.Get(), QString())));
  EXPECT_TRUE(Sessions().ContainsFileName(other));
  EXPECT_EQ(ActiveSectionTitle(), QStringLiteral("Ideas"));
  // Nowhere to be found.
  EXPECT_FALSE(OpenAppLinkInActiveWindow(
      CreateSectionAppLinkText(FilePath(QStringLiteral("sub/Gone.knb")), ideas.Get(), QString())));
}

TEST_F(AppLinkNavigationTest, ATagLinkShowsTheNotesOfItsLineage) {
  const QString path = MakeNotebook(QStringLiteral("Tags.knb"));
  ASSERT_TRUE(OpenNotebookFile(path, true));
  auto* view = dynamic_cast<SectionView*>(ActiveView());
  ASSERT_NE(view, nullptr);
  QString lineage;
  // Puts a recording command into the view's own bucket under the id that tag links run, so the
  // test sees the argument that navigation passes on.
  view->container.GetBucket()->Add("View.ShowNotesForTags",
                                   std::make_unique<TestCommand>([&lineage](CommandArgs* args) {
                                     if (StringCommandArgs* text = AsStringCommandArgs(args))
                                       lineage = text->GetValue();
                                   }));
  EXPECT_TRUE(OpenAppLinkInActiveWindow(CreateTagAppLinkText(path, QStringLiteral("work/urgent"))));
  EXPECT_EQ(lineage, QStringLiteral("work/urgent"));
}

}  // namespace
}  // namespace Kestrin
