#include "mainwindow/formatting_controls.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <memory>

#include "api/core_values.h"
#include "api/entity_manager.h"
#include "api/entity_manager_factory.h"
#include "api/fallible.h"
#include "api/object_deleter.h"
#include "api/text_style.h"
#include "api/text_style_repository.h"
#include "api/uuid.h"
#include "base/command_args.h"
#include "base/program_registry.h"
#include "base/test_commands.h"
#include "commands/command_routing.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/shared_main_core_test_support.h"
#include "commands/test_views.h"
#include "commands/window_impl.h"
#include "commands/window_view_host.h"
#include "interop/core_strings.h"
#include "mainwindow/action_updater.h"
#include "mainwindow/color_gallery.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_parts.h"
#include "mainwindow/window_messages.h"
#include "platform/test_application.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

// The caret's formatting as the test sets it; a mixed value takes its mark out.
class CaretFormatting : public FontFormatter, public StyleFormatter {
 public:
  void GetFontFormatting(FontFormatting& formatting) override {
    if (formatting.HasProperty(FontProperty::Name)) {
      if (name.isEmpty())
        formatting.RemoveProperty(FontProperty::Name);
      else
        formatting.SetName(name);
    }
    if (formatting.HasProperty(FontProperty::Size)) formatting.SetSize(size);
  }
  void ApplyFontFormatting(const FontFormatting&) override {}
  QString GetStyleName() override { return style; }
  void ApplyStyle(const QString&) override {}
  QString name;
  int size = 0;
  QString style;
};

class EditorView : public TestView {
 public:
  using TestView::TestView;
  FontFormatter* GetFontFormatter() override { return &caret; }
  StyleFormatter* GetStyleFormatter() override { return &caret; }
  CaretFormatting caret;
};

