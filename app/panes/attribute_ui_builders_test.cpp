/*
 * Checks the attribute builders through the editors and columns they make, on the notebook that
 * NotebookTest sets up. A test adds an attribute or takes a system one, asks for a builder in one
 * of the two modes, and inspects the widget or column that comes back. Values pass through
 * WriteAttributeEditorValue and ReadAttributeEditorValue, and one test carries them on through the
 * conversions to stored values. Editors come without a parent, so the tests hold them in a
 * unique_ptr. Several tests send key presses, actions or calendar clicks, because what a person
 * did counts there as well as what the editor shows.
 */
#include "panes/attribute_ui_builders.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/system_attributes.h"
#include "api/unit_of_work.h"
#include "base/exceptions.h"
#include "base/fixed_captions.h"
#include "interop/core_strings.h"
#include "platform/test_application.h"
#include "sessions/core_lookups.h"
#include "sessions/test_notebook.h"
#include "sessions/value_conversions.h"
#include "widgets/control_utils.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

using KestrinCore::AttributeType;

// Builders keep a reference to their attribute and plain pointers to the manager and to images_,
// so a builder must not outlive the test that asked for it.
class AttributeUiBuilderTest : public NotebookTest {
 protected:
  // Runs once, before the first fixture object and its images_ are constructed: Qt allows no
  // widget or pixmap before the application object exists.
  static void SetUpTestSuite() { EnsureTestApplication(); }
  // The result of Find is dereferenced at once, so the index must name an attribute that the test
  // notebook holds.
  KestrinCore::Attribute& System(int index) {
    return *Attributes().Find(GetSystemAttributeId(index));
  }
  // The attribute must outlive the builder, which stores it by reference. Calls such as
  // Builder(*x)->CreateEditor(500) drop the builder at the end of the statement, so what it made
  // has to work without it.
  std::unique_ptr<BaseAttributeUiBuilder> Builder(KestrinCore::Attribute& attribute,
                                                  AttributeUiMode mode = AttributeUiMode::OnNotes) {
    return CreateAttributeUiBuilder(attribute, manager_.get(), &images_, mode);
  }
  // The captions in list order. Item data is not included; tests that depend on the stored values
  // look at itemData themselves.
  static QStringList Items(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    return texts;
  }
  // The attribute must be of type FixedSelect. The icon is 2 for every item, so text and value are
  // all that differ between the cases.
  void AddItem(KestrinCore::Attribute* fixed, const char* text, int32_t value) {
    AsFixedSelectAttribute(fixed)->GetItems().Add(CreateFixedSelectItem(
        *ToCoreString(QString::fromUtf8(text)), KestrinCore::AttributeIcon(2), value));
  }

  ImageList images_{QStringLiteral("TreeFieldImages"), QSize(16, 16), ImageList::Kind::Transparent};
};

