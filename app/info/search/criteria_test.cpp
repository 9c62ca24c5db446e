// The criteria editor: the presenter over a recording view and a real notebook's attributes, and
// the frame offscreen under the presenter.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <map>

#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/core_values.h"
#include "api/criteria.h"
#include "api/system_attributes.h"
#include "base/exceptions.h"
#include "base/fixed_captions.h"
#include "info/search/criteria_frame.h"
#include "info/search/criteria_presenter.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "interop/unique_names.h"
#include "platform/test_application.h"
#include "sessions/core_lookups.h"
#include "sessions/notebook_opening.h"

namespace Kestrin {
namespace {

using KestrinCore::AttributeType;

const KestrinCore::Uuid& SystemId(int index) { return GetSystemAttributeId(index); }

// Keeps what the presenter pushes into it and hands the rows back on request. It never calls its
// listener, so a test that adds rows has to call CriteriaChanged itself. Reading a row that does
// not exist throws from at().
class RecordingCriteriaView final : public CriteriaView {
 public:
  struct Row {
    AutoUuid attributeId;
    int32_t condition;
    Variant value;
  };
  CriteriaViewEventListener* GetListener() override { return listener; }
  void SetListener(CriteriaViewEventListener* l) override { listener = l; }
  void SetReadOnly(bool) override {}
  void SetMatching(int index) override { matching = index; }
  void ClearAttributes() override { titles.clear(); }
  void AddAttribute(const KestrinCore::Uuid&, const QString& title) override { titles << title; }
  void AddConditionSet(int set, const ConditionSetVector& items) override { sets[set] = items; }
  void ClearCriteria() override { rows.clear(); }
  void AddCriterion(const KestrinCore::Uuid& id, int32_t condition, const Variant& value) override {
    rows.push_back({AutoUuid(id), condition, value});
  }
  int GetCriteriaCount() override { return static_cast<int>(rows.size()); }
  AutoUuid GetAttributeId(int row) override { return rows.at(row).attributeId; }
  int32_t GetCondition(int row) override { return rows.at(row).condition; }
  Variant GetValue(int row) override { return rows.at(row).value; }

  CriteriaViewEventListener* listener = nullptr;
  // Neither of the two match indexes, so a test can tell that the presenter has set one.
  int matching = -1;
  QStringList titles;
  // Keyed by set number, so a test can look up a set directly and the size tells how many
  // different sets were registered.
  std::map<int, ConditionSetVector> sets;
  std::vector<Row> rows;
};

// Gives each test a fresh notebook in its own temporary folder and an empty criteria list. Members
// are destroyed in reverse order, so the manager goes before the folder that holds its file.
class CriteriaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    ASSERT_TRUE(folder_.isValid());
    FallibleEntityManagerPtr opened = OpenEntityManager(folder_.filePath(QStringLiteral("C.knb")));
    ASSERT_TRUE(opened && opened->IsValid());
    // The manager is taken out of the opening result, which is destroyed at the end of SetUp, and
    // belongs to the fixture from here.
    manager_.reset(opened->GetValue());
    list_.reset(CreateCriteriaList());
  }

  // Stores a new attribute and returns the pointer the repository finds under its id, so the test
  // works with the attribute the presenter will find. The repository keeps it; the test must not
  // destroy it.
  KestrinCore::Attribute* Add(AttributeType type, const QString& title) {
    KestrinCore::Attribute* attribute = CreateAttribute(
        type, KestrinCore::AttributeEditable::Editable, ToCoreString(title).get(), nullptr);
    manager_->GetAttributeRepository()->Add(attribute);
    manager_->Flush();
    return manager_->GetAttributeRepository()->Find(attribute->GetId());
  }

  QTemporaryDir folder_;
  KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager_;
  KestrinCore::DestroyingPtr<KestrinCore::CriteriaList> list_;
};