class FormattingTest : public ::testing::Test {
 protected:
  FormattingTest() {
    EnsureTestApplication();
    application_.bucket = &bucket_;
    const KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::EntityManager>> made(
        GetEntityManagerFactory()->CreateFromFile(
            *ToCoreString(folder_.filePath(QStringLiteral("Test.knb"))), 2));
    EXPECT_TRUE(made && made->IsValid());
    manager_.reset(made->GetValue());
    AddStyle(QStringLiteral("Quote"));
    notebook_ = std::make_unique<TestCoreSession>(1, manager_.get());
    for (const char* id :
         {"Formatting.ApplyFontName", "Formatting.ApplyFontSize", "Formatting.ApplyStyle",
          "Formatting.Clear", "View.SetZoom", "Misc.ReplaceMisspelling",
          "Formatting.ApplyBackColor", "Table.ApplyCellColor"})
      Record(id);
    // The selection has the text colour once one was applied.
    auto front = std::make_unique<TestCommand>([this](CommandArgs* args) {
      const Color color = static_cast<ColorCommandArgs*>(args)->GetValue();
      log_.push_back("Formatting.ApplyFrontColor " +
                     QString::number(color.Value(), 16).toStdString());
      front_->checked = !color.IsNone();
    });
    front_ = front.get();
    bucket_.Add("Formatting.ApplyFrontColor", std::move(front));
    MainWindowParts parts;
    parts.windowMessages = [this](const QString& text) { messages_ << text; };
    registry_.Add(std::move(parts));
    window_ = CreateMainWindow(&registry_);
    window_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_));
    auto view = std::make_unique<EditorView>(window_->As<MainWindowRole>().GetWindow(), 1,
                                             notebook_.get(), NewId(), &views_);
    view_ = view.get();
    window_->As<WindowViewHost>().GetViewManager()->AddView(std::move(view));
    window_->As<MainWindowRole>().GetWindow()->ActivateView(view_);
  }
  ~FormattingTest() override {
    window_->As<WindowViewHost>().GetViewManager()->CloseView(view_);
    collection_.Remove(&window_->Core());
    delete window_;
  }

  void AddStyle(const QString& name) {
    KestrinCore::TextStyle* style =
        CreateTextStyle(*ToCoreString(name), *ToCoreString(QStringLiteral("p")), *GetNullUuid());
    manager_->BeginTransaction();
    manager_->GetTextStyleRepository()->Add(style);
    manager_->Commit();
  }
  // Each run is logged with its argument.
  void Record(const std::string& id) {
    bucket_.Add(id, std::make_unique<TestCommand>([this, id](CommandArgs* args) {
                  std::string entry = id;
                  if (auto* text = dynamic_cast<StringCommandArgs*>(args))
                    entry += " " + text->GetValue().toStdString();
                  if (auto* number = dynamic_cast<IntegerCommandArgs*>(args))
                    entry += " " + std::to_string(number->GetValue());
                  if (auto* color = dynamic_cast<ColorCommandArgs*>(args))
                    entry += " " + QString::number(color->GetValue().Value(), 16).toStdString();
                  log_.push_back(entry);
                }));
  }
  MainWindowFormatting& Formatting() { return window_->GetFormatting(); }
  void UpdateAll() {
    for (const char* box : {"FormatStyle", "FormatFontName", "FormatFontSize", "ViewZoom"})
      Formatting().UpdateBox(QString::fromLatin1(box));
  }
  // As the keyboard does it: the box has the focus and hands the keys to its edit.
  static void TypeAndEnter(QComboBox* box, const QString& text) {
    box->lineEdit()->clear();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
  }

  QTemporaryDir folder_;
  KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager_;
  std::unique_ptr<TestCoreSession> notebook_;
  TestSharedMainCore application_;
  MainFormCollection& collection_ = application_.GetMainForms();
  CommandBucket bucket_;
  ViewLog views_;
  std::vector<std::string> log_;
  QStringList messages_;
  ProgramRegistry registry_;
  TMain* window_ = nullptr;
  EditorView* view_ = nullptr;
  TestCommand* front_ = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(FormattingTest, TheBoxesShowTheCaretsFormattingWithoutRunningCommands) {
  MainWindowOptions().SetEditorZoomPercent(120);
  struct Case {
    QString name;
    int size;
    QString style;
    QString shownName, shownSize, shownStyle;
  };
  const Case cases[] = {
      {"Courier", 12, QString("Quote") + kInlineStyleSuffix, "Courier", "12", "Quote"},
      {"", 0, "Missing", "", "", ""},
  };
  for (const Case& c : cases) {
    view_->caret.name = c.name;
    view_->caret.size = c.size;
    view_->caret.style = c.style;
    UpdateAll();
    EXPECT_EQ(Formatting().GetFontNameBox()->currentText(), c.shownName);
    EXPECT_EQ(Formatting().GetFontSizeBox()->currentText(), c.shownSize);
    EXPECT_EQ(Formatting().GetStyleBox()->currentText(), c.shownStyle);
    EXPECT_EQ(Formatting().GetZoomBox()->currentText(), QStringLiteral("120%"));
  }
  // The boxes stand where the toolbars show them, and the regular updates reach them.
  window_->GetActionUpdater().UpdateActions(
      window_->FindToolbar(QStringLiteral("Formatting"))->actions());
  EXPECT_TRUE(Formatting().GetStyleBox()->isEnabled());
  EXPECT_EQ(log_, Log());
  MainWindowOptions().SetEditorZoomPercent(100);
}