// One attribute is added per row and its builder asked for an editor 500 wide. The class name
// tells which builder the factory chose, and the editor's class and width tell what that builder
// made of the request.
TEST_F(AttributeUiBuilderTest, EachTypeGetsItsBuilderEditorAndWidth) {
  struct Case {
    AttributeType type;
    const char* builder;
    const char* editor;
    int width;  // at 96 ppi for CreateEditor(500)
  };
  // A width of 500 means the editor took all it was offered; 20, 100 and 162 are limits of the
  // editor's own. The Qt class does not decide this: both SingleSelectList and MultiSelectList
  // give a QComboBox, yet one stops at 162 and the other fills the 500.
  const Case cases[] = {
      {AttributeType::Checkbox, "CheckboxAttributeUiBuilder", "QCheckBox", 20},
      {AttributeType::Currency, "CurrencyAttributeUiBuilder", "QDoubleSpinBox", 100},
      {AttributeType::DateTime, "DateTimeAttributeUiBuilder", "QDateTimeEdit", 162},
      {AttributeType::FixedSelect, "FixedSelectAttributeUiBuilder", "QComboBox", 162},
      {AttributeType::Form, "FormAttributeUiBuilder", "QComboBox", 162},
      {AttributeType::Number, "NumberAttributeUiBuilder", "QDoubleSpinBox", 100},
      {AttributeType::ColorCode, "ColorCodeAttributeUiBuilder", "QComboBox", 162},
      {AttributeType::SingleSelectList, "SingleSelectAttributeUiBuilder", "QComboBox", 162},
      {AttributeType::Tags, "TextAttributeUiBuilder", "QLineEdit", 500},
      {AttributeType::Text, "TextAttributeUiBuilder", "QLineEdit", 500},
      {AttributeType::Phone, "TextAttributeUiBuilder", "QLineEdit", 500},
      {AttributeType::Template, "TemplateAttributeUiBuilder", "QComboBox", 162},
      {AttributeType::Url, "UrlAttributeUiBuilder", "QLineEdit", 500},
      {AttributeType::MultiSelectList, "MultiSelectAttributeUiBuilder", "QComboBox", 500},
      {AttributeType::Email, "EmailAttributeUiBuilder", "QLineEdit", 500},
      {AttributeType::Duration, "DurationAttributeUiBuilder", "QLineEdit", 500},
      {AttributeType::Rating, "RatingAttributeUiBuilder", "RatingEdit", 100},
      {AttributeType::Location, "ReadOnlyTextAttributeUiBuilder", "QLineEdit", 500},
      {AttributeType::Attachment, "ReadOnlyTextAttributeUiBuilder", "QLineEdit", 500},
  };
  for (const Case& c : cases) {
    KestrinCore::Attribute* attribute = AddAttribute(c.type, QString::fromUtf8(c.builder));
    ASSERT_NE(attribute, nullptr) << int(c.type);
    const auto builder = Builder(*attribute);
    EXPECT_STREQ(builder->GetClassName(), c.builder) << int(c.type);
    std::unique_ptr<QWidget> editor(builder->CreateEditor(500));
    const QString expected = QString::fromUtf8(c.editor);
    // RatingEdit is declared without Q_OBJECT, so Qt's meta-object knows it as a QSpinBox and
    // inherits("RatingEdit") would be false. The C++ cast finds the real class.
    EXPECT_TRUE(expected == QLatin1String("RatingEdit")
                    ? dynamic_cast<RatingEdit*>(editor.get()) != nullptr
                    : editor->inherits(c.editor))
        << c.builder << " " << editor->metaObject()->className();
    EXPECT_EQ(editor->width(), ScaleToScreen(c.width)) << c.builder;
    EXPECT_STREQ(builder->PropertiesClass(),
                 c.type == AttributeType::Checkbox ? "QCheckBox" : c.editor);
  }
  // The asked width is the limit.
  KestrinCore::Attribute* number = AddAttribute(AttributeType::Number, QStringLiteral("N"));
  // 50 is below the number editor's own 100, so the request wins and is not scaled.
  std::unique_ptr<QWidget> narrow(Builder(*number)->CreateEditor(50));
  EXPECT_EQ(narrow->width(), 50);
}

// The factory has to look at the attribute's id before its type: the comment and icon attributes
// get special builders that their types alone would not lead to.
TEST_F(AttributeUiBuilderTest, SystemAttributesAreChosenBeforeTheirTypes) {
  const auto comment = Builder(System(SystemAttributeIndex::kComment));
  EXPECT_STREQ(comment->GetClassName(), "ReadOnlyTextAttributeUiBuilder");
  EXPECT_FALSE(comment->IsEditable());
  // Guards the premise of the next check. A plain Number attribute gets NumberAttributeUiBuilder,
  // so the icon builder shows that the id was looked at first.
  ASSERT_EQ(System(SystemAttributeIndex::kIcon).GetType(), AttributeType::Number);
  const auto icon = Builder(System(SystemAttributeIndex::kIcon));
  EXPECT_STREQ(icon->GetClassName(), "IconAttributeUiBuilder");
  EXPECT_THROW(Builder(*AddAttribute(AttributeType::Photo, QStringLiteral("P"))),
               NotImplementedException);
  EXPECT_THROW(Builder(*AddAttribute(AttributeType::Formatting, QStringLiteral("F"))),
               NotImplementedException);
  // 11 and -1 lie just outside the accepted range of 0 to 10; 0 and 10 are its ends. The two
  // functions map into different places of the same image list, so their results are not
  // interchangeable.
  EXPECT_THROW(ValueImageIndex(11), InvalidArgumentException);
  EXPECT_THROW(GlyphImageIndex(-1), InvalidArgumentException);
  EXPECT_EQ(ValueImageIndex(0), 1);
  EXPECT_EQ(GlyphImageIndex(10), 19);
}

