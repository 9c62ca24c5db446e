#include "info/perspectives/perspectives_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>

#include "api/revision_service.h"
#include "api/system_attributes.h"
#include "api/unit_of_work.h"
#include "base/command.h"
#include "base/command_ids.h"
#include "base/string_utils.h"
#include "info/perspectives/perspectives_dialog_presenter.h"
#include "info/perspectives/perspectives_test_support.h"
#include "info/search/criteria_frame.h"
#include "platform/test_application.h"
#include "sessions/core_lookups.h"
#include "sessions/filter_criteria.h"
#include "sessions/scoped_transaction.h"
#include "settings/shortcut_texts.h"
#include "widgets/task_dialog_form.h"

namespace Kestrin {
namespace {

// Answers the next modal box.
void AnswerNextBox(bool confirm, QString* message) {
  // Call this before the action that opens the box: the action blocks in the box's own event loop,
  // and that loop then runs the queued lambda. Queued afterwards, it would never get its turn. A
  // failed assertion leaves the lambda alone, not the test.
  QTimer::singleShot(0, [confirm, message] {
    auto* box = dynamic_cast<TTaskDialogForm*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // The text is read before the click, which ends the box. The string behind the pointer must
    // live until the box has been answered.
    if (message != nullptr) *message = box->MessageLabel->text();
    (confirm ? box->OkButton : box->CancelButton)->click();
  });
}

// Each test starts with the section "Work" holding three perspectives in this order: the default
// one made with the section, Alpha, Beta. Row 0 is therefore the default, row 1 Alpha and row 2
// Beta.
class PerspectivesDialogTest : public InfoNotebooksTest {
 protected:
  // The application object has to exist before any widget is made.
  void SetUp() override {
    EnsureTestApplication();
    InfoNotebooksTest::SetUp();
    session_ = OpenNotebook(QStringLiteral("Dialog.knb"));
    ASSERT_NE(session_, nullptr);
    section_ = AddSection(session_, QStringLiteral("Work"));
    alpha_ = AddPerspective(session_, section_.Get(), QStringLiteral("Alpha"));
    beta_ = AddPerspective(session_, section_.Get(), QStringLiteral("Beta"));
    view_ = std::make_unique<SectionTestView>(session_, section_.Get());
  }
  // Close still needs the session and the view, so it runs before both the view and the base
  // fixture go.
  void TearDown() override {
    Close();
    view_.reset();
    InfoNotebooksTest::TearDown();
  }

  // The presenter borrows the form, its criteria frame and the view, so all three must exist
  // first. The templates flag is read here; setting it on the view later has no effect on this
  // presenter. The form is not shown, so the initial selection is asked for directly instead of
  // through OnViewShown.
  void Open(const KestrinCore::Uuid& first) {
    form_ = std::make_unique<TPerspectivesDialog>(nullptr, nullptr, nullptr);
    presenter_ = std::make_unique<PerspectivesDialogPresenter>(
        *form_, *form_->GetCriteriaFrame(), Manager(session_), *view_, view_->templates, first);
    presenter_->SelectInitialPerspective();
  }
  // The presenter goes first, as with the real opener; then what is pending is written.
  void Close() {
    presenter_.reset();
    form_.reset();
    // TearDown runs even when SetUp stopped at its assertion, and the session is null then.
    // Calling Close a second time is fine, as the resets do nothing on empty pointers.
    if (session_ != nullptr) FlushOrThrow(&Manager(session_));
  }

  KestrinCore::PerspectiveRepository& Repository() {
    return *Manager(session_).GetPerspectiveRepository();
  }
  // Looks the perspective up on each call. Don't keep the pointer across a view command, which
  // empties the unit of work.
  KestrinCore::Perspective* Find(const KestrinCore::Uuid& id) { return Repository().FindById(id); }
  // Follows the id held by the presenter, not the row selected in the form, so it also shows that
  // a selection has reached the presenter.
  KestrinCore::Perspective* Current() { return Find(presenter_->GetCurrentPerspectiveId()); }

