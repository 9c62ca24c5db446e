/*
 * Tests the property forms at two levels. The first group builds the dialogs directly, types into
 * them and checks their buttons, labels and layout. The second opens real notebook files, queues
 * the answers to each form in a script, calls the Show functions and then reads the notebook back.
 * Since those functions block in exec(), the script has to be filled before the call. A recorder
 * takes the place of the rename command, so these tests see the path it would receive while the
 * file keeps its name.
 */
#include "commands/notebook_properties.h"

#include <QFile>
#include <QStyleOptionComboBox>

#include "api/note.h"
#include "api/note_repository.h"
#include "api/notebook.h"
#include "api/revision.h"
#include "api/revision_service.h"
#include "base/command_ids.h"
#include "base/test_commands.h"
#include "commands/notebook_test_support.h"
#include "commands/properties_dialogs.h"
#include "commands/rename_dialogs.h"
#include "sessions/core_lookups.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

// The buttons a user can see.
QStringList ShownButtons(QWidget& form) {
  QStringList captions;
  // isVisibleTo asks whether a button would show if the form did, so the answer does not depend on
  // the form being on screen.
  for (QPushButton* button : form.findChildren<QPushButton*>())
    if (button->isVisibleTo(&form)) captions << button->text();
  return captions;
}

using PropertiesDialogTest = NotebookCommandsTest;

// The typed name is trimmed and compared with the old one by exact case: "  Work  " closes without
// a question, while "work" counts as a new name. Blank text disables OK. A refused name leaves the
// form open with the text just as it was typed.
TEST_F(PropertiesDialogTest, TheNotebookFormAsksTheRenameCheckForEveryOtherName) {
  // okEnabled and warns are checked before the click on OK. asks tells whether OnRename has to
  // run, answer is what it returns, and closes whether the form has to be gone afterwards.
  struct Case {
    const char* typed;
    bool okEnabled;
    bool warns;
    bool asks;
    bool answer;
    bool closes;
  };
  for (const Case& c :
       {Case{"Work", true, false, false, false, true},
        Case{"  Work  ", true, false, false, false, true},
        // Another file on this system: renamed like any other name.
        Case{"work", true, true, true, true, true}, Case{"Other", true, true, true, false, false},
        Case{"", false, false, false, false, false},
        Case{"   ", false, false, false, false, false}}) {
    TPropertiesDialog dialog(QStringLiteral("Work"));
    // The counts go in before show(); the two labels at the end of the loop have to display them.
    dialog.Stats.SetValue(NotebookStat::Sections, 3);
    dialog.Stats.SetValue(NotebookStat::Notes, 12);
    QStringList asked;
    dialog.OnRename = [&](const QString& name, const QString& old) {
      // Joining both names lets one comparison check both arguments: typing "Other" records
      // "Other<Work".
      asked << name + u'<' + old;
      return c.answer;
    };
    dialog.show();
    dialog.FileNameEdit->setText(QString::fromUtf8(c.typed));
    EXPECT_EQ(dialog.OkButton->isEnabled(), c.okEnabled) << c.typed;
    EXPECT_EQ(dialog.WarningLabel->isVisible(), c.warns) << c.typed;
    EXPECT_EQ(dialog.WarningImage->isVisible(), c.warns) << c.typed;
    // click() does nothing on a disabled button, so the blank names reach neither the callback nor
    // the closing of the form.
    dialog.OkButton->click();
    EXPECT_EQ(!asked.isEmpty(), c.asks) << c.typed;
    if (c.asks) {
      EXPECT_EQ(asked.front(), QString::fromUtf8(c.typed).trimmed() + QStringLiteral("<Work"));
    }
    EXPECT_EQ(!dialog.isVisible(), c.closes) << c.typed;
    if (!c.closes) {
      EXPECT_EQ(dialog.FileNameEdit->text(), QString::fromUtf8(c.typed));
    }
    EXPECT_EQ(dialog.SectionCountLabel->text(), QStringLiteral("3"));
    EXPECT_EQ(dialog.NoteCountLabel->text(), QStringLiteral("12"));
  }
}