// The density is passed in, so the result does not depend on the screen the test runs on. 22 at
// 120 ppi is 22 * 120 / 96 = 27.5, cut to 27; 22 at 144 ppi is exactly 33.
TEST_F(AttributeUiBuilderTest, LengthsScaleByIntegerDivision) {
  EXPECT_EQ(ScaleToScreen(22, 96), 22);
  EXPECT_EQ(ScaleToScreen(22, 120), 27);
  EXPECT_EQ(ScaleToScreen(22, 144), 33);
  EXPECT_EQ(ScaleToScreen(100, 144), 150);
}

// Whether a column has an editor factory is how these checks tell an editable column from a
// read-only one: text and title have one, tags and check boxes have none.
TEST_F(AttributeUiBuilderTest, ColumnsKeepTheTitleFirstAndTagsReadOnly) {
  TreeList tree;
  KestrinCore::Attribute* text = AddAttribute(AttributeType::Text, QStringLiteral("Notes"));
  TreeListColumn* plain = Builder(*text)->CreateTreeListColumn(tree);
  EXPECT_FALSE(plain->IsVisible());
  EXPECT_EQ(plain->GetCaption(), QStringLiteral("Notes"));
  EXPECT_TRUE(plain->GetEditorFactory() != nullptr);
  TreeListColumn* tags = Builder(System(SystemAttributeIndex::kTags))->CreateTreeListColumn(tree);
  EXPECT_TRUE(tags->GetEditorFactory() == nullptr);
  // The title column is made third, after the text and tags columns, and still has to land at
  // position 0, so the position comes from the column rules and not from the order of creation.
  TreeListColumn* title = Builder(System(SystemAttributeIndex::kTitle))->CreateTreeListColumn(tree);
  EXPECT_FALSE(title->CanMove());
  EXPECT_EQ(title->GetPosition(), 0);
  EXPECT_TRUE(title->GetEditorFactory() != nullptr);
  KestrinCore::Attribute* check = AddAttribute(AttributeType::Checkbox, QStringLiteral("Done"));
  EXPECT_TRUE(Builder(*check)->CreateTreeListColumn(tree)->GetEditorFactory() == nullptr);
  // The header icon is set after the first column of this attribute was made, and a new builder
  // then reads it. The icon takes the caption's place, and the column shrinks to 22 pixels at 96
  // ppi.
  AsCheckboxAttribute(check)->SetHeaderIcon(KestrinCore::AttributeIcon(3));
  TreeListColumn* iconic = Builder(*check)->CreateTreeListColumn(tree);
  EXPECT_TRUE(iconic->GetCaption().isEmpty());
  EXPECT_EQ(iconic->GetWidth(), ScaleToScreen(22));

  // The in-place editor is the attribute's own, configured for editing; a title takes one line.
  QWidget parent;
  // The builder that made the title column is already gone, so the factory must carry what it
  // needs. `parent` is declared before the editors so that they are destroyed first; an editor
  // parented to it would otherwise be deleted a second time by its unique_ptr.
  std::unique_ptr<QWidget> line(title->GetEditorFactory()(&parent, nullptr, title));
  EXPECT_TRUE(line->inherits("QLineEdit"));

  // A committed command empties the unit of work and frees the attribute objects; the column's
  // editor comes from the stored attribute looked up again.
  manager_->GetUnitOfWork()->Clear();
  // A factory that had kept the attribute by reference would now read freed memory, so it has to
  // keep something that survives the clearing, such as the id. `text` and `check` must not be used
  // from here on either.
  std::unique_ptr<QWidget> again(title->GetEditorFactory()(&parent, nullptr, title));
  ASSERT_TRUE(again != nullptr);
  EXPECT_TRUE(again->inherits("QLineEdit"));
}

