// The note editor as the view's command target: its bucket, whether it is the focused editor,
// and the formatting it passes through to the page's adaptor.
#include "editor/note_editor_text_editor.h"

#include <gtest/gtest.h>

#include "base/test_commands.h"
#include "commands/test_views.h"
#include "editor/chromium_rich_editor_adaptor.h"

namespace Kestrin {
namespace {

// Records the scripts the adaptor would run instead of running them, in call order, so a test can
// check them by index. The base is built with a null pointer.
class ScriptRecordingAdaptor : public ChromiumRichEditorAdaptor {
 public:
  ScriptRecordingAdaptor() : ChromiumRichEditorAdaptor(nullptr) {}
  std::vector<QString> scripts;

 protected:
  void ExecuteScript(const QString& script) override { scripts.push_back(script); }
};

// The view answers which text editor has the focus as the frame's active control says.
class FocusView : public TestView {
 public:
  using TestView::TestView;
  TextEditor* GetFocusedTextEditor() override { return focused; }
  // Null stands for a focus outside every text editor, the state a new fixture starts in.
  TextEditor* focused = nullptr;
};

// The declaration order matters: the view takes the addresses of the session and the log, and the
// editor borrows the adaptor and the view. Members are built in that order and destroyed in
// reverse, so the editor goes before what it points to.
struct Fixture {
  Fixture() : session(1), view(nullptr, 1, &session, NewId(), &log), editor(&adaptor, &view) {}
  TestCoreSession session;
  ViewLog log;
  FocusView view;
  ScriptRecordingAdaptor adaptor;
  NoteEditorTextEditor editor;
};

TEST(NoteEditorTextEditorTest, ExecutesOnlyWhatItsBucketHolds) {
  Fixture f;
  auto command = std::make_unique<TestCommand>();
  // Taken before the move below, which leaves the unique pointer empty; the counts are read
  // through it afterwards.
  TestCommand* bold = command.get();
  bold->caption = "Bold";
  f.editor.GetBucket()->Add("Format.Bold", std::move(command));

  EXPECT_FALSE(f.editor.Execute("Format.Italic", nullptr));
  EXPECT_EQ(bold->runs, 0);
  // An identifier the bucket lacks gives a state that is unknown yet still visible, so the two
  // answers are checked apart.
  EXPECT_FALSE(f.editor.GetState("Format.Italic", nullptr).IsKnown());
  EXPECT_TRUE(f.editor.GetState("Format.Italic", nullptr).IsVisible());
  EXPECT_TRUE(f.editor.Execute("Format.Bold", nullptr));
  EXPECT_EQ(bold->runs, 1);
  const CommandState state = f.editor.GetState("Format.Bold", nullptr);
  EXPECT_TRUE(state.IsKnown());
  EXPECT_EQ(state.GetCaption(), "Bold");
  EXPECT_EQ(f.editor.GetView(), &f.view);
}

TEST(NoteEditorTextEditorTest, IsActiveOnlyWhileTheViewsFocusedEditorIsThisOne) {
  Fixture f;
  // The focus in a note list: the view names no text editor, whatever the editor shows.
  EXPECT_FALSE(f.editor.IsActive());
  f.view.focused = &f.editor;
  EXPECT_TRUE(f.editor.IsActive());
  // A second editor gives a pointer that is not null but differs, so an answer that only tested
  // for some focused editor would fail here.
  Fixture other;
  f.view.focused = &other.editor;
  EXPECT_FALSE(f.editor.IsActive());
}

TEST(NoteEditorTextEditorTest, PassesSelectionStyleAndFontThroughToTheAdaptor) {
  Fixture f;
  EditorReport selection{
      "/selection",
      {{"has-selection", "true"}, {"clipped-selection", "some text"}, {"style-name", "Quote"}}};
  // The getters below answer from these two reports. The script count of 2 further down also shows
  // that neither the reports nor the getters ran a script.
  f.adaptor.HandleReport(selection);
  f.adaptor.HandleReport({"/font", {{"bold", "true"}, {"color", "rgb(0, 0, 255)"}}});
  EXPECT_TRUE(f.editor.HasSelection());
  EXPECT_EQ(f.editor.GetSelectedText(), "some text");
  ASSERT_EQ(f.editor.GetStyleFormatter(), &f.editor);
  EXPECT_EQ(f.editor.GetStyleFormatter()->GetStyleName(), "Quote");
  FontFormatter* font = f.editor.GetFontFormatter();
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(IsFontStyleActive(*font, FontStyle::Bold));
  EXPECT_TRUE(font->IsCurrentColor(Color::FromRgb(0, 0, 255)));
  // The font report carries a text color and no background, so the same blue must not match as
  // background.
  EXPECT_FALSE(font->IsCurrentBackgroundColor(Color::FromRgb(0, 0, 255)));

  f.editor.ApplyStyle("Heading 1");
  SetFontStyle(*font, FontStyle::Italic, true);
  // Fatal on a wrong count, because the next lines index the list. The second script is only
  // searched for its italic call, so it may hold other calls too.
  ASSERT_EQ(f.adaptor.scripts.size(), 2u);
  EXPECT_EQ(f.adaptor.scripts[0], "editor.setStyle('Heading 1');");
  EXPECT_TRUE(f.adaptor.scripts[1].contains("editor.setItalic(true);"));
}

}  // namespace
}  // namespace Kestrin