// SetReadOnly comes before show(), just as ShowNotebookProperties calls it before exec(). The text
// fields turn read-only while the colour list and the check box are disabled. Closing reports
// kModalCancel, so a caller that waits for kModalOk writes nothing.
TEST_F(PropertiesDialogTest, AReadOnlyNotebookFormOnlyCloses) {
  TPropertiesDialog dialog(QStringLiteral("Work"));
  dialog.Stats.SetValue(NotebookStat::Sections, 0);
  dialog.Stats.SetValue(NotebookStat::Notes, 0);
  dialog.SetReadOnly();
  dialog.show();
  EXPECT_EQ(ShownButtons(dialog), QStringList{QStringLiteral("&Close")});
  EXPECT_TRUE(dialog.CancelButton->isDefault());
  EXPECT_TRUE(dialog.FileNameEdit->isReadOnly());
  EXPECT_FALSE(dialog.NotebookColorCodeEdit->isEnabled());
  EXPECT_FALSE(dialog.StoreRevisionsEdit->isEnabled());
  EXPECT_TRUE(dialog.RevisionCountEdit->isReadOnly());
  dialog.CancelButton->click();
  EXPECT_EQ(dialog.result(), kModalCancel);
}

// What the closed box shows of its chosen item's text, in pixels: its edit field less the picture.
int ShownTextRoom(QComboBox* combo) {
  // QComboBox keeps initStyleOption protected, so the option is filled by hand. initFrom brings
  // only the general widget state; the icon and its size have to be added.
  QStyleOptionComboBox option;
  option.initFrom(combo);
  option.rect = combo->rect();
  option.currentIcon = combo->itemIcon(combo->currentIndex());
  option.iconSize = combo->iconSize();
  const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, combo);
  // With a picture 16 pixels wide, an edit field of 200 leaves 184 for the text; without a picture
  // the whole field counts.
  return field.width() - (option.currentIcon.isNull() ? 0 : combo->iconSize().width());
}

// The forms give their lists pictures as they show; the lists open wide enough for both.
TEST_F(PropertiesDialogTest, TheTemplateListShowsItsTextBesideItsPicture) {
  // Declared before both forms because they are given only its address.
  ImageList pictures(QStringLiteral("Templates"), QSize(16, 16), ImageList::Kind::Transparent);
  QPixmap picture(16, 16);
  picture.fill(Qt::red);
  // The first picture added has index 0, the number the fill helper stores in the item.
  pictures.Add(picture);
  const QString caption = QStringLiteral("App default (Note with a longer title)");
  const auto fill = [&](QComboBox* combo) {
    combo->addItem(caption);
    // Only an index is stored here. The icon itself has to come from TemplateImages when the form
    // shows, which the itemIcon check below confirms.
    combo->setItemData(0, 0, kImageComboImageRole);
  };
  const auto fits = [&](QComboBox* combo) {
    EXPECT_FALSE(combo->itemIcon(0).isNull());
    // The caption is measured in the combo's own font, so the check holds for whatever font the
    // system supplies.
    EXPECT_GE(ShownTextRoom(combo), combo->fontMetrics().horizontalAdvance(caption))
        << combo->width();
  };
  {
    TPropertiesDialog dialog(QStringLiteral("Work"));
    dialog.Stats.SetValue(NotebookStat::Sections, 1);
    dialog.Stats.SetValue(NotebookStat::Notes, 1);
    dialog.TemplateImages = &pictures;
    fill(dialog.DefaultTemplateEdit);
    dialog.show();
    // Showing a form leaves layout work in posted events; they are delivered first so that the
    // combo has its final width when it is measured.
    QCoreApplication::sendPostedEvents();
    fits(dialog.DefaultTemplateEdit);
  }
  {
    TSectionPropertiesDialog dialog;
    dialog.TemplateImages = &pictures;
    fill(dialog.DefaultTemplateEdit);
    dialog.show();
    QCoreApplication::sendPostedEvents();
    fits(dialog.DefaultTemplateEdit);
  }
}