// Views are declared before their presenters throughout, because the presenter's destructor still
// calls the view.
TEST_F(CriteriaTest, CriteriaPresenterRegistersTheLibrarysSetsWithTheirTexts) {
  RecordingCriteriaView view;
  CriteriaPresenter presenter(view, *list_, *manager_);
  EXPECT_EQ(view.listener, &presenter);
  ASSERT_EQ(view.sets.size(), 8u);
  struct Case {
    int set;
    std::vector<int32_t> conditions;
  };
  // The vectors are compared with their order, since GetDefaultCondition returns the first entry
  // of a set.
  for (const Case& c : {Case{6, {0, 1, 14, 15}}, Case{4, {37, 38, 39, 14, 15}},
                        Case{5, {8, 9, 11, 13, 10, 12, 14, 15}}, Case{2, {14, 15}},
                        Case{7, {0, 1, 2, 3, 4, 5, 14, 15}}}) {
    std::vector<int32_t> got;
    for (const ConditionSetItem& item : view.sets[c.set]) got.push_back(item.condition);
    EXPECT_EQ(got, c.conditions) << c.set;
  }
  EXPECT_EQ(view.sets[1].front().text, QStringLiteral("yesterday"));
  EXPECT_EQ(presenter.GetConditionText(12), QStringLiteral("less or equal than"));
  EXPECT_EQ(presenter.GetConditionText(20), QStringLiteral("on or before"));
  // Two different conditions can share one text, so a caption does not identify a condition.
  EXPECT_EQ(presenter.GetConditionText(4), presenter.GetConditionText(6));
  // 39 is the highest condition listed above. The numbers just outside the range, 40 and -1, must
  // throw and not give an empty caption.
  EXPECT_THROW(GetConditionCaption(40), InvalidArgumentException);
  EXPECT_THROW(GetConditionCaption(-1), InvalidArgumentException);
  EXPECT_EQ(view.titles.first(), QStringLiteral("(Note Text)"));
  EXPECT_FALSE(view.titles.contains(QStringLiteral("Note Background")));
  EXPECT_EQ(presenter.GetConditionSet(SystemId(SystemAttributeIndex::kTags)), 4);
  // A freshly generated id belongs to no attribute of this notebook, which takes the fallback to
  // set 2.
  EXPECT_EQ(presenter.GetConditionSet(*ToCoreUuid(GenerateUuidString())), 2);
}

TEST_F(CriteriaTest, CriteriaPresenterDefaultsAndValueTexts) {
  KestrinCore::Attribute* count = Add(AttributeType::Number, QStringLiteral("Count"));
  KestrinCore::Attribute* size = Add(AttributeType::Number, QStringLiteral("Size2"));
  KestrinCore::Attribute* due = Add(AttributeType::DateTime, QStringLiteral("Due"));
  KestrinCore::Attribute* done = Add(AttributeType::Checkbox, QStringLiteral("Done"));
  KestrinCore::Attribute* phase = Add(AttributeType::FixedSelect, QStringLiteral("Phase"));
  // Three items keep this select from counting as boolean, which needs exactly two, so its texts
  // are looked up by position below.
  for (int i = 0; i < 3; ++i) {
    KestrinCore::DestroyingPtr<KestrinCore::FixedSelectItem> item(
        CreateFixedSelectItem(*ToCoreString(QStringLiteral("P%1").arg(i)), 0, i));
    AsFixedSelectAttribute(phase)->GetItems().Add(item.get());
  }
  manager_->Flush();
  RecordingCriteriaView view;
  CriteriaPresenter presenter(view, *list_, *manager_);

  // A new row: Title, "contains", nothing.
  const AutoUuid title = presenter.GetDefaultAttribute();
  EXPECT_TRUE(UuidEquals(title.Get(), SystemId(SystemAttributeIndex::kTitle)));
  EXPECT_EQ(presenter.GetDefaultCondition(title.Get()), 0);
  EXPECT_TRUE(presenter.GetDefaultValue(title.Get(), 0).IsEmpty());
  EXPECT_TRUE(presenter.GetDefaultValue(count->GetId(), 14).IsEmpty());  // "is empty"
  // Nothing has been remembered yet, so these are the start values by type: 0 for a plain number,
  // 1 for Priority.
  EXPECT_EQ(presenter.GetDefaultValue(count->GetId(), 8).AsNumber(), 0.0);
  EXPECT_EQ(presenter.GetDefaultValue(SystemId(SystemAttributeIndex::kPriority), 8).AsNumber(),
            1.0);
  EXPECT_EQ(presenter.GetDefaultValue(done->GetId(), 6).GetKind(), Variant::Kind::Boolean);
  // From one number attribute to another the typed value stays; a date gives today.
  presenter.RememberValue(count->GetId(), 8, Variant(5.0));
  // Count and Size2 share a value type and condition 8 takes a value, so the 5 carries over. Due
  // has another type and falls through to the date default.
  EXPECT_EQ(presenter.GetDefaultValue(size->GetId(), 8).AsNumber(), 5.0);
  EXPECT_EQ(presenter.GetDefaultValue(due->GetId(), 16).AsDate().ToQDateTime().date(),
            QDate::currentDate());

  struct Case {
    const KestrinCore::Attribute* attribute;
    QString text;
    QString shown;
  };
  // "TRUE" matches in any case, "5" lies outside the select's positions 0 to 2 and stays, and "1"
  // is its second item. A number attribute has no special text, so "12" comes back unchanged.
  for (const Case& c : {Case{done, QStringLiteral("TRUE"), QStringLiteral("true")},
                        Case{done, QStringLiteral("0"), QStringLiteral("false")},
                        Case{done, QStringLiteral("1"), QStringLiteral("true")},
                        Case{phase, QStringLiteral("5"), QStringLiteral("5")},
                        Case{phase, QStringLiteral("1"), QStringLiteral("P1")},
                        Case{count, QStringLiteral("12"), QStringLiteral("12")}})
    EXPECT_EQ(presenter.GetValueText(c.attribute->GetId(), c.text), c.shown)
        << c.text.toStdString();
}