  // Takes the repository as a parameter so that a second connection to the same file can be read
  // the same way. The list is owned here and freed on return; a null list gives no titles.
  static QStringList TitlesIn(KestrinCore::PerspectiveRepository& repository,
                              const KestrinCore::Uuid& section) {
    QStringList titles;
    const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Perspective*>> list(
        repository.FindBySection(section));
    for (int32_t i = 0; list && i < list->GetCount(); ++i)
      titles << ToUnicodeString(list->Get(i)->GetTitle());
    return titles;
  }
  QStringList Titles() { return TitlesIn(Repository(), section_.Get()); }
  // The text as displayed, which for the default perspective carries the suffix " (Default)".
  // Comparisons with Titles therefore skip that row or look at it separately.
  QStringList Rows() const {
    QStringList rows;
    for (int i = 0; i < form_->PerspectivesList->topLevelItemCount(); ++i)
      rows << form_->GetRowText(i);
    return rows;
  }
  QTreeWidgetItem* Row(int index) const { return form_->PerspectivesList->topLevelItem(index); }
  // Goes through the form's choose methods because selecting an item through the view interface
  // never reports back to the presenter. The text must match an entry exactly.
  void Choose(QComboBox* combo, const QString& text, bool sort) {
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    sort ? form_->ChooseSortItem(index) : form_->ChooseGroupItem(index);
  }
  // Copies the ids in column order, so a result stays valid when the perspective's columns change
  // afterwards.
  QList<AutoUuid> Shown(const KestrinCore::Perspective& perspective) const {
    QList<AutoUuid> ids;
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Uuid*>> shown(
        perspective.GetVisibleAttributes().GetEnumerator());
    while (shown && shown->MoveNext()) ids << AutoUuid(*shown->GetCurrent());
    return ids;
  }
  // isVisibleTo tells whether the widget would appear once the form does. Plain isVisible would be
  // false for everything on a form that has not been shown.
  bool Visible(QWidget* widget) const { return widget->isVisibleTo(form_.get()); }

  CoreSession* session_ = nullptr;
  AutoUuid section_;
  AutoUuid alpha_;
  AutoUuid beta_;
  // Declared before the form and the presenter, so it is destroyed after them; the presenter holds
  // a reference to it.
  std::unique_ptr<SectionTestView> view_;
  std::unique_ptr<TPerspectivesDialog> form_;
  std::unique_ptr<PerspectivesDialogPresenter> presenter_;
};

TEST_F(PerspectivesDialogTest, TheDetailsFollowTheSelectedPerspective) {
  const AutoUuid defaultId = view_->GetDefaultPerspectiveId();
  Open(alpha_.Get());
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("Work Perspectives"));
  ASSERT_EQ(Rows().size(), 3);
  EXPECT_TRUE(Rows()[0].endsWith(QStringLiteral(" (Default)")));
  // Shortcut positions count from 1 while rows count from 0: row 0 gets the text of position 1.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Row(i)->text(1), GetPerspectiveShortcutText(i + 1));

  // A list with rules: rules, grouping and sorting, and it may go.
  EXPECT_EQ(form_->GetSelectedPerspectiveId(), alpha_);
  EXPECT_TRUE(Visible(form_->PerspectivePanel));
  EXPECT_FALSE(Visible(form_->NoPerspectiveSelectedLabel));
  EXPECT_TRUE(form_->MoreButton->isEnabled());
  EXPECT_EQ(form_->PerspectiveTitleEdit->text(), QStringLiteral("Alpha"));
  EXPECT_TRUE(Visible(form_->FilterRulesLabel));
  EXPECT_TRUE(form_->GroupEdit->isEnabled());
  EXPECT_EQ(form_->GroupEdit->itemText(0), QStringLiteral("(Ungrouped)"));
  EXPECT_TRUE(form_->SortEdit->isEnabled());
  EXPECT_EQ(form_->SortEdit->currentText(), QStringLiteral("Title"));
  EXPECT_TRUE(form_->DeleteMenuItem->isEnabled());
  // The convert entry is brought up to date when the menu is prepared, not on selection, so this
  // call comes before each look at the entry.
  form_->PrepareMoreMenu();
  EXPECT_FALSE(form_->ConvertPerspectiveMenuItem->isVisible());

