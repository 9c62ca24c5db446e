// The formatting dialogs on a notebook opened through the program's entry: the note list's font
// command, the conditional formatting rules and the text styles.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>

#include "api/core_values.h"
#include "api/criteria.h"
#include "api/formatting.h"
#include "api/formatting_rule.h"
#include "api/formatting_rule_repository.h"
#include "api/keyboard_shortcut.h"
#include "api/outline.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/text_style.h"
#include "api/text_style_repository.h"
#include "base/command_args.h"
#include "commands/character_formatting_dialog.h"
#include "commands/commands_registration.h"
#include "commands/dialog_test_support.h"
#include "commands/window_toolbars.h"
#include "commands/window_view_host.h"
#include "editor/editor_registration.h"
#include "forms/entity_dialogs_host_impl.h"
#include "forms/forms_registration.h"
#include "forms/view_frame.h"
#include "info/attributes/state_images_dialog.h"
#include "info/formatting/conditional_formatting_dialog.h"
#include "info/formatting/formatting_rule_dialog.h"
#include "info/formatting/style_dialog.h"
#include "info/search/criteria_frame.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "mainwindow/main_window.h"
#include "mainwindow/mainwindow_registration.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "options/options_registration.h"
#include "panes/panes_registration.h"
#include "platform/tree_list.h"
#include "sessions/core_lookups.h"
#include "sessions/note_list.h"
#include "sessions/notebook_opening.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "settings/settings_registration.h"
#include "settings/shortcut_texts.h"
#include "startup/program_entry.h"
#include "startup/test_program_home.h"
#include "views/entity_dialog_services.h"
#include "views/views_registration.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace formatting_dialogs_program_test {

// Verdict of the whole run: empty means success, any other text names what went wrong. It starts
// non-empty so that a run which never reaches the end of Inspect counts as failed.
QString failure = QStringLiteral("did not run");
// Set by MakeNotebook and compared in CheckRules. Kept as text because the section belongs to a
// manager that is gone by then.
QString nestedSectionText;
const QString kStyleKey = QStringLiteral("Ctrl+Shift+K");