// The path has 188 characters, 156 of them in the repeated middle part. Only the displayed text
// may be shortened: GetPath and the tooltip still give the whole folder.
TEST_F(PropertiesDialogTest, ALongLocationIsShortenedInItsMiddle) {
  const QString folder = QStringLiteral("/home/somebody/") +
                         QStringLiteral("a-folder-with-a-long-name/").repeated(6) +
                         QStringLiteral("Kestrin Notebooks");
  TPropertiesDialog dialog(QStringLiteral("Work"));
  dialog.Stats.SetValue(NotebookStat::Sections, 1);
  dialog.Stats.SetValue(NotebookStat::Notes, 1);
  dialog.FileLocationEdit->SetPath(folder);
  dialog.show();
  // The field's width is settled by the layout, so the text is read only after the posted events
  // have run.
  QCoreApplication::sendPostedEvents();
  const QString shown = dialog.FileLocationEdit->text();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("/home/"))) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(QStringLiteral("Kestrin Notebooks"))) << shown.toStdString();
  // U+2026 is the ellipsis character that marks the cut.
  EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
  EXPECT_LE(dialog.FileLocationEdit->fontMetrics().horizontalAdvance(shown),
            dialog.FileLocationEdit->contentsRect().width());
  EXPECT_EQ(dialog.FileLocationEdit->GetPath(), folder);
  EXPECT_EQ(dialog.FileLocationEdit->toolTip(), folder);
}

// Titles are compared by exact case: "Notes" closes without a question, while "notes" goes to the
// check. The last row sets no callback, and a changed title is then refused and the form stays
// open.
TEST_F(PropertiesDialogTest, TheSectionFormRenamesEvenForLetterCase) {
  struct Case {
    const char* typed;
    bool withCheck;
    bool asks;
    bool answer;
    bool closes;
  };
  for (const Case& c :
       {Case{"Notes", true, false, false, true}, Case{"notes", true, true, true, true},
        Case{"Ideas", true, true, false, false}, Case{"Ideas", false, false, false, false}}) {
    TSectionPropertiesDialog dialog;
    // Set before show(), this is the title the callback later receives as the old one; the typed
    // title follows after show().
    dialog.SectionNameEdit->setText(QStringLiteral("Notes"));
    int asks = 0;
    if (c.withCheck) {
      dialog.OnRename = [&](const QString& name, const QString& old) {
        ++asks;
        EXPECT_EQ(name + u'<' + old, QString::fromUtf8(c.typed) + QStringLiteral("<Notes"));
        return c.answer;
      };
    }
    dialog.show();
    dialog.SectionNameEdit->setText(QString::fromUtf8(c.typed));
    dialog.OkButton->click();
    EXPECT_EQ(asks > 0, c.asks) << c.typed;
    EXPECT_EQ(!dialog.isVisible(), c.closes) << c.typed;
    EXPECT_EQ(dialog.SectionNameEdit->text(), QString::fromUtf8(c.typed));
  }
  // A title of nothing but spaces counts as empty and disables OK.
  TSectionPropertiesDialog blank;
  blank.show();
  blank.SectionNameEdit->setText(QStringLiteral("  "));
  EXPECT_FALSE(blank.OkButton->isEnabled());
}

// Runs the Show functions on real notebook files. The script answers each modal form and message
// in the order queued, and the view's rename command only records its argument.
class NotebookPropertiesTest : public NotebookCommandsTest {
 protected:
  void TearDown() override {
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(script_.unexpected.empty()) << script_.unexpected.front();
    // A step still queued means that a form or message the test expected did not appear.
    EXPECT_TRUE(script_.Done());
    NotebookCommandsTest::TearDown();
  }