// The same attribute can give different widgets. On notes a check box attribute is a real
// QCheckBox, standalone it is a list of false and true, and with a checked icon it becomes a list
// on notes too.
TEST_F(AttributeUiBuilderTest, CheckboxAndFixedSelectListsFollowTheMode) {
  KestrinCore::Attribute* check = AddAttribute(AttributeType::Checkbox, QStringLiteral("Done"));
  std::unique_ptr<QWidget> plain(Builder(*check)->CreateEditor(500));
  ASSERT_TRUE(plain->inherits("QCheckBox"));
  EXPECT_TRUE(plain->property("immediatePost").toBool());
  std::unique_ptr<QWidget> standalone(
      Builder(*check, AttributeUiMode::Standalone)->CreateEditor(500));
  auto* standaloneBox = qobject_cast<QComboBox*>(standalone.get());
  ASSERT_NE(standaloneBox, nullptr);
  EXPECT_EQ(Items(standaloneBox), (QStringList{"false", "true"}));
  // The data must be a real bool and not the caption "true", since ReadAttributeEditorValue hands
  // back the item's value and callers expect a boolean for this attribute.
  EXPECT_EQ(standaloneBox->itemData(1).typeId(), QMetaType::Bool);
  AsCheckboxAttribute(check)->SetCheckedIcon(KestrinCore::AttributeIcon(4));
  const auto iconic = Builder(*check);
  // CreateProperties gives an editor of the right class and ConfigureEditProperties fills it, so
  // the list is checked after both steps. With a null owner the unique_ptr is the one that deletes
  // it.
  std::unique_ptr<QWidget> iconBox(iconic->CreateProperties(nullptr));
  iconic->ConfigureEditProperties(iconBox.get());
  auto* box = qobject_cast<QComboBox*>(iconBox.get());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(Items(box), (QStringList{"False", "True"}));
  EXPECT_EQ(box->itemData(1), QVariant(1));

  struct FixedCase {
    std::vector<int32_t> values;
    AttributeUiMode mode;
    QStringList items;
  };
  // A standalone list turns into false and true when it has exactly two items whose values are 0
  // and 1, in either order: {1, 0} still lists false first. {0, 2} has the right count but the
  // wrong values, {0, 1, 2} has one item too many, and on notes the items keep their own names.
  const FixedCase fixedCases[] = {
      {{1, 0}, AttributeUiMode::Standalone, {"false", "true"}},
      {{0, 1}, AttributeUiMode::Standalone, {"false", "true"}},
      {{0, 1}, AttributeUiMode::OnNotes, {"a", "b"}},
      {{0, 2}, AttributeUiMode::Standalone, {"a", "b"}},
      {{0, 1, 2}, AttributeUiMode::Standalone, {"a", "b", "c"}},
  };
  const char* names[] = {"a", "b", "c"};
  int n = 0;
  for (const FixedCase& c : fixedCases) {
    KestrinCore::Attribute* fixed =
        AddAttribute(AttributeType::FixedSelect, QStringLiteral("Fixed%1").arg(n++));
    for (size_t i = 0; i < c.values.size(); ++i) AddItem(fixed, names[i], c.values[i]);
    std::unique_ptr<QWidget> editor(Builder(*fixed, c.mode)->CreateEditor(500));
    // n was already raised when the attribute was named, so a failure message counts the cases
    // from 1.
    EXPECT_EQ(Items(qobject_cast<QComboBox*>(editor.get())), c.items) << n;
  }
  // Both lists begin with a blank item whose data is an invalid QVariant. It reads as the null
  // value, which is how a person takes a priority or sensitivity away again.
  for (int index : {SystemAttributeIndex::kPriority, SystemAttributeIndex::kSensitivity}) {
    std::unique_ptr<QWidget> editor(Builder(System(index))->CreateEditor(500));
    auto* priority = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(priority, nullptr);
    EXPECT_TRUE(priority->itemText(0).isEmpty());
    EXPECT_FALSE(priority->itemData(0).isValid());
  }
}