// Stores the condition's own text and leaves the enclosing function, which must therefore return
// void. The caller keeps running, so it has to look at failure after the call, as Inspect does.
#define CHECK(condition)                  \
  if (!(condition)) {                     \
    failure = QStringLiteral(#condition); \
    return;                               \
  }

using Manager = KestrinCore::DestroyingPtr<KestrinCore::EntityManager>;

// Gives an empty pointer when the opening yields nothing or an invalid result, so callers must
// test it. Otherwise the returned pointer takes over the manager.
Manager Open(const QString& file) {
  FallibleEntityManagerPtr made = OpenEntityManager(file);
  if (!made || !made->IsValid()) return Manager();
  return Manager(made->GetValue());
}

// A tree section with one note, and a rule of a section inside a section group.
void MakeNotebook(const QString& file) {
  Manager manager = Open(file);
  // Failure is not touched here; it still holds its starting text.
  if (!manager) return;
  manager->BeginTransaction();
  KestrinCore::Section* section =
      CreateSection(*manager, GetUserRootSectionGroupId(), QStringLiteral("Inbox"),
                    KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  KestrinCore::Outline* outline = manager->GetOutline(section->GetId());
  // This single note is the one top row that CheckFontCommand expects.
  CreateOutlineBuilder(*outline)
      ->AddLastChild(outline->GetRoot(), GetDefaultNoteTemplateId())
      ->SetTitle(*ToCoreString("Alpha"));
  KestrinCore::SectionGroup* group =
      CreateSectionGroup(*manager, GetUserRootSectionGroupId(), QStringLiteral("Group"));
  KestrinCore::Section* nested = CreateSection(*manager, group->GetId(), QStringLiteral("Nested"),
                                               KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  nestedSectionText = UuidToUnicodeString(nested->GetId());
  const KestrinCore::DestroyingPtr<KestrinCore::CriteriaList> criteria(CreateCriteriaList());
  const KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting> formatting(
      CreateCharacterFormatting());
  // The rule takes the nested section as its scope, which CheckRules later looks for after an
  // edit. The criteria and formatting lists stay empty and belong to this function, while the rule
  // is handed to the repository.
  KestrinCore::FormattingRule* rule = CreateSectionFormattingRule(
      nested->GetId(), *ToCoreString("Nested rule"), *criteria, *formatting, true);
  manager->GetFormattingRuleRepository()->Add(rule);
  // The manager goes away on return, after the commit, so the notebook is written before Inspect
  // brings up the window.
  manager->Commit();
}

// Returns the first row from the top whose title matches exactly, or -1. CheckRules uses the -1 to
// prove that a rule is gone.
int FindRow(const TConditionalFormattingDialog& dialog, const QString& text) {
  for (int row = 0; row < dialog.List->topLevelItemCount(); ++row)
    if (dialog.List->topLevelItem(row)->text(0) == text) return row;
  return -1;
}

// Makes the only note bold through the list's command, then reads the formatting back from the
// list instead of trusting the dialog.
void CheckFontCommand(View& view, TViewFrame& frame) {
  frame.RebuildOutlineTree();
  NoteList* list = view.GetActiveNoteList();
  CHECK(list != nullptr);
  TreeList* tree = frame.GetTreeList(NoteListKind::kOutline);
  CHECK(tree != nullptr && tree->GetTopCount() == 1);
  // Clearing first leaves exactly one selected note, which is also the focused one.
  tree->ClearSelection();
  tree->GetTopItem(0)->SetSelected(true);
  tree->SetFocusedNode(tree->GetTopItem(0));
  CommandArgs none;
  CHECK(list->GetState("Formatting.FormatFont", &none).GetEnabled());
  bool shown = false;
  // Must be set up before Execute, because the dialog is answered while Execute is still running.
  AnswerNextDialog<TCharacterFormattingDlg>([&shown](TCharacterFormattingDlg& form) {
    // One flag proves two things: the dialog appeared, and its superscript box is hidden. If no
    // dialog comes up, it stays false.
    shown = form.SuperscriptEdit->isHidden();
    form.FontStyleEdit->setText("Bold");
    form.OkButton->click();
  });
  CHECK(list->Execute("Formatting.FormatFont", &none));
  CHECK(shown);
  const KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting> common(
      CreateCharacterFormatting());
  list->GetCommonCharacterFormatting(*common);
  CHECK(common->HasBold() && common->GetBold().GetValue());
}

// Drives the rules dialog through its presenter as one chain: later steps rely on the rows,
// selection and rule left by earlier ones, so they cannot be reordered freely.
void CheckRules(KestrinCore::EntityManager& manager, const KestrinCore::Uuid& sectionId) {
  KestrinCore::FormattingRuleRepository& rules = *manager.GetFormattingRuleRepository();
  TConditionalFormattingDialog dialog;
  ConditionalFormattingDialogPresenter presenter(dialog, manager, sectionId, nullptr);
  QString criteriaShown;
  // Replaces the modal rule editor: the callback reads and changes the form, and its return value
  // plays the part of the dialog's result.
  presenter.runRuleDialog = [&criteriaShown](TFormattingRuleDialog& rule) {
    criteriaShown = rule.GetCriteriaFrame().GetCellText(0, 0);
    rule.TitleEdit->setText("Level one");
    return kModalOk;
  };
  dialog.Open();
  CHECK(dialog.List->headerItem()->text(0) == "Rule (high to low priority)");
  // Taken before the new rule is added; the later counts are measured against it.
  const int before = dialog.List->topLevelItemCount();
  CHECK(rules.CountByOrigin(0) > 0);
  dialog.NewRuleButton->click();
  CHECK(criteriaShown == "Level");
  CHECK(dialog.List->topLevelItemCount() == before + 1);
  CHECK(dialog.List->topLevelItem(0)->text(0) == "Level one");
  CHECK(dialog.List->topLevelItem(0)->isSelected());
  CHECK(dialog.List->topLevelItem(0)->text(TConditionalFormattingDialog::kScopeColumn) ==
        "Notebook");
  // Rows shift when rules are added or moved, so the new rule is followed by id from here on.
  const AutoUuid newId = dialog.GetRowRule(0);
  CHECK(!dialog.GetRowFormatting(0)->HasAnyFormatting());
  CHECK(dialog.DeleteButton->isEnabled());

  // Switching a rule off greys its row and stores the flag.
  dialog.ToggleEnabled(0);
  CHECK(!dialog.IsRowEnabled(0) && !rules.Find(newId.Get())->IsEnabled());
  CHECK(dialog.List->topLevelItem(0)->foreground(0).color() == QColor(0xC0, 0xC0, 0xC0));

  // A built-in rule cannot be deleted.
  int builtIn = -1;
  // Stops at the first row whose rule has origin 0. The new rule sits in row 0 at this point, so
  // the search has to read each rule's origin from the repository.
  for (int row = 0; row < dialog.List->topLevelItemCount() && builtIn < 0; ++row)
    if (static_cast<int>(rules.Find(dialog.GetRowRule(row).Get())->GetOrigin()) == 0) builtIn = row;
  CHECK(builtIn >= 0);
  dialog.List->topLevelItem(builtIn)->setSelected(true);
  dialog.List->setCurrentItem(dialog.List->topLevelItem(builtIn));
  CHECK(!dialog.DeleteButton->isEnabled());
  int asked = 0;
  // Counts the question and then agrees to it, so a deletion that got this far would show both in
  // asked and in the row count.
  presenter.confirmDelete = [&asked](const QString&) { return ++asked, true; };
  // Qt ignores click() on a disabled button, so neither the question nor the deletion may happen.
  dialog.DeleteButton->click();
  CHECK(asked == 0 && dialog.List->topLevelItemCount() == before + 1);

  // The lower half of the last row moves the new rule to the end, in the repository too.
  dialog.List->setCurrentItem(dialog.List->topLevelItem(0));
  // With 4 rules at the start there are now 5 rows, so the drop targets row 4 and the new rule
  // travels from row 0 to row 4.
  CHECK(dialog.DropOn(dialog.List->topLevelItemCount() - 1, false));
  CHECK(dialog.GetRowRule(dialog.List->topLevelItemCount() - 1) == newId);
  {
    const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::FormattingRule*>>
        all(rules.GetAll());
    // Compares the repository's own order, since the row check alone would pass if only the list
    // had changed.
    CHECK(UuidEquals(all->Get(all->GetCount() - 1)->GetId(), newId.Get()));
  }

  // A rule of a nested section keeps its scope through OK.
  const int nestedRow = FindRow(dialog, "Nested rule");
  CHECK(nestedRow >= 0);
  CHECK(dialog.List->topLevelItem(nestedRow)->text(TConditionalFormattingDialog::kScopeColumn) ==
        "Nested");
  dialog.List->setCurrentItem(dialog.List->topLevelItem(nestedRow));
  dialog.List->topLevelItem(nestedRow)->setSelected(true);
  QString scopeShown;
  // Accepts without changing a field, so what is stored is exactly what the form was filled with.
  // A scope lost while filling the form would show up in the section id below.
  presenter.runRuleDialog = [&scopeShown](TFormattingRuleDialog& rule) {
    scopeShown = rule.ScopeEdit->currentText();
    return kModalOk;
  };
  dialog.EditButton->click();
  CHECK(scopeShown == "Nested");
  // The row is looked up again by title instead of reusing nestedRow, which was found before the
  // edit.
  const KestrinCore::FormattingRule* nested =
      rules.Find(dialog.GetRowRule(FindRow(dialog, "Nested rule")).Get());
  CHECK(nested != nullptr && UuidToUnicodeString(nested->GetSectionId()) == nestedSectionText);

  // Cancel changes nothing; delete asks with the title and removes the confirmed rule.
  presenter.runRuleDialog = [](TFormattingRuleDialog& rule) {
    rule.TitleEdit->setText("changed");
    return kModalCancel;
  };
  dialog.EditButton->click();
  // The callback did change the title field, so finding the old title shows that the cancelled
  // form was dropped.
  CHECK(FindRow(dialog, "Nested rule") >= 0);
  QString question;
  presenter.confirmDelete = [&question](const QString& message) {
    return question = message, true;
  };
  // Acts on the nested rule, which the earlier steps left as the selected row.
  dialog.DeleteButton->click();
  CHECK(question == "Are you sure you want to permanently delete 'Nested rule' rule?");
  CHECK(FindRow(dialog, "Nested rule") < 0);
}

// Works on the style dialog without executing it: callbacks answer its questions and collect its
// messages. The list of messages is never cleared, so the expected size grows over the steps from
// 0 to 1 to 2 and then stays at 2.
void CheckStyles(KestrinCore::EntityManager& manager, ShortcutManager& shortcuts) {
  TStyleDialog dialog(nullptr, QString(), manager, shortcuts);
  QStringList messages;
  dialog.showInformation = [&messages](const QString& message) { messages << message; };
  dialog.confirm = [](const QString&, const QString&, const QString&) { return true; };
  // Starts in another category, so that the later check for all styles proves a switch took place.
  dialog.CategoryEdit->setCurrentIndex(TStyleDialog::kBuiltInStyles);
  dialog.FillList();

  // New styles: Base, then Child based on Base; the category switches to all styles.
  struct NewStyle {
    QString name;
    QString base;
  };
  // The order matters: Child can find Base in the list of base styles only once Base has been
  // created.
  for (const NewStyle& style : {NewStyle{"Base", "(no style)"}, NewStyle{"Child", "Base"}}) {
    dialog.runNewStyleDialog = [&style](TNewStyleDialog& form) {
      form.NameEdit->setText(style.name);
      form.BasedOnEdit->setCurrentIndex(form.BasedOnEdit->findText(style.base));
      // The form is not executed, so its acceptance check has to be called by hand; a refusal is
      // passed on as a cancel.
      return form.accepting() ? kModalOk : kModalCancel;
    };
    dialog.NewStyle();
  }
  CHECK(dialog.CategoryEdit->currentIndex() == TStyleDialog::kAllStyles);
  CHECK(dialog.GetSelectedName() == "Child");
  CHECK(messages.isEmpty());

  // Deleting a base in use: the in-use message, nothing deleted.
  dialog.SelectStyle("Base");
  dialog.DeleteOrReset();
  CHECK(messages.size() == 1 && messages.last().startsWith("Cannot delete selected text style!"));
  CHECK(manager.GetTextStyleRepository()->FindByName(*ToCoreString("Base")) != nullptr);

  // A circular base: the error; the new name stays, the base does not.
  dialog.runNewStyleDialog = [](TNewStyleDialog& form) {
    form.NameEdit->setText("Base 2");
    // Child is already based on Base, so basing Base on Child would close the loop Base, Child,
    // Base.
    form.BasedOnEdit->setCurrentIndex(form.BasedOnEdit->findText("Child"));
    return form.accepting() ? kModalOk : kModalCancel;
  };
  dialog.EditProperties();
  CHECK(messages.size() == 2 && messages.last().startsWith("Cannot change base style!"));
  const KestrinCore::TextStyle* base =
      manager.GetTextStyleRepository()->FindByName(*ToCoreString("Base 2"));
  // Base was created without a base style, so a null id means the refused change left it as it
  // was.
  CHECK(base != nullptr && base->GetBaseStyleId().IsNull());

  // A rename in another letter case passes without the duplicate message.
  dialog.SelectStyle("Child");
  dialog.runNewStyleDialog = [](TNewStyleDialog& form) {
    form.NameEdit->setText("CHILD");
    return form.accepting() ? kModalOk : kModalCancel;
  };
  dialog.EditProperties();
  // Still 2, the in-use and the circular message, so the rename added none.
  CHECK(messages.size() == 2);
  CHECK(dialog.GetSelectedName() == "CHILD");

  // The shortcut is written at once.
  QString description;
  dialog.shortcutDialog = [&description](const QString& text, ShortCut, ShortCut& result) {
    description = text;
    result = ParseShortcutText(kStyleKey);
    return true;
  };
  // The key set here is the one looked up in the reopened notebook, under the name CHILD.
  dialog.ChangeShortcut();
  CHECK(description == "text style 'CHILD'");
  CHECK(dialog.ShortcutLabel->text() != "(none)");
}

// The program's state chooser shows the state pictures, indexed by statey number.
void CheckStateChooser() {
  // Holds an error text until the timer has seen the dialog, so a chooser that never appears fails
  // the check.
  QString shown = QStringLiteral("the state chooser did not show");
  // ChooseState blocks in exec, so the dialog can only be inspected from its event loop. The timer
  // fires there repeatedly until the dialog is the active modal widget.
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, &shown] {
    auto* dialog = dynamic_cast<TStateImagesDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    timer->stop();
    // Deleted later because this code runs inside the timer's own signal.
    timer->deleteLater();
    const int statey = dialog->GetStateyAt(0, 0);
    const QPixmap cell =
        dialog->StatesGrid->model()->index(0, 0).data(Qt::DecorationRole).value<QPixmap>();
    const QImage expected = SharedResources->OriginalStateImages.GetImage(statey).toImage();
    // Statey must be above 0 because ChooseState treats 0 as no choice. Images are compared by
    // content, so the cell need not share the same pixmap object.
    shown = statey > 0 && !cell.isNull() && cell.toImage() == expected
                ? QString()
                : QStringLiteral("the cell shows another picture");
    // Ends exec, which lets ChooseState return false.
    dialog->reject();
  });
  timer->start(1);
  // Neither the preset 5 nor a picked number may end up here after a cancel, so -1 has to survive
  // the call.
  int state = -1;
  const bool chosen = MakeEntityDialogsHost()->ChooseState(nullptr, true, 5, state);
  CHECK(shown.isEmpty());
  CHECK(!chosen && state == -1);
}

// Finds the window's parts, then runs the four checks. From the rules on, a marker text goes into
// failure before each check; if it is still there afterwards, the check passed. When nestedRow is
// -1, for instance, "rules did not finish" becomes "nestedRow >= 0" and Inspect stops with that
// text.
void Inspect() {
  ProgramSharedMain()->FormCreate();
  // Delivers the events queued by FormCreate before the active window is looked up.
  QCoreApplication::sendPostedEvents();
  TMain* window = MainWindowOf(ProgramSharedMain()->GetActiveMainForm());
  CHECK(window != nullptr && window->As<WindowToolbars>().GetShortcutManager() != nullptr);
  View* view = window->As<WindowViewHost>().GetActiveView();
  CHECK(view != nullptr);
  auto* frame = dynamic_cast<TViewFrame*>(view->GetFrameCore());
  CHECK(frame != nullptr);
  KestrinCore::EntityManager& manager = *view->GetCoreSession()->GetEntityManager();
  const AutoUuid sectionId(view->GetSectionId());
  CheckFontCommand(*view, *frame);
  // The font check runs under the starting text, so finding that text unchanged means it passed.
  if (!failure.isEmpty() && failure != QStringLiteral("did not run")) return;
  failure = QStringLiteral("rules did not finish");
  CheckRules(manager, sectionId.Get());
  if (failure != QStringLiteral("rules did not finish")) return;
  failure = QStringLiteral("styles did not finish");
  CheckStyles(manager, *window->As<WindowToolbars>().GetShortcutManager());
  if (failure != QStringLiteral("styles did not finish")) return;
  failure = QStringLiteral("the state chooser did not finish");
  CheckStateChooser();
  if (failure != QStringLiteral("the state chooser did not finish")) return;
  // Reached only when all four checks passed; this is the one place where the verdict turns to
  // success.
  failure.clear();
}

// Assembles the program from its registrations, runs the checks as its run step, and returns 0
// only if both the exit code and the verdict are good.
int RunComposedProgram() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return -1;
  ProgramRegistry registry;
  RegisterSettings(registry);
  RegisterOptions(registry);
  RegisterSessions(registry);
  RegisterCommands(registry);
  RegisterPanes(registry);
  RegisterMainWindow(registry);
  RegisterViews(registry);
  RegisterEditor(registry);
  RegisterForms(registry);
  const QString file = QDir::current().absoluteFilePath("Formatting.knb");
  // A notebook left under this name would bring its own notes and styles into the counts.
  QFile::remove(file);
  // Called from within RunProgram. The notebook has to be complete before Inspect creates the
  // window that opens it.
  registry.SetRun([file] {
    MakeNotebook(file);
    Inspect();
  });
  // Writable arrays, since argv takes char* and not string literals. The closing nullptr is not
  // part of the count of 2.
  char program[] = "kestrin";
  char notebook[] = "Formatting.knb";
  char* argv[] = {program, notebook, nullptr};
  const int exitCode = RunProgram(2, argv, registry);
  // Checked only after RunProgram has returned, and only if nothing failed before, so the first
  // failure text is not overwritten.
  if (failure.isEmpty()) {
    // The style's key survives closing and reopening the notebook.
    Manager reopened = Open(file);
    // A notebook that cannot be opened gives a null child and is reported like a missing key.
    const KestrinCore::TextStyle* child =
        reopened ? reopened->GetTextStyleRepository()->FindByName(*ToCoreString("CHILD")) : nullptr;
    if (child == nullptr || ToVclShortCut(child->GetOptions()) != ParseShortcutText(kStyleKey))
      failure = QStringLiteral("the style's key was not stored");
  }
  if (!failure.isEmpty()) fprintf(stderr, "failed: %s\n", qPrintable(failure));
  return exitCode == 0 && failure.isEmpty() ? 0 : 1;
}

// The program runs in a process of its own, so its application object and globals do not touch
// other tests. The "threadsafe" style starts the test binary afresh for it, and the result comes
// back as the exit code.
TEST(ConditionalFormattingProgramTest, FontRulesAndStylesWorkOnANotebookOpenedAtStart) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunComposedProgram()), ::testing::ExitedWithCode(0), "");
}

#undef CHECK

}  // namespace formatting_dialogs_program_test
}  // namespace Kestrin