  // Opens the notebook and answers "View.RenameNotebook" on its view with a recorder.
  SectionView* OpenWithRenameRecorder(const QString& path) {
    EXPECT_TRUE(OpenNotebookSession(path, true));
    const std::vector<View*> views = window_->window.GetViews();
    // The recorder is installed on one view, so a second view could run the rename command without
    // being recorded.
    EXPECT_EQ(views.size(), 1u);
    auto* view = dynamic_cast<SectionView*>(views.front());
    auto recorder = std::make_unique<TestCommand>([this](CommandArgs* args) {
      // The cast relies on ShowNotebookProperties passing StringCommandArgs; another argument type
      // there needs the same change here.
      renamedTo_ << static_cast<StringCommandArgs*>(args)->GetValue();
    });
    view->container.GetBucket()->Add(CommandIds::View::RenameNotebook, std::move(recorder));
    return view;
  }
  // The result of Find is dereferenced unchecked, so the id has to belong to a note in this
  // notebook.
  static QString TitleOf(KestrinCore::EntityManager& manager, const KestrinCore::Uuid& noteId) {
    return GetNoteDisplayTitle(*manager.GetNoteRepository()->Find(noteId));
  }
  // Walks the revisions to the end and keeps the action text of the last one; with no revisions
  // the result is empty.
  static QString LastRevision(KestrinCore::EntityManager& manager) {
    QString last;
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Revision*>> all(
        manager.GetRevisionService()->GetRevisions());
    while (all->MoveNext()) last = ToUnicodeString(all->GetCurrent()->GetActionInfo());
    return last;
  }
  static QStringList Texts(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    return texts;
  }

  DialogScript script_;
  // Gets one path for each run of the command, so an empty list means that it did not run.
  QStringList renamedTo_;
};

// Only the colour changes, yet the rename command still receives the notebook's own path. The last
// revision has to carry the properties command's id, and one refresh has to be requested.
TEST_F(NotebookPropertiesTest, AColourChangeIsOneUndoStepAndTheRenameCommandStillRuns) {
  const QString path = MakeNotebook(QStringLiteral("Plans.knb"));
  SectionView* view = OpenWithRenameRecorder(path);
  KestrinCore::EntityManager& manager = *view->GetEntityManager();
  const QString systemTemplate = TitleOf(manager, GetDefaultNoteTemplateId());
  // An empty title would make the caption check below pass for a default template that was not
  // found.
  ASSERT_FALSE(systemTemplate.isEmpty());
  // This runs inside exec(), between the filling of the form and the writing of its fields.
  script_.Then<TPropertiesDialog>([&](TPropertiesDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Notebook Properties"));
    EXPECT_EQ(dialog.FileNameEdit->text(), QStringLiteral("Plans"));
    EXPECT_EQ(dialog.FileLocationEdit->GetPath(), folder_.path());
    EXPECT_EQ(dialog.SectionCountLabel->text(), QStringLiteral("1"));
    EXPECT_NE(dialog.CreatedEdit->text(), QStringLiteral("(unknown)"));
    EXPECT_NE(dialog.ModifiedEdit->text(), QStringLiteral("(unknown)"));
    EXPECT_EQ(dialog.Stats.GetValue(NotebookStat::SizeOnDisk), QFileInfo(path).size());
    QList<unsigned> codes;
    for (int i = 0; i < dialog.NotebookColorCodeEdit->count(); ++i) {
      codes << dialog.NotebookColorCodeEdit->itemData(i).toUInt();
      // Ties each picture to its code: code 16, the last entry, has to carry picture 94.
      EXPECT_EQ(dialog.NotebookColorCodeEdit->itemData(i, kImageComboImageRole).toInt(),
                static_cast<int>(codes.back()) + 78);
    }
    EXPECT_EQ(codes, (QList<unsigned>{9, 4, 7, 14, 3, 6, 10, 1, 11, 2, 12, 13, 5, 8, 0, 15, 16}));
    const QStringList templates = Texts(dialog.DefaultTemplateEdit);
    // The default entry and at least one template note.
    ASSERT_GE(templates.size(), 2);
    EXPECT_EQ(templates.front(), QStringLiteral("App default (") + systemTemplate + u')');
    EXPECT_EQ(dialog.DefaultTemplateEdit->currentIndex(), 0);
    EXPECT_TRUE(dialog.StoreRevisionsEdit->isChecked());
    dialog.SetColorCode(4);
    dialog.OkButton->click();
  });
  ShowNotebookProperties(view->GetFrameCore());
  EXPECT_EQ(manager.GetNotebook()->GetColorCode(), 4u);
  // The list stayed on its first entry, whose null tag is written back as the null id.
  EXPECT_TRUE(manager.GetNotebook()->GetDefaultNoteTemplateId().IsNull());
  EXPECT_EQ(LastRevision(manager), QString::fromStdString(CommandIds::View::NotebookProperties));
  EXPECT_EQ(renamedTo_, QStringList{path});
  EXPECT_EQ(window_->revisionRefreshes, 1);
}