  // The default tree: no rules, no grouping, no sorting; it stays; it converts.
  form_->SelectPerspective(defaultId.Get());
  EXPECT_FALSE(Visible(form_->FilterRulesLabel));
  EXPECT_FALSE(Visible(form_->GetCriteriaFrame()));
  EXPECT_FALSE(form_->GroupEdit->isEnabled());
  EXPECT_EQ(form_->GroupEdit->itemText(0), QStringLiteral("(Parent)"));
  EXPECT_FALSE(form_->SortEdit->isEnabled());
  EXPECT_EQ(form_->SortEdit->count(), 1);
  EXPECT_EQ(form_->SortEdit->itemText(0), QStringLiteral("(Manual)"));
  EXPECT_FALSE(form_->DeleteMenuItem->isEnabled());
  form_->PrepareMoreMenu();
  EXPECT_TRUE(form_->ConvertPerspectiveMenuItem->isVisible());

  // A list whose rules are all gone shows none and cannot be grouped, but sorts.
  form_->SelectPerspective(beta_.Get());
  // This changes the object behind the dialog's back, so the details still show the old rules.
  // Selecting Alpha and then Beta again makes the presenter fill them anew.
  Current()->GetCriteria().Clear();
  form_->SelectPerspective(alpha_.Get());
  form_->SelectPerspective(beta_.Get());
  EXPECT_FALSE(Visible(form_->FilterRulesLabel));
  EXPECT_FALSE(form_->GroupEdit->isEnabled());
  EXPECT_TRUE(form_->SortEdit->isEnabled());