TEST_F(AttributeUiBuilderTest, StandaloneEditorsHideButtonsAndTakeDatesAndFreeText) {
  for (AttributeType type : {AttributeType::Email, AttributeType::Url}) {
    KestrinCore::Attribute* attribute = AddAttribute(type, QStringLiteral("B%1").arg(int(type)));
    for (AttributeUiMode mode : {AttributeUiMode::OnNotes, AttributeUiMode::Standalone}) {
      std::unique_ptr<QWidget> editor(Builder(*attribute, mode)->CreateEditor(500));
      ASSERT_EQ(editor->actions().size(), 1);
      // QAction::isVisible speaks of the action itself, so this holds although the editor is never
      // shown.
      EXPECT_EQ(editor->actions()[0]->isVisible(), mode == AttributeUiMode::OnNotes);
    }
  }
  KestrinCore::Attribute* date = AddAttribute(AttributeType::DateTime, QStringLiteral("When"));
  std::unique_ptr<QWidget> onNotes(Builder(*date)->CreateEditor(500));
  std::unique_ptr<QWidget> dateOnly(Builder(*date, AttributeUiMode::Standalone)->CreateEditor(500));
  auto texts = [](QWidget* w) {
    QStringList t;
    for (QAction* a : w->actions()) t << a->text();
    return t;
  };
  // The order matters below, where actions()[0] is triggered as Clear and actions()[1] as Now or
  // Today.
  EXPECT_EQ(texts(onNotes.get()), (QStringList{"Clear", "Now"}));
  EXPECT_EQ(texts(dateOnly.get()), (QStringList{"Clear", "Today"}));
  auto* dateEdit = qobject_cast<QDateTimeEdit*>(dateOnly.get());
  EXPECT_FALSE(dateEdit->displayedSections() & QDateTimeEdit::HourSection);
  // The minimum date stands for no value, so Clear moves the editor there and leaves no separate
  // flag for callers to ask about.
  dateOnly->actions()[0]->trigger();
  EXPECT_EQ(dateEdit->dateTime(), dateEdit->minimumDateTime()) << "Clear gives no value";
  // No value proposes today (a date and time editor: now) and stays no value until changed;
  // Now and Today are a change.
  for (QWidget* editor : {onNotes.get(), dateOnly.get()}) {
    auto* edit = qobject_cast<QDateTimeEdit*>(editor);
    // After this the editor shows today but reads as null. The display alone therefore cannot tell
    // a proposal from a choice, and the steps below each choose the very day already shown.
    ASSERT_TRUE(WriteAttributeEditorValue(edit, Variant()));
    EXPECT_EQ(edit->date(), QDate::currentDate());
    EXPECT_TRUE(ReadAttributeEditorValue(edit).IsNull());
    editor->actions()[1]->trigger();
    EXPECT_EQ(ReadAttributeEditorValue(edit).GetKind(), Variant::Kind::Date);
    // The proposed day, picked from the calendar or typed again, is the person's choice too.
    ASSERT_TRUE(WriteAttributeEditorValue(edit, Variant()));
    // The clicked day equals the shown one, so the date does not change and no change signal can
    // be relied on; the click itself has to count. Qt gives a calendar widget when the calendar
    // popup is on, which this line needs.
    Q_EMIT edit->calendarWidget()->clicked(QDate::currentDate());
    EXPECT_EQ(ReadAttributeEditorValue(edit).GetKind(), Variant::Kind::Date);
    ASSERT_TRUE(WriteAttributeEditorValue(edit, Variant()));
    edit->setCurrentSection(QDateTimeEdit::DaySection);
    // Typing the day's own digits again leaves the date as it was, which the next line confirms.
    // The key presses have to turn the proposal into a value.
    QTest::keyClicks(edit, edit->sectionText(QDateTimeEdit::DaySection));
    EXPECT_EQ(edit->date(), QDate::currentDate());
    EXPECT_EQ(ReadAttributeEditorValue(edit).GetKind(), Variant::Kind::Date);
  }

  KestrinCore::Attribute* single =
      AddAttribute(AttributeType::SingleSelectList, QStringLiteral("S"));
  AsSingleSelectAttribute(single)->GetValues().Add(ToCoreString(QStringLiteral("one")).release());
  // Criteria may name a value that is not in the list, so the standalone editor takes free text;
  // on notes the choice is held to the list's items.
  std::unique_ptr<QWidget> free(Builder(*single, AttributeUiMode::Standalone)->CreateEditor(500));
  EXPECT_FALSE(free->property("fixedList").toBool());
  std::unique_ptr<QWidget> fixed(Builder(*single)->CreateEditor(500));
  EXPECT_TRUE(fixed->property("fixedList").toBool());
  EXPECT_EQ(Items(qobject_cast<QComboBox*>(fixed.get())), QStringList{"one"});
}