// Covers both directions: rows into the list, then the same list into the rows of a second view.
TEST_F(CriteriaTest, CriteriaPresenterRebuildsTheListFromUsableRows) {
  KestrinCore::Attribute* count = Add(AttributeType::Number, QStringLiteral("Count"));
  RecordingCriteriaView view;
  CriteriaPresenter presenter(view, *list_, *manager_);
  // An id that no attribute has, standing for an attribute that was deleted after the search was
  // set up.
  const AutoUuid gone(*ToCoreUuid(GenerateUuidString()));
  view.AddCriterion(SystemId(SystemAttributeIndex::kTitle), 0, Variant(QStringLiteral("plan")));
  view.AddCriterion(gone.Get(), 0, Variant(QStringLiteral("x")));
  view.AddCriterion(count->GetId(), 14, Variant(3.0));
  presenter.CriteriaChanged();
  // Three rows give two criteria. The missing attribute in the middle is skipped, so Count moves
  // from row 2 to item 1.
  ASSERT_EQ(list_->GetCount(), 2u);
  EXPECT_TRUE(
      UuidEquals(list_->GetItem(0).GetAttributeId(), SystemId(SystemAttributeIndex::kTitle)));
  EXPECT_TRUE(list_->GetItem(1).GetValue().IsNull());  // "is empty" keeps no value
  presenter.MatchingChanged(kCriteriaMatchAny);
  EXPECT_EQ(list_->GetMatching(), KestrinCore::CriteriaMatching::Any);

  // A second presenter shows the list it was given.
  RecordingCriteriaView again;
  // Building a presenter only reads the list, so the two criteria and the match setting made above
  // must show up unchanged.
  CriteriaPresenter shown(again, *list_, *manager_);
  ASSERT_EQ(again.rows.size(), 2u);
  EXPECT_EQ(again.rows[0].value.ToText(), QStringLiteral("plan"));
  EXPECT_TRUE(again.rows[1].value.IsEmpty());
  EXPECT_EQ(again.matching, kCriteriaMatchAny);
}

