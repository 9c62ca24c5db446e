/*
 * Changes many notes of the frame's notebook at once: it fills a column with consecutive dates,
 * empties the texts of the selected notes, or builds a year's diary. Each tool first checks that
 * the notebook is still open, then makes its changes in one transaction committed with undo. The
 * diary is built by a generator that collects ids, month notes and day links as it creates notes,
 * and writes the overview pages from them at the end. MakeDeveloperNoteTools hands the three tools
 * out as callbacks.
 */
#include "panes/developer_note_tools.h"

#include <QDate>
#include <QTime>
#include <array>
#include <cmath>

#include "api/attributes.h"
#include "api/built_in_attributes.h"
#include "api/criteria.h"
#include "api/object_deleter.h"
#include "api/outline.h"
#include "api/perspective.h"
#include "api/perspective_repository.h"
#include "api/section.h"
#include "api/system_attributes.h"
#include "base/ui_texts.h"
#include "interop/core_strings.h"
#include "mainwindow/debug_menu.h"
#include "panes/note_list_columns.h"
#include "platform/res_string.h"
#include "platform/tree_list.h"
#include "sessions/app_link_utils.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/node_iterator.h"
#include "sessions/note_facade.h"
#include "sessions/notebook_opening.h"
#include "sessions/scoped_transaction.h"
#include "sessions/view.h"
#include "settings/developer_tools.h"
#include "startup/app.h"

namespace Kestrin {
namespace {

using KestrinCore::Condition;
using KestrinCore::DestroyingPtr;

constexpr int kDiaryEntryIcon = 33;
constexpr int kShortDateFormat = 3;

// Puts a newly created object under a DestroyingPtr at once. Used as a temporary, the object is
// destroyed at the end of the statement, so its pointer must not be kept.
template <class T>
DestroyingPtr<T> Made(T* made) {
  return DestroyingPtr<T>(made);
}

// The frame's notebook, or null once it is closed.
CoreSession* SessionOf(ViewFrameCore& frame) {
  CoreSession* session = frame.GetCoreSession();
  return session != nullptr && session->GetEntityManager() != nullptr ? session : nullptr;
}

// The shown list is built again from the notebook.
void RebuildList(ViewFrameCore& frame) {
  // A flat list is rebuilt from the active perspective, and nothing happens without one; any other
  // list is rebuilt as an outline tree.
  if (frame.GetActiveListKind() == NoteListKind::kFlatList) {
    if (View* view = frame.GetView())
      if (KestrinCore::Perspective* perspective = view->GetActivePerspective())
        frame.RebuildNoteList(*perspective, true);
  } else {
    frame.RebuildOutlineTree();
  }
}

// Builds the diary in one transaction of the frame's notebook.
class DiaryGenerator {
 public:
  // The session must have an entity manager, which is dereferenced here; SessionOf has checked
  // that.
  DiaryGenerator(ViewFrameCore& frame, CoreSession& session, bool weekStartsOnMonday)
      : frame_(frame),
        session_(session),
        manager_(*session.GetEntityManager()),
        weekStartsOnMonday_(weekStartsOnMonday) {}

  // False when the view's section has no outline.
  bool Generate(int year) {
    // Checked before the transaction starts, so a section without an outline is left unchanged.
    KestrinCore::Outline* outline = manager_.GetOutline(frame_.GetSectionId());
    if (outline == nullptr) return false;
    ScopedTransaction transaction(&session_);
    builder_ = CreateOutlineBuilder(*outline);
    // The attribute and the template come first because each day note needs their ids. The pages
    // come last because they need the links to all day notes, which exist only after the twelve
    // months are generated.
    EnsureEntryDateAttribute();
    CreateDiaryEntryTemplate();
    KestrinCore::Note* yearNote = builder_->AddTopLevelNote();
    NoteFacade(yearNote, &manager_).SetTitle(QString::number(year));
    for (int month = 1; month <= 12; ++month) GenerateMonth(*yearNote, year, month);
    CreatePerspectives();
    Append(yearNote, BuildYearPage(year, links_, weekStartsOnMonday_));
    for (int month = 1; month <= 12; ++month)
      Append(monthNotes_[month - 1],
             BuildMonthPage(year, month, links_[month - 1], weekStartsOnMonday_));
    // One commit for the whole diary, so a single undo step covers attribute, template, notes and
    // perspectives.
    transaction.CommitWithUndo("GenerateDiary", QString());
    return true;
  }