// "Taken.knb" already exists in the folder, so the first OK brings a message and the form stays
// open. The second form step therefore works on the same dialog, with the template chosen earlier
// still selected.
TEST_F(NotebookPropertiesTest, ANewNameAndTemplateAreWrittenAndTheRenameGetsTheNewPath) {
  const QString path = MakeNotebook(QStringLiteral("Plans.knb"));
  SettingsTest::WriteFile(FilePath(QStringLiteral("Taken.knb")), "x");
  SectionView* view = OpenWithRenameRecorder(path);
  KestrinCore::EntityManager& manager = *view->GetEntityManager();
  script_
      .Then<TPropertiesDialog>([](TPropertiesDialog& dialog) {
        dialog.FileNameEdit->setText(QStringLiteral("Taken"));
        // Entry 0 stands for the default, so entry 1 is the first template note.
        dialog.DefaultTemplateEdit->setCurrentIndex(1);
        dialog.OkButton->click();
      })
      .Message()
      .Then<TPropertiesDialog>([](TPropertiesDialog& dialog) {
        dialog.FileNameEdit->setText(QStringLiteral("  Projects "));
        dialog.OkButton->click();
      });
  ShowNotebookProperties(view->GetFrameCore());
  EXPECT_TRUE(script_.messages.front().startsWith(QStringLiteral("The file '")));
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Note*>> templates(
      manager.GetNoteRepository()->GetTemplateNotes());
  EXPECT_TRUE(AutoUuid(templates->Get(0)->GetId()) ==
              manager.GetNotebook()->GetDefaultNoteTemplateId());
  // The name is trimmed, then completed with the folder and the extension: "  Projects " becomes
  // Projects.knb beside the old file.
  EXPECT_EQ(renamedTo_, QStringList{FilePath(QStringLiteral("Projects.knb"))});
}

// Write permission is removed before the notebook is opened. The ASSERT ends the test early if the
// view may still be changed.
TEST_F(NotebookPropertiesTest, AReadOnlyNotebookIsShownAndNothingIsWritten) {
  const QString path = MakeNotebook(QStringLiteral("Archive.knb"));
  QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  SectionView* view = OpenWithRenameRecorder(path);
  ASSERT_FALSE(view->CanModify());
  KestrinCore::EntityManager& manager = *view->GetEntityManager();
  const uint32_t before = manager.GetNotebook()->GetColorCode();
  script_.Then<TPropertiesDialog>([](TPropertiesDialog& dialog) {
    EXPECT_EQ(ShownButtons(dialog), QStringList{QStringLiteral("&Close")});
    // Sets the colour from code, past the disabled list, so an unchanged notebook shows that the
    // form's value was not written.
    dialog.SetColorCode(7);
    dialog.CancelButton->click();
  });
  ShowNotebookProperties(view->GetFrameCore());
  EXPECT_EQ(manager.GetNotebook()->GetColorCode(), before);
  EXPECT_TRUE(renamedTo_.isEmpty());
  EXPECT_EQ(window_->revisionRefreshes, 0);
}

