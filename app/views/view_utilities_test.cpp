/*
 * Checks window captions, editability and the null case of note comparison on views built over
 * notebooks opened for the test. The fixture adds options and a templates folder to ViewsTest, and
 * MakeView supplies a notebook, a section, a view and, when a title is given, a shown note. Views
 * stay in the fixture until TearDown, which drops them before the options and sessions they work
 * with.
 */
#include "views/view_utilities.h"

#include <gtest/gtest.h>

#include <QDir>

#include "api/note.h"
#include "api/note_repository.h"
#include "api/section.h"
#include "interop/core_strings.h"
#include "settings/options.h"
#include "views/test_view_fixture.h"
#include "views/view_impl.h"

namespace Kestrin {
namespace {

class ViewCaptionTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    CreateOptions();
    // Made on disk because one case opens a notebook inside it, and because only an existing
    // folder has a canonical path to compare.
    ASSERT_TRUE(QDir().mkpath(folder_.filePath(QStringLiteral("templates"))));
  }
  void TearDown() override {
    // The views hold pointers to the window and sessions of the base fixture, so they go first.
    views.clear();
    DestroyOptions();
    ViewsTest::TearDown();
  }

  // A view of a new section of the title in a new notebook of the name, showing a note of the
  // title when one is given.
  ViewImpl& MakeView(const QString& file, bool readOnly, const QString& sectionTitle,
                     const QString& noteTitle) {
    CoreSession* session = OpenNotebook(file, readOnly);
    KestrinCore::Section* section = AddSection(*session, sectionTitle);
    OpenedSectionSessions sessions =
        stores.OpenSection(*session->GetEntityManager()->GetNotebookId(), section->GetId());
    // View ids follow the number of views made so far, starting at 1, so they stay distinct within
    // a test.
    views.push_back(std::make_unique<ViewImpl>(
        static_cast<int>(views.size()) + 1, window.get(), mainCore.Core(), &mainCore.ViewEvents(),
        session->GetId(), section->GetId(), sessions.outline, sessions.groups, sessions.view,
        &openSessions, frames));
    ViewImpl& view = *views.back();
    if (!noteTitle.isEmpty()) {
      KestrinCore::EntityManager& manager = *session->GetEntityManager();
      KestrinCore::Note* note = CreateNote(manager.GetOutline(section->GetId()), *GetNullUuid());
      note->SetTitle(*ToCoreString(noteTitle));
      manager.GetNoteRepository()->Add(note);
      // EXPECT and not ASSERT, because ASSERT returns without a value and this function must
      // return a view.
      EXPECT_EQ(manager.Flush(), KestrinCore::ErrorCode::Success);
      // The shown note is set straight on the test frame, only after the flush has stored the note
      // that the caption code will look up by this id.
      static_cast<TestFrame*>(view.GetFrame())->shownNote = AutoUuid(note->GetId());
    }
    return view;
  }

  // Held by pointer, so references returned by MakeView stay valid when the vector grows.
  std::vector<std::unique_ptr<ViewImpl>> views;
};

// Each case opens its own notebook and compares the whole caption, which also pins the order of
// the parts and the place of the suffix.
TEST_F(ViewCaptionTest, WindowCaptionsJoinCutPartsAndMarkTheNotebook) {
  GetOptions()->SetFileLocation(1, folder_.filePath(QStringLiteral("templates")));
  // Both titles are longer than their limits: 40 against 32 for the section and 60 against 48 for
  // the note, so each must end in "..".
  const QString forty(40, u's');
  const QString sixty(60, u'n');
  struct Case {
    QString file;
    bool readOnly;
    QString section;
    QString note;
    bool disableMultiSections;
    bool withNotebook;
    QString expected;
  };
  const Case cases[] = {
      {QStringLiteral("Plain.knb"), false, QStringLiteral("Work"), QStringLiteral("Note"), false,
       true, QStringLiteral("Note - Work - Plain - Kestrin")},
      {QStringLiteral("Long.knb"), false, forty, sixty, false, false,
       QString(48, u'n') + QStringLiteral(".. - ") + QString(32, u's') +
           QStringLiteral(".. - Kestrin")},
      {QStringLiteral("Locked.knb"), true, QStringLiteral("Work"), QString(), false, true,
       QStringLiteral("Work - Locked [Read-Only Notebook] - Kestrin")},
      // A notebook in the templates folder is a template notebook even when it is read-only.
      {folder_.filePath(QStringLiteral("templates/Form.knb")), true, QStringLiteral("Work"),
       QString(), false, false, QStringLiteral("Work [Template Notebook] - Kestrin")},
      // Another case of the folder's name is another folder.
      {folder_.filePath(QStringLiteral("Templates.knb")), false, QStringLiteral("Work"), QString(),
       false, false, QStringLiteral("Work - Kestrin")},
      {QStringLiteral("Single.knb"), false, QStringLiteral("Work"), QString(), true, true,
       QStringLiteral("Single - Kestrin")},
  };
  for (const Case& c : cases) {
    // Set for every case, since captions read the option at each call and a value left by the case
    // before would carry over.
    GetOptions()->SetDisableMultiSections(c.disableMultiSections);
    ViewImpl& view = MakeView(c.file, c.readOnly, c.section, c.note);
    EXPECT_EQ(GetWindowCaption(&view, c.withNotebook), c.expected) << c.file.toStdString();
  }
  GetOptions()->SetDisableMultiSections(false);
  EXPECT_EQ(GetWindowCaption(nullptr, true), QStringLiteral("Kestrin"));
  EXPECT_EQ(JoinCaptionParts(QString(), QStringLiteral("b")), QStringLiteral("b"));
  EXPECT_EQ(JoinCaptionParts(QStringLiteral("a"), QString()), QStringLiteral("a"));
}

// Uses one section whose default is an outline and changes only the active perspective, so the
// differing answers come from the perspective.
TEST_F(ViewCaptionTest, ListsAreEditableOnlyOverTheirOwnKindOfSection) {
  ViewImpl& view = MakeView(QStringLiteral("Edit.knb"), false, QStringLiteral("Tree"), QString());
  view.SetActivePerspective(view.GetDefaultPerspective());
  EXPECT_TRUE(IsViewEditable(&view));
  // The tag filter is a list over an outline section.
  view.GetViewSession()->GetNoteListTags().insert(QStringLiteral("x"));
  // The tag is put into the session first, then applied, and only then is the perspective
  // activated.
  view.ApplyTagFilter();
  view.ActivateTagFilterPerspective();
  EXPECT_FALSE(IsViewEditable(&view));
  // View and manager are valid here, so the 0 comes from the null ids alone.
  EXPECT_EQ(CompareNotesInViewOrder(*GetNullUuid(), *GetNullUuid(), &view,
                                    view.GetCoreSession()->GetEntityManager()),
            0);
}

}  // namespace
}  // namespace Kestrin