TEST_F(AttributeUiBuilderTest, EditorsShowValuesAsWrittenAndTakeWhatIsTyped) {
  // A duration goes to the notebook as typed: the editor itself accepts the text.
  KestrinCore::Attribute* duration = AddAttribute(AttributeType::Duration, QStringLiteral("D"));
  std::unique_ptr<QWidget> editor(Builder(*duration)->CreateEditor(300));
  auto* line = qobject_cast<QLineEdit*>(editor.get());
  ASSERT_NE(line, nullptr);
  // Text such as "3 hours" must pass the editor unchanged. A validator or input mask that refused
  // letters would fail here before the notebook's own parsing had a chance to see it.
  QTest::keyClicks(line, QStringLiteral("3 hours"));
  EXPECT_TRUE(line->hasAcceptableInput());
  EXPECT_EQ(ReadAttributeEditorValue(line).ToText(), QStringLiteral("3 hours"));

  // Numbers show the digits they have, not the six decimals they may take.
  KestrinCore::Attribute* number = AddAttribute(AttributeType::Number, QStringLiteral("N"));
  KestrinCore::Attribute* currency = AddAttribute(AttributeType::Currency, QStringLiteral("C"));
  for (KestrinCore::Attribute* attribute : {number, currency}) {
    std::unique_ptr<QWidget> spinWidget(Builder(*attribute)->CreateEditor(300));
    auto* spin = qobject_cast<QDoubleSpinBox*>(spinWidget.get());
    ASSERT_NE(spin, nullptr);
    struct Case {
      double value;
      const char* shown;
    };
    // The cases cover a whole number, a fraction below one and a negative. With fixed decimals
    // 1250 would show as "1250.000000". The value is also read back, so that the shorter text
    // costs no precision.
    for (const Case& c : {Case{1250, "1250"}, Case{0.5, "0.5"}, Case{-3.25, "-3.25"}}) {
      ASSERT_TRUE(WriteAttributeEditorValue(spin, Variant(c.value)));
      EXPECT_EQ(spin->text(), QString::fromLatin1(c.shown));
      EXPECT_DOUBLE_EQ(ReadAttributeEditorValue(spin).AsNumber(), c.value);
    }
  }

  // A colour code is chosen by name; the stored number picks the item back.
  KestrinCore::Attribute* colour = AddAttribute(AttributeType::ColorCode, QStringLiteral("K"));
  std::unique_ptr<QWidget> picker(Builder(*colour)->CreateEditor(300));
  auto* box = qobject_cast<QComboBox*>(picker.get());
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->count(), 17);
  // Code 16 comes first in the list, so an item's index is not its code. The editor has to find an
  // item by the value stored with it.
  EXPECT_EQ(box->itemText(0), GetColorCaption(16));
  // The code arrives as the double 5.0, as a stored number does, and must still match its item.
  // Reading gives "5", without decimals.
  ASSERT_TRUE(WriteAttributeEditorValue(box, Variant(5.0)));
  EXPECT_EQ(box->currentText(), GetColorCaption(5));
  EXPECT_FALSE(box->itemIcon(box->currentIndex()).isNull());
  EXPECT_EQ(ReadAttributeEditorValue(box).ToText(), QStringLiteral("5"));
}