// Follows the frame through one, several and again fewer rows, then read-only, with the real
// presenter giving the defaults and keeping the list up to date.
TEST_F(CriteriaTest, CriteriaFrameShowsTheMatchLineGlyphsAndRowsAsTheyChange) {
  TCriteriaFrame frame;
  frame.resize(402, 241);
  frame.show();
  CriteriaPresenter presenter(frame, *list_, *manager_);
  EXPECT_EQ(frame.GetCriteriaCount(), 0);
  // The new row's attribute and condition come from the presenter's defaults, hence Title and
  // "contains" below.
  frame.ClickAdd();
  ASSERT_EQ(frame.GetCriteriaCount(), 1);
  EXPECT_EQ(frame.GetCellText(0, kCriteriaAttributeColumn), QStringLiteral("Title"));
  EXPECT_EQ(frame.GetCellText(0, kCriteriaConditionColumn), QStringLiteral("contains"));
  // With a single row there is nothing to combine, so the plain label stands in for the match
  // choice, and the remove column is hidden.
  EXPECT_FALSE(frame.GetMatchAllLabel()->isHidden());
  EXPECT_TRUE(frame.GetMatchEdit()->isHidden());
  EXPECT_FALSE(frame.GetTree().GetColumn(kCriteriaRemoveColumn)->IsVisible());
  // Nothing here calls CriteriaChanged: the frame itself has reported the new row to the
  // presenter.
  EXPECT_EQ(list_->GetCount(), 1u);

  frame.GetTree().ClearSelection();
  frame.GetTree().GetTopItem(0)->SetSelected(true);
  frame.ClickAdd();  // after the last: appended
  frame.GetTree().ClearSelection();
  frame.GetTree().GetTopItem(0)->SetSelected(true);
  frame.AddCriterion(SystemId(SystemAttributeIndex::kTitle), 14, Variant());
  frame.ClickAdd();  // after the first of three: second
  ASSERT_EQ(frame.GetCriteriaCount(), 4);
  EXPECT_TRUE(frame.GetMatchAllLabel()->isHidden());
  EXPECT_FALSE(frame.GetMatchLabel()->isHidden());
  EXPECT_FALSE(frame.GetMatchEdit()->isHidden());
  EXPECT_FALSE(frame.GetMatchRestLabel()->isHidden());
  EXPECT_TRUE(frame.GetTree().GetColumn(kCriteriaRemoveColumn)->IsVisible());
  // AddCriterion put this row at index 2. The last ClickAdd then inserted a row at index 1 and
  // pushed it to 3.
  EXPECT_EQ(frame.GetCondition(3), 14);
  // "is empty" shows no value and cannot be edited there.
  EXPECT_EQ(frame.GetCellText(3, kCriteriaValueColumn), QString());
  // Only the value cell is closed. The condition stays editable, or the row could never be given a
  // value again.
  EXPECT_FALSE(frame.EditCell(3, kCriteriaValueColumn));
  EXPECT_TRUE(frame.EditCell(3, kCriteriaConditionColumn));

  // A row of an attribute the notebook lacks shows its id.
  const QString gone = GenerateUuidString();
  frame.AddCriterion(*ToCoreUuid(gone), 0, Variant(QStringLiteral("x")));
  // Both sides are lowered because only the id matters here, not the letter case it is written in.
  EXPECT_EQ(frame.GetCellText(4, kCriteriaAttributeColumn).toLower(),
            UuidToUnicodeString(*ToCoreUuid(gone)).toLower());

  // Five rows before, the missing attribute's row included, so four are left.
  frame.ClickRemove(0);
  EXPECT_EQ(frame.GetCriteriaCount(), 4);
  // Read-only takes away both glyph columns and cell editing, and ClickAdd must do nothing even
  // when called directly.
  frame.SetReadOnly(true);
  EXPECT_FALSE(frame.GetTree().GetColumn(kCriteriaRemoveColumn)->IsVisible());
  EXPECT_FALSE(frame.GetTree().GetColumn(kCriteriaAddColumn)->IsVisible());
  EXPECT_FALSE(frame.EditCell(0, kCriteriaAttributeColumn));
  frame.ClickAdd();
  EXPECT_EQ(frame.GetCriteriaCount(), 4);
}

// A completion list whose popup is open and takes Enter.
class OpenCompleter final : public InplaceTagCompleter {
 public:
  // The counter is borrowed from the test, which declares it before the frame so that it outlives
  // the completer.
  explicit OpenCompleter(int* enters) : enters_(enters) {}
  bool IsPopupVisible() const override { return true; }
  // Returning true marks the key as used up. Only Return is taken; other keys are left to the
  // editor.
  bool HandleKeyDown(QKeyEvent& event) override {
    if (event.key() == Qt::Key_Return) ++*enters_;
    return event.key() == Qt::Key_Return;
  }

 private:
  int* enters_;
};

TEST_F(CriteriaTest, CriteriaFrameGivesEnterToAnOpenTagListAndCompletesAtTheCaret) {
  int enters = 0;
  // The factory ignores the line edit, the names and the callback: the test calls OnTagChosen
  // itself in place of a real list.
  TCriteriaFrame frame(
      nullptr, [&enters](QLineEdit&, const QStringList&, std::function<void(const QString&)>) {
        return std::make_unique<OpenCompleter>(&enters);
      });
  frame.show();
  CriteriaPresenter presenter(frame, *list_, *manager_);
  // Condition 37 comes from the tags set. The value is one finished tag and the beginning of a
  // second.
  frame.AddCriterion(SystemId(SystemAttributeIndex::kTags), 37,
                     Variant(QStringLiteral("Home, Wo")));
  // The editor has to be open first, since the line edit and the completer checked below belong to
  // the edit in progress.
  ASSERT_TRUE(frame.EditCell(0, kCriteriaValueColumn));
  auto* line = qobject_cast<QLineEdit*>(frame.GetCriteriaEdit()->GetEditor());
  ASSERT_NE(line, nullptr);
  ASSERT_NE(frame.GetTagCompleter(), nullptr);
  // The caret position decides which tag is completed. At the end of the text that is "Wo", so
  // "Home" must stay untouched.
  line->setCursorPosition(static_cast<int>(line->text().size()));
  frame.OnTagChosen(QStringLiteral("Work"));
  EXPECT_EQ(line->text(), QStringLiteral("Home, Work"));
  // The open list takes the key, so the counter goes up once and the cell is still being edited.
  // Without that order Enter would end the edit while the user picks a tag.
  QTest::keyClick(line, Qt::Key_Return);
  EXPECT_EQ(enters, 1);
  EXPECT_TRUE(frame.GetCriteriaEdit()->IsEditing());
}

}  // namespace
}  // namespace Kestrin