 private:
  void EnsureEntryDateAttribute() {
    KestrinCore::AttributeRepository* repository = manager_.GetAttributeRepository();
    const QString title = QString::fromLatin1(kEntryDateAttributeTitle);
    // A date attribute of that name is reused; one of another type is not.
    if (KestrinCore::Attribute* existing = repository->FindByTypeAndTitle(
            static_cast<int32_t>(KestrinCore::AttributeType::DateTime), *ToCoreString(title))) {
      entryDateId_ = AutoUuid(existing->GetId());
      return;
    }
    KestrinCore::Attribute* attribute = CreateAttribute(
        KestrinCore::AttributeType::DateTime, KestrinCore::AttributeEditable::Editable,
        ToCoreString(title).get(), GetCategoryString(kImportedCategory));
    AsDateTimeAttribute(attribute)->SetFormat(kShortDateFormat);
    repository->Add(attribute);
    entryDateId_ = AutoUuid(attribute->GetId());
  }

  void CreateDiaryEntryTemplate() {
    KestrinCore::Outline* templates = manager_.GetOutline(GetTemplatesSectionId());
    // The template id then stays null, and GenerateMonth creates the day notes without a template.
    if (templates == nullptr) return;
    OutlineBuilderPtr builder = CreateOutlineBuilder(*templates);
    KestrinCore::Note* note = builder->AddTopLevelNote();
    const NoteFacade facade(note, &manager_);
    facade.SetTitle(QString::fromLatin1(kDiaryEntryTemplateTitle));
    facade.SetIcon(kDiaryEntryIcon);
    templateId_ = AutoUuid(note->GetId());
  }

  // Adds the month under the year and one note per day under the month, and records the month note
  // and the day links for the pages.
  void GenerateMonth(KestrinCore::Note& yearNote, int year, int month) {
    KestrinCore::Note* monthNote = builder_->AddLastChild(&yearNote);
    NoteFacade(monthNote, &manager_).SetTitle(GetEnglishMonthName(month));
    monthNotes_[month - 1] = monthNote;
    // Taken from the calendar, so leap years are right: February 2024 gets 29 day notes, February
    // 2023 gets 28.
    const int days = QDate(year, month, 1).daysInMonth();
    for (int day = 1; day <= days; ++day) {
      KestrinCore::Note* dayNote = templateId_.Get().IsNull()
                                       ? builder_->AddLastChild(monthNote)
                                       : builder_->AddLastChild(monthNote, templateId_.Get());
      const NoteFacade facade(dayNote, &manager_);
      facade.SetTitle(QString::number(day));
      // Each day is stored at midnight, under the attribute that the perspectives filter and sort
      // by.
      facade.SetDateTime(DateTime::FromDateAndTime(QDate(year, month, day), QTime(0, 0)),
                         entryDateId_.Get());
      // The month index starts at zero but the day is used as it is: the link to 3 March is
      // links_[2][3].
      links_[month - 1][day] = CreateInternalAppLinkText(dayNote->GetId(), QString(), QString());
    }
  }

  void CreatePerspectives() {
    const KestrinCore::Uuid& entryDate = entryDateId_.Get();
    // Despite its name, the lambda builds a criterion on the entry date for whatever condition it
    // is given, including the week conditions below.
    const auto empty = [&entryDate](Condition condition) {
      return Made(
          CreateValuelessCriterion(&entryDate, condition, KestrinCore::ValueType::DateTime));
    };
    {
      auto perspective = NewPerspective(QStringLiteral("All Entries"));
      perspective->GetCriteria().Add(*empty(Condition::IsNotEmpty));
      Add(perspective);
    }
    {
      auto perspective = NewPerspective(QStringLiteral("Used Entries"));
      perspective->GetCriteria().Add(*Made(KestrinCore::CreateBooleanCriterion(
          GetVirtualAttributeId(VirtualAttributeIndex::kHasText), Condition::Is, true)));
      perspective->GetCriteria().Add(*empty(Condition::IsNotEmpty));
      Add(perspective);
    }
    {
      auto perspective = NewPerspective(QStringLiteral("Current Entries"));
      for (const Condition condition :
           {Condition::LastWeek, Condition::ThisWeek, Condition::NextWeek})
        perspective->GetCriteria().Add(*empty(condition));
      // A date lies in only one of the three weeks, so requiring all the criteria would match
      // nothing; any one of them is enough.
      perspective->GetCriteria().SetMatching(KestrinCore::CriteriaMatching::Any);
      Add(perspective);
    }
  }

  // Returns a list perspective of the frame's section, sorted by entry date and showing title and
  // entry date. It is not in the repository until Add is called, and the caller adds the criteria
  // before that.
  DestroyingPtr<KestrinCore::Perspective> NewPerspective(const QString& title) {
    DestroyingPtr<KestrinCore::Perspective> perspective =
        Made(CreateSectionPerspective(KestrinCore::PerspectiveType::List, frame_.GetSectionId()));
    perspective->SetTitle(*ToCoreString(title));
    const auto order =
        Made(CreateOrderSpec(entryDateId_.Get(), KestrinCore::ValueType::DateTime, 1));
    perspective->SetSortSpec(order.get());
    ShowPerspectiveAttribute(perspective.get(), GetSystemAttributeId(SystemAttributeIndex::kTitle));
    ShowPerspectiveAttribute(perspective.get(), entryDateId_.Get());
    return perspective;
  }