TEST_F(FormattingTest, ChoicesRunTheirCommandsAndTypedUnknownsAreIgnored) {
  QComboBox* names = Formatting().GetFontNameBox();
  QComboBox* sizes = Formatting().GetFontSizeBox();
  UpdateAll();
  TypeAndEnter(names, QStringLiteral("No Such Font At All"));
  TypeAndEnter(sizes, QStringLiteral("13"));
  EXPECT_EQ(log_, Log());
  TypeAndEnter(sizes, QStringLiteral("14"));
  names->setCurrentIndex(0);
  Formatting().ChooseFontName(0);
  Formatting().FillStyleList();
  EXPECT_EQ(Formatting().GetStyleBox()->itemText(0), QStringLiteral("<Clear All>"));
  EXPECT_NE(Formatting().GetStyleBox()->findText(QStringLiteral("Quote")), -1);
  Formatting().ChooseStyle(QStringLiteral("<Clear All>"));
  Formatting().ChooseStyle(QStringLiteral("Quote"));
  EXPECT_EQ(log_, (Log{"Formatting.ApplyFontSize 14",
                       "Formatting.ApplyFontName " + names->itemText(0).toStdString(),
                       "Formatting.Clear", "Formatting.ApplyStyle Quote"}));
}

TEST_F(FormattingTest, TheZoomBoxTakesTheNumberOrShowsTheBounds) {
  UpdateAll();
  TypeAndEnter(Formatting().GetZoomBox(), QStringLiteral("150 %"));
  TypeAndEnter(Formatting().GetZoomBox(), QStringLiteral("abc"));
  EXPECT_EQ(log_, (Log{"View.SetZoom 150"}));
  EXPECT_EQ(messages_,
            QStringList{QStringLiteral("The value must be a number between 10 and 300.")});
}

TEST_F(FormattingTest, TheTextColourButtonAppliesThenRemovesAndRemembersThePick) {
  QAction* button = window_->FindAction(QStringLiteral("FormatColor"));
  ColorGallery* gallery = Formatting().GetGallery(QStringLiteral("FormatColorGalleryItem"));
  ASSERT_NE(gallery, nullptr);
  QToolButton* swatch = gallery->GetSwatches()[3];
  swatch->click();
  const Color picked = Formatting().GetFrontColor();
  EXPECT_FALSE(picked.IsNone());
  EXPECT_EQ(MainWindowOptions().colorPickerFrontColor, picked);
  EXPECT_TRUE(swatch->isChecked());
  for (int i = 0; i < 2; ++i) {
    window_->GetActionUpdater().UpdateActions({button});
    EXPECT_EQ(button->isChecked(), i == 0);
    button->trigger();
  }
  const std::string hex = QString::number(picked.Value(), 16).toStdString();
  EXPECT_EQ(log_, (Log{"Formatting.ApplyFrontColor " + hex, "Formatting.ApplyFrontColor 1fffffff",
                       "Formatting.ApplyFrontColor " + hex}));
  EXPECT_EQ(MainWindowOptions().colorPickerFrontColor, picked);

  // The cells take the remembered cell colour; the background gallery has no custom colours.
  Formatting().PickCellColor(Color(0x00FF00));
  EXPECT_EQ(log_.back(), "Table.ApplyCellColor ff00");
  EXPECT_EQ(MainWindowOptions().colorPickerCellColor, Color(0x00FF00));
  MainWindowOptions().colorPickerFrontColor = Color(Color::kNone);
  MainWindowOptions().colorPickerCellColor = Color(Color::kNone);
}

TEST_F(FormattingTest, TheSpellingMenuOffersTheSuggestionsOrSaysThereAreNone) {
  QMenu* menu = window_->FindMenu(QStringLiteral("NoteEditorSpellingPopupMenu"));
  ASSERT_NE(menu, nullptr);
  Q_EMIT menu->aboutToShow();
  EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("(No Spelling Suggestions)"));
  EXPECT_FALSE(menu->actions()[0]->isEnabled());
  window_->As<WindowViewHost>().SetSpellingSuggestions(
      {QStringLiteral("word"), QStringLiteral("world")});
  Q_EMIT menu->aboutToShow();
  EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("world"));
  EXPECT_NE(menu->actions()[2]->text(), QStringLiteral("(No Spelling Suggestions)"));
  menu->actions()[1]->trigger();
  EXPECT_EQ(log_, (Log{"Misc.ReplaceMisspelling world"}));
}

}  // namespace
}  // namespace Kestrin