// Drives the open list by keyboard: Space ticks or unticks the current row and leaves the list
// open, Return closes it and passes the key on to the combo box.
TEST_F(AttributeUiBuilderTest, AMultiSelectListTicksItemsInItsOpenListAndEnterEndsTheChoice) {
  KestrinCore::Attribute* multi =
      AddAttribute(AttributeType::MultiSelectList, QStringLiteral("Hues"));
  for (const char* value : {"Red", "Green", "Blue"})
    AsMultiSelectAttribute(multi)->GetValues().Add(ToCoreString(QString::fromUtf8(value)).get());
  std::unique_ptr<QWidget> editor(Builder(*multi)->CreateEditor(300));
  auto* box = qobject_cast<QComboBox*>(editor.get());
  ASSERT_NE(box, nullptr);
  int enters = 0;
  // Counts the Return presses that reach the combo box itself, and returns false so that they
  // travel on as usual. The key is sent to the list, so a count of 1 means that it was handed on
  // once, neither swallowed nor doubled.
  struct EnterCounter : QObject {
    int* count;
    explicit EnterCounter(int* c) : count(c) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::KeyPress &&
          static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return)
        ++*count;
      return false;
    }
  } counter(&enters);
  // Qt calls the filter installed last first, so the counter sees a key before any filter the
  // builder put on the box.
  box->installEventFilter(&counter);
  box->show();
  box->showPopup();
  QAbstractItemView* list = box->view();
  list->setCurrentIndex(box->model()->index(0, 0));
  QTest::keyClick(list, Qt::Key_Space);
  list->setCurrentIndex(box->model()->index(2, 0));
  QTest::keyClick(list, Qt::Key_Space);
  EXPECT_TRUE(list->isVisible());
  EXPECT_EQ(ReadAttributeEditorValue(box).ToText(),
            JoinStrings(QStringList{QStringLiteral("Red"), QStringLiteral("Blue")}));
  // Row 2 is still current, so a second Space takes Blue off again and Red remains.
  QTest::keyClick(list, Qt::Key_Space);
  EXPECT_EQ(ReadAttributeEditorValue(box).ToText(),
            JoinStrings(QStringList{QStringLiteral("Red")}));
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(enters, 1);
  box->removeEventFilter(&counter);
}

// Sends a value the whole way: editor, Variant, stored core value, Variant, editor. Both modes are
// run because the builder may set up a different editor for each, while the conversions depend on
// the attribute alone.
TEST_F(AttributeUiBuilderTest, EditorValuesRoundTripThroughTheValueConversions) {
  KestrinCore::Attribute* number = AddAttribute(AttributeType::Number, QStringLiteral("Amount"));
  KestrinCore::Attribute* text = AddAttribute(AttributeType::Text, QStringLiteral("Label"));
  for (AttributeUiMode mode : {AttributeUiMode::OnNotes, AttributeUiMode::Standalone}) {
    std::unique_ptr<QWidget> spinWidget(Builder(*number, mode)->CreateEditor(500));
    auto* spin = qobject_cast<QDoubleSpinBox*>(spinWidget.get());
    spin->setValue(12.5);
    const CoreValuePtr stored = VariantToValue(Variant(spin->value()), *number);
    const Variant back = ValueToVariant(*stored, number);
    // Clears the editor first; otherwise the 12.5 from before would let the last check pass even
    // if nothing came back.
    spin->setValue(0);
    // Read back as the editor reads typed text.
    spin->setValue(back.GetKind() == Variant::Kind::Number ? back.AsNumber()
                                                           : spin->valueFromText(back.ToText()));
    EXPECT_DOUBLE_EQ(spin->value(), 12.5);

    std::unique_ptr<QWidget> lineWidget(Builder(*text, mode)->CreateEditor(500));
    auto* line = qobject_cast<QLineEdit*>(lineWidget.get());
    line->setText(QStringLiteral("Blue"));
    const CoreValuePtr storedText = VariantToValue(Variant(line->text()), *text);
    line->setText(ValueToVariant(*storedText, text).AsText());
    EXPECT_EQ(line->text(), QStringLiteral("Blue"));
  }
}

}  // namespace
}  // namespace Kestrin