  // The repository owns the perspective from here on.
  void Add(DestroyingPtr<KestrinCore::Perspective>& perspective) {
    manager_.GetPerspectiveRepository()->Add(perspective.release());
  }

  // Keeps the text the note already has, such as any it got on creation, and puts the page after
  // it.
  void Append(KestrinCore::Note* note, const QString& html) {
    const NoteFacade facade(note, &manager_);
    facade.SetContentUtf8(facade.GetContentUtf8() + html.toUtf8());
  }

  ViewFrameCore& frame_;
  CoreSession& session_;
  KestrinCore::EntityManager& manager_;
  bool weekStartsOnMonday_;
  // Created by Generate inside the transaction; null until then.
  OutlineBuilderPtr builder_;
  AutoUuid entryDateId_;
  AutoUuid templateId_;
  // Filled by GenerateMonth, January at index 0, and read when the month pages are written. The
  // notes are not owned here.
  std::array<KestrinCore::Note*, 12> monthNotes_{};
  std::array<DayLinks, 12> links_;
};

}  // namespace

// Takes the date of the focused note in the focused column and gives each following sibling the
// next day. Nothing happens unless that column has an attribute and the focused node is a note
// with a date.
void FillDates(ViewFrameCore& frame) {
  CoreSession* session = SessionOf(frame);
  TreeList* tree = frame.GetCurrentNoteTree();
  if (session == nullptr || tree == nullptr) return;
  const KestrinCore::Uuid* attributeId = GetColumnAttributeId(tree->GetFocusedColumn());
  TreeListNode* focused = tree->GetFocusedNode();
  if (attributeId == nullptr || !IsNoteNode(focused)) return;
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  const DateTime start =
      NoteFacade::FromNoteId(manager, *GetNodeNoteId(focused)).GetDateTime(*attributeId);
  // Only the whole part is compared, so the time of day plays no role in deciding that the date is
  // empty.
  if (std::trunc(start.Value()) == DateTime::kEmptyValue) return;
  ScopedTransaction transaction(session);
  double date = start.Value();
  for (TreeListNode* node = focused; node != nullptr; node = node->GetNextSibling()) {
    // A node that is not a note is passed over without using up a date, so the notes around it
    // still get consecutive days.
    if (!IsNoteNode(node)) continue;
    NoteFacade::FromNoteId(manager, *GetNodeNoteId(node)).SetDateTime(DateTime(date), *attributeId);
    // Adding 1.0 leaves the fraction alone: a start of 100.25 continues with 101.25 and 102.25, so
    // the time of day is the same in every row.
    date += 1.0;
  }
  transaction.CommitWithUndo("FillDates", QString());
}

// The order matters: confirm, store the editor's text, empty the notes, then refresh the editor.
// Cancelling leaves everything untouched, the pending text included.
void RemoveNoteTexts(ViewFrameCore& frame) {
  CoreSession* session = SessionOf(frame);
  TreeList* tree = frame.GetCurrentNoteTree();
  if (session == nullptr || tree == nullptr || theApp == nullptr) return;
  if (theApp->ConfirmOkCancel(LoadResString(Reconst::DebugRemoveTextsQuestion)) != DialogAnswer::Ok)
    return;
  // The editor's pending text would otherwise be stored over the emptied one.
  frame.SaveNote();
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  {
    // The block ends the transaction before the editor is asked to show the note again.
    ScopedTransaction transaction(session);
    const std::unique_ptr<NodeIterator> selected =
        CreateNodeIterator(tree, NodeIteratorKind::kSelectionList);
    for (TreeListNode* node = selected->First(); node != nullptr; node = selected->Next())
      NoteFacade::FromNoteId(manager, *GetNodeNoteId(node)).SetContentUtf8(QByteArray());
    transaction.CommitWithUndo("RemoveTexts", QString());
  }
  // The editor shows the emptied note afresh.
  frame.ResetLastShownNote();
  frame.ScheduleShowNoteText(0);
}

void GenerateDiaryNotebook(ViewFrameCore& frame, bool weekStartsOnMonday, int year) {
  CoreSession* session = SessionOf(frame);
  if (session == nullptr) return;
  DiaryGenerator generator(frame, *session, weekStartsOnMonday);
  // The list is rebuilt only after Generate has returned true, when its transaction is committed
  // and closed.
  if (generator.Generate(year)) RebuildList(frame);
}

// The lambda is needed because the callback passes no year; leaving it out here uses the default
// declared for GenerateDiaryNotebook.
DeveloperNoteTools MakeDeveloperNoteTools() {
  return {&FillDates, &RemoveNoteTexts, [](ViewFrameCore& frame, bool weekStartsOnMonday) {
            GenerateDiaryNotebook(frame, weekStartsOnMonday);
          }};
}

}  // namespace Kestrin