  // Nothing selected.
  form_->PerspectivesList->clearSelection();
  EXPECT_FALSE(Visible(form_->PerspectivePanel));
  EXPECT_TRUE(Visible(form_->NoPerspectiveSelectedLabel));
  EXPECT_FALSE(form_->MoreButton->isEnabled());
}

TEST_F(PerspectivesDialogTest,
       NewAndDuplicatedPerspectivesSortingAndGroupingGoStraightToTheNotebook) {
  // Taken before the dialog opens and compared at the end, so an undo step made by any operation
  // in between would show.
  const QString undoBefore =
      ToUnicodeString(Manager(session_).GetRevisionService()->GetUndoActionName());
  Open(alpha_.Get());
  form_->NewListMenuItem->trigger();
  const AutoUuid first = form_->GetSelectedPerspectiveId();
  ASSERT_FALSE(first.Get().IsNull());
  EXPECT_NE(first, alpha_);
  // One rule: Title contains nothing; sorted by Title.
  TCriteriaFrame* rules = form_->GetCriteriaFrame();
  EXPECT_TRUE(Visible(rules));
  ASSERT_EQ(rules->GetCriteriaCount(), 1);
  EXPECT_EQ(rules->GetAttributeId(0), System(SystemAttributeIndex::kTitle));
  EXPECT_EQ(rules->GetCondition(0), static_cast<int32_t>(KestrinCore::Condition::Contains));
  EXPECT_EQ(rules->GetValue(0).ToText(), QString());
  EXPECT_EQ(form_->SortEdit->currentText(), QStringLiteral("Title"));

  // Another attribute becomes the second column; the next one replaces it.
  const AutoUuid title(System(SystemAttributeIndex::kTitle));
  const AutoUuid priority(System(SystemAttributeIndex::kPriority));
  Choose(form_->SortEdit, QStringLiteral("Priority"), true);
  EXPECT_EQ(Shown(*Current()), (QList<AutoUuid>{title, priority}));
  Choose(form_->SortEdit, QStringLiteral("Created"), true);
  ASSERT_EQ(Shown(*Current()).size(), 2);
  EXPECT_EQ(Shown(*Current())[0], title);
  EXPECT_NE(Shown(*Current())[1], priority);
  // The sort attribute and the second column must be the same id: sorting by Created turns Title,
  // Priority into Title, Created rather than adding a third column.
  EXPECT_TRUE(UuidEquals(Current()->GetSortSpec()->GetAttributeId(), Shown(*Current())[1].Get()));

  // Grouping, then "(Ungrouped)".
  Choose(form_->GroupEdit, QStringLiteral("Priority"), false);
  ASSERT_NE(Current()->GetGroupSpec(), nullptr);
  EXPECT_TRUE(UuidEquals(Current()->GetGroupSpec()->GetAttributeId(), priority.Get()));
  Choose(form_->GroupEdit, QStringLiteral("(Ungrouped)"), false);
  // Ungrouped is stored as no group spec at all, not as a spec with a null attribute.
  EXPECT_EQ(Current()->GetGroupSpec(), nullptr);

  // A blank title is ignored; a typed one is kept.
  presenter_->OnTitleChanged(QStringLiteral("   "));
  const QString firstTitle = ToUnicodeString(Current()->GetTitle());
  EXPECT_FALSE(firstTitle.trimmed().isEmpty());
  form_->NewListMenuItem->trigger();
  // A second new list gets a title of its own, unlike the copies below, which may share one.
  EXPECT_NE(ToUnicodeString(Current()->GetTitle()), firstTitle);

  // Two copies of one perspective keep the same title.
  form_->SelectPerspective(alpha_.Get());
  form_->DuplicateMenuItem->trigger();
  form_->SelectPerspective(alpha_.Get());
  form_->DuplicateMenuItem->trigger();
  EXPECT_EQ(Titles().count(QStringLiteral("Copy of Alpha")), 2);
  form_->SelectPerspective(beta_.Get());
  presenter_->OnTitleChanged(QStringLiteral("Renamed"));
  EXPECT_TRUE(Rows().contains(QStringLiteral("Renamed")));
  Close();

  // Another connection reads it all; no undo step was made.
  const QStringList expected = Titles();
  // Seven: the default, Alpha and the renamed Beta, two new lists and two copies of Alpha.
  EXPECT_EQ(expected.size(), 7);
  EXPECT_TRUE(expected.contains(QStringLiteral("Renamed")));
  // A separate manager sees what is in the file, not what the first one holds in memory. That is
  // why Close, which flushes, had to come first.
  FallibleEntityManagerPtr other = OpenEntityManager(FilePath(QStringLiteral("Dialog.knb")));
  ASSERT_TRUE(other && other->IsValid());
  EXPECT_EQ(TitlesIn(*other->GetValue()->GetPerspectiveRepository(), section_.Get()), expected);
  EXPECT_EQ(ToUnicodeString(Manager(session_).GetRevisionService()->GetUndoActionName()),
            undoBefore);
}

TEST_F(PerspectivesDialogTest, DeletingAsksAndDragsMoveTheRowAndThePerspective) {
  Open(beta_.Get());
  QString question;
  AnswerNextBox(false, &question);
  form_->DeleteMenuItem->trigger();
  EXPECT_TRUE(question.contains(QStringLiteral("'Work'")));
  EXPECT_TRUE(question.endsWith(QStringLiteral("Beta")));
  // Cancelling leaves the default, Alpha and Beta.
  EXPECT_EQ(Titles().size(), 3);

  // Dropping on itself is refused; the lower half of the last row moves it to the end.
  form_->SelectPerspective(alpha_.Get());
  // Alpha is selected and sits in row 1, so this target is the dragged row itself.
  EXPECT_FALSE(form_->CanDropOn(Row(1)));
  EXPECT_FALSE(form_->CanDropOn(nullptr));
  // The selected row is the one that moves. False means the lower half of the target: default,
  // Alpha, Beta becomes default, Beta, Alpha.
  form_->DropOn(Row(2), false);
  EXPECT_EQ(Titles().mid(1), (QStringList{QStringLiteral("Beta"), QStringLiteral("Alpha")}));
  EXPECT_EQ(Rows().mid(1), (QStringList{QStringLiteral("Beta"), QStringLiteral("Alpha")}));
  // The upper half of the first row moves it before.
  form_->DropOn(Row(0), true);
  // Now the order is Alpha, default, Beta. The default perspective need not be first.
  EXPECT_EQ(Titles().front(), QStringLiteral("Alpha"));
  EXPECT_EQ(form_->GetSelectedPerspectiveId(), alpha_);
  // The shortcut belongs to the position, not the perspective, so the moved row takes the first
  // one.
  EXPECT_EQ(Row(0)->text(1), GetPerspectiveShortcutText(1));

  AnswerNextBox(true, nullptr);
  form_->DeleteMenuItem->trigger();
  EXPECT_FALSE(Titles().contains(QStringLiteral("Alpha")));
  // The default and Beta remain, and neither is selected in place of the deleted row.
  EXPECT_EQ(Rows().size(), 2);
  EXPECT_FALSE(Visible(form_->PerspectivePanel));
  EXPECT_TRUE(Visible(form_->NoPerspectiveSelectedLabel));

  // The sole perspective of a section stays.
  const AutoUuid lone = AddSection(session_, QStringLiteral("Lone"));
  // A new section already comes with one perspective, its default.
  EXPECT_EQ(TitlesIn(Repository(), lone.Get()).size(), 1);
  const AutoUuid loneDefault = AutoUuid(
      Manager(session_).GetSectionRepository()->Find(lone.Get())->GetDefaultPerspectiveId());
  // The presenter refers to the old view, so it must go before the view is replaced.
  Close();
  view_ = std::make_unique<SectionTestView>(session_, lone.Get());
  Open(loneDefault.Get());
  EXPECT_FALSE(presenter_->CanDeletePerspective(loneDefault.Get()));
  EXPECT_FALSE(form_->DeleteMenuItem->isEnabled());
}

TEST_F(PerspectivesDialogTest, ShortcutsEndAtTheNinthRow) {
  // Eight more on top of the default, Alpha and Beta make eleven rows, enough to pass the last
  // shortcut.
  for (int i = 0; i < 8; ++i)
    AddPerspective(session_, section_.Get(), QStringLiteral("More %1").arg(i));
  Open(alpha_.Get());
  ASSERT_EQ(Rows().size(), 11);
  EXPECT_EQ(Row(8)->text(1), GetPerspectiveShortcutText(9));
  EXPECT_FALSE(Row(8)->text(1).isEmpty());
  // Row 9 is the tenth position, the first without a shortcut; row 8 is the ninth and still has
  // one.
  EXPECT_EQ(Row(9)->text(1), QString());
  form_->SelectPerspective(*ToCoreUuid(form_->GetRowId(Row(9))));
  EXPECT_FALSE(Visible(form_->ShortcutTitleLabel));
  form_->SelectPerspective(*ToCoreUuid(form_->GetRowId(Row(8))));
  EXPECT_TRUE(Visible(form_->ShortcutTitleLabel));
}

TEST_F(PerspectivesDialogTest, TemplatesAreListedByTitleWithoutShortcutsOrDrags) {
  const KestrinCore::Uuid& templates = GetTemplatesSectionId();
  const AutoUuid zeta = AddPerspective(session_, templates, QStringLiteral("Zeta"));
  AddPerspective(session_, templates, QStringLiteral("Eta & Co"));
  const AutoUuid hidden = AddPerspective(session_, templates, QStringLiteral("Hidden"));
  // Visibility 0 keeps this template out of the menu checked below, though it is stored like the
  // others.
  Find(hidden.Get())->SetVisibility(0);
  FlushOrThrow(&Manager(session_));

  // From the section, the menu offers the visible templates, ampersands shown as they are.
  Open(alpha_.Get());
  QStringList entries;
  for (QAction* entry : form_->FromTemplateMenuItem->actions()) entries << entry->text();
  // A menu takes a single ampersand as the mark of an access key, so the title's one is doubled.
  // The list shows the title as it is.
  EXPECT_TRUE(entries.contains(QStringLiteral("Eta && Co")));
  EXPECT_TRUE(entries.contains(QStringLiteral("Zeta")));
  EXPECT_FALSE(entries.contains(QStringLiteral("Hidden")));
  form_->PrepareNewMenu();
  EXPECT_TRUE(form_->FromTemplateMenuItem->menuAction()->isVisible());
  const int before = Titles().size();
  // The texts were collected in the order of the actions, so an index in one list fits the other.
  form_->FromTemplateMenuItem->actions()[entries.indexOf(QStringLiteral("Zeta"))]->trigger();
  EXPECT_EQ(Titles().size(), before + 1);
  EXPECT_EQ(ToUnicodeString(Current()->GetTitle()), QStringLiteral("Zeta"));
  // The copy lands in the section the dialog was opened for, not among the templates.
  EXPECT_TRUE(UuidEquals(Current()->GetSectionId(), section_.Get()));
  Close();

  view_ = std::make_unique<SectionTestView>(session_, templates);
  // Has to be set before Open, which hands the flag to the presenter.
  view_->templates = true;
  Open(zeta.Get());
  // By title, the first one selected.
  QStringList sorted = Rows();
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(Rows(), sorted);
  EXPECT_TRUE(Rows().contains(QStringLiteral("Eta & Co")));
  // Open was given Zeta, but "Eta & Co" sorts before it. Row 0 is selected all the same, so the id
  // passed in does not decide the selection here.
  EXPECT_EQ(UuidToUnicodeString(form_->GetSelectedPerspectiveId().Get()), form_->GetRowId(Row(0)));
  // Templates are not offered as a source for further templates.
  EXPECT_TRUE(form_->FromTemplateMenuItem->actions().isEmpty());
  for (int i = 0; i < form_->PerspectivesList->topLevelItemCount(); ++i)
    EXPECT_EQ(Row(i)->text(1), QString());
  EXPECT_FALSE(Visible(form_->ShortcutTitleLabel));
  // Row 0 is selected, so row 1 is a different row. The drop is refused because templates cannot
  // be reordered, not because it would land on itself.
  EXPECT_FALSE(form_->CanDropOn(Row(1)));
}

// What a View command does around its body: the unit of work is emptied after it.
class ClearingCommand final : public Command {
 public:
  // The manager is borrowed and must outlive the command. The body may be empty; the command then
  // does nothing but clear.
  ClearingCommand(KestrinCore::EntityManager& manager, std::function<void()> body, QString caption)
      : manager_(manager), body_(std::move(body)), caption_(std::move(caption)) {}
  bool IsEnabled(CommandArgs*) override { return true; }
  bool IsVisible(CommandArgs*) override { return true; }
  bool IsChecked(CommandArgs*) override { return false; }
  QString GetCaption(CommandArgs*) override { return caption_; }
  QString GetHint(CommandArgs*) override { return QString(); }
  bool DrawImage(CommandArgs*, QImage*) override { return false; }
  int GetImageIndex(CommandArgs*) override { return -1; }
  // Counts the executions, so a test can tell that the dialog really ran the command.
  int runs = 0;