// Entering the title of the existing section "Ideas" brings a message and leaves the form open;
// the second step then changes the fields and closes it.
TEST_F(NotebookPropertiesTest, TheSectionFormWritesItsFieldsAndRefusesASiblingsTitle) {
  const QString path = MakeNotebook(QStringLiteral("Plans.knb"));
  SectionView* view = OpenWithRenameRecorder(path);
  KestrinCore::EntityManager& manager = *view->GetEntityManager();
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Note*>> templates(
      manager.GetNoteRepository()->GetTemplateNotes());
  // Two templates are needed: the first becomes the notebook's default, the second is chosen in
  // the form.
  ASSERT_GE(templates->GetCount(), 2);
  const AutoUuid first(templates->Get(0)->GetId());
  const AutoUuid second(templates->Get(1)->GetId());
  KestrinCore::Section* section = manager.GetSectionRepository()->Find(view->GetSectionId());
  // The setup is committed on its own, so the later transaction holds only what the form writes.
  // Orientation starts at 1 so that clearing the box makes a visible change to 0.
  manager.BeginTransaction();
  CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Ideas"),
                KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  manager.GetNotebook()->SetDefaultNoteTemplateId(first.Get());
  section->SetNoteListOrientation(1);
  ASSERT_EQ(manager.Commit(), KestrinCore::ErrorCode::Success);
  const QString notebookDefault = TitleOf(manager, first.Get());

  script_
      .Then<TSectionPropertiesDialog>([&](TSectionPropertiesDialog& dialog) {
        EXPECT_EQ(dialog.SectionNameEdit->text(), QStringLiteral("Notes"));
        EXPECT_TRUE(dialog.HorizontalPanesEdit->isChecked());
        EXPECT_EQ(Texts(dialog.DefaultTemplateEdit).front(),
                  QStringLiteral("Notebook default (") + notebookDefault + u')');
        dialog.SectionNameEdit->setText(QStringLiteral("Ideas"));
        dialog.OkButton->click();
      })
      .Message()
      .Then<TSectionPropertiesDialog>([&](TSectionPropertiesDialog& dialog) {
        dialog.SectionNameEdit->setText(QStringLiteral("Journal"));
        dialog.HorizontalPanesEdit->setChecked(false);
        dialog.WordWrapEdit->setChecked(!dialog.WordWrapEdit->isChecked());
        dialog.SetColorCode(11);
        // Entry 0 is the notebook default and entry 1 the first template, so entry 2 is the
        // second.
        dialog.DefaultTemplateEdit->setCurrentIndex(2);
        dialog.OkButton->click();
      });
  // Read before the form runs, because OK overwrites it with the opposite value.
  const bool wrapped = section->GetMultilineNoteTitles();
  // ShowSectionProperties leaves the transaction to its caller, so the test begins and commits it
  // here.
  manager.BeginTransaction();
  ShowSectionProperties(view->GetFrameCore());
  ASSERT_EQ(manager.Commit(), KestrinCore::ErrorCode::Success);
  EXPECT_EQ(script_.messages.front(),
            QStringLiteral("Section 'Ideas' already exists!\r\rPlease type another name."));
  // Clearing the cache and finding the section again checks what was committed, not the object the
  // form wrote to.
  manager.ClearCache();
  section = manager.GetSectionRepository()->Find(view->GetSectionId());
  EXPECT_EQ(ToUnicodeString(section->GetTitle()), QStringLiteral("Journal"));
  EXPECT_EQ(section->GetNoteListOrientation(), 0);
  EXPECT_EQ(section->GetMultilineNoteTitles(), !wrapped);
  EXPECT_EQ(section->GetColorCode(), 11);
  EXPECT_TRUE(second == section->GetDefaultNoteTemplateId());
}

}  // namespace
}  // namespace Kestrin