 protected:
  void DoExecute(CommandArgs*) override {
    ++runs;
    if (body_) body_();
    // Changes not yet written are lost here, and perspective pointers obtained earlier must not be
    // used again. A presenter that failed to flush first or kept a pointer would be caught by
    // this.
    manager_.GetUnitOfWork()->Clear();
  }

 private:
  KestrinCore::EntityManager& manager_;
  std::function<void()> body_;
  QString caption_;
};

TEST_F(PerspectivesDialogTest, TheViewCommandsItRunsFindTheDialogsChangesWritten) {
  const AutoUuid other = AddSection(session_, QStringLiteral("Home"));
  const AutoUuid remote = AddPerspective(session_, other.Get(), QStringLiteral("Remote"));
  KestrinCore::EntityManager& manager = Manager(session_);
  // The copy command copies one perspective in its own transaction.
  auto copy = std::make_unique<ClearingCommand>(
      manager,
      [this, &manager, remote] {
        // The body commits its own transaction before the clearing, so the copy is in the file
        // when the dialog reloads.
        ScopedTransaction transaction(session_);
        KestrinCore::Perspective* made = Find(remote.Get())->CloneToSection(section_.Get());
        manager.GetPerspectiveRepository()->Add(made);
        transaction.Commit();
      },
      QString());
  // Taken before the move, after which the bucket owns the command and the unique pointer is
  // empty.
  ClearingCommand* copying = copy.get();
  view_->commands.GetBucket()->Add(CommandIds::View::NewPerspectiveFromSection, std::move(copy));
  auto convert =
      std::make_unique<ClearingCommand>(manager, nullptr, QStringLiteral("Con&vert to List"));
  ClearingCommand* converting = convert.get();
  view_->commands.GetBucket()->Add(CommandIds::View::ConvertDefaultPerspective, std::move(convert));

  Open(alpha_.Get());
  // Still pending when the command below starts, so it survives only if the presenter flushes
  // before running it.
  presenter_->OnTitleChanged(QStringLiteral("Renamed first"));
  form_->FromAnotherSectionMenuItem->trigger();
  EXPECT_EQ(copying->runs, 1);
  // The rename made before the command survived it; the copy is listed; the selection stayed.
  EXPECT_EQ(Titles(), (QStringList{Titles()[0], QStringLiteral("Renamed first"),
                                   QStringLiteral("Beta"), QStringLiteral("Remote")}));
  // The default, the renamed Alpha, Beta and the copied Remote.
  EXPECT_EQ(Rows().size(), 4);
  EXPECT_EQ(form_->GetSelectedPerspectiveId(), alpha_);
  // The rules edit the reloaded perspective.
  TCriteriaFrame* rules = form_->GetCriteriaFrame();
  ASSERT_EQ(rules->GetCriteriaCount(), 1);
  rules->ClickAdd();
  // The perspective had one rule, and the added one makes two. It is looked up again after the
  // command, so a criteria frame still tied to the old object would leave the count at one.
  EXPECT_EQ(Find(alpha_.Get())->GetCriteria().GetCount(), 2u);

  // Converting the default: the caption is the command's, the list is reloaded either way.
  const AutoUuid defaultId = view_->GetDefaultPerspectiveId();
  form_->SelectPerspective(defaultId.Get());
  form_->PrepareMoreMenu();
  EXPECT_EQ(form_->ConvertPerspectiveMenuItem->text(), QStringLiteral("Con&vert to List"));
  presenter_->OnTitleChanged(QStringLiteral("Renamed default"));
  form_->ConvertPerspectiveMenuItem->trigger();
  // This command has no body, so nothing is converted. The checks that follow are about the reload
  // alone: same rows, same selection, and the rename kept.
  EXPECT_EQ(converting->runs, 1);
  EXPECT_EQ(Rows().size(), 4);
  EXPECT_EQ(form_->GetSelectedPerspectiveId(), defaultId);
  EXPECT_TRUE(Rows()[0].startsWith(QStringLiteral("Renamed default")));
  Close();
  // Read after Close, so both renames have outlived two clearings and the final flush.
  EXPECT_EQ(Titles()[0], QStringLiteral("Renamed default"));
  EXPECT_EQ(Titles()[1], QStringLiteral("Renamed first"));
}

// The bytes of an older filter file.
QByteArray Int(int32_t value) {
  QByteArray bytes;
  // Lowest byte first: 3 becomes the bytes 3, 0, 0, 0. The value is made unsigned before the
  // shift, so a negative one shifts in zeros rather than copies of its sign.
  for (int shift = 0; shift < 32; shift += 8)
    bytes.append(static_cast<char>(static_cast<uint32_t>(value) >> shift));
  return bytes;
}
// The length in front counts UTF-8 bytes, not characters, which differ as soon as the text leaves
// ASCII. "abc" gives 3, 0, 0, 0 and then its three letters.
QByteArray Text(const QString& text) {
  return Int(static_cast<int32_t>(text.toUtf8().size())) + text.toUtf8();
}

TEST_F(PerspectivesDialogTest, ALegacyFilterFileBecomesAListPerspectiveUnlessItIsDamaged) {
  const QString good = FilePath(QStringLiteral("Old tasks.kif"));
  const QString damaged = FilePath(QStringLiteral("Broken.kif"));
  const QByteArray criterion = Text(QStringLiteral("Documents")) + Int(0) + Int(0) +
                               Text(QStringLiteral("abc")) + Int(1) + Int(1);
  // The good file starts with 1 and holds one criterion, then the group name and the rest. The
  // damaged one starts with 3 but ends after a single criterion.
  const struct {
    QString file;
    QByteArray bytes;
  } files[] = {
      {good, Int(1) + criterion + Text(NoFilterGroupName()) + Int(0) + Text(QString()) + Int(0)},
      {damaged, Int(3) + criterion}};
  for (const auto& f : files) {
    // Closed at the end of each round, so the bytes are on disk before the import reads them.
    QFile out(f.file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(f.bytes);
  }
  Open(alpha_.Get());
  QString chosen;
  QStringList messages;
  // Replaces the file dialog, which would wait for a user. The lambda refers to the variable, so
  // each later assignment decides what the next import gets.
  presenter_->SelectFilterFile = [&chosen] { return chosen; };
  presenter_->ShowMessage = [&messages](const QString& text) { messages << text; };

  chosen = good;
  form_->ImportLegacyFilterMenuItem->trigger();
  EXPECT_TRUE(messages.isEmpty());
  // The title is the file name without its extension.
  EXPECT_EQ(ToUnicodeString(Current()->GetTitle()), QStringLiteral("Old tasks"));
  EXPECT_EQ(Current()->GetType(), KestrinCore::PerspectiveType::List);
  ASSERT_EQ(Current()->GetCriteria().GetCount(), 1u);
  // The attribute called "Documents" in the old file arrives as the system's Title attribute.
  EXPECT_TRUE(UuidEquals(Current()->GetCriteria().GetItem(0).GetAttributeId(),
                         System(SystemAttributeIndex::kTitle)));
  EXPECT_EQ(form_->GetCriteriaFrame()->GetCriteriaCount(), 1);

  // The first file opens but cannot be read to the end; the second was never written. Both must
  // leave the section as it was and name the file in the message.
  for (const QString& file : {damaged, FilePath(QStringLiteral("Missing.kif"))}) {
    const int before = Titles().size();
    chosen = file;
    form_->ImportLegacyFilterMenuItem->trigger();
    EXPECT_EQ(Titles().size(), before);
    // Stops the test here, because taking the last entry of an empty list is not allowed.
    ASSERT_FALSE(messages.isEmpty());
    // Takes the message out again, so the list is empty for the next round and for the check after
    // the cancelled choice.
    EXPECT_TRUE(messages.takeLast().contains(QFileInfo(file).fileName()));
  }
  // A cancelled choice does nothing.
  chosen.clear();
  form_->ImportLegacyFilterMenuItem->trigger();
  EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
}  // namespace Kestrin
