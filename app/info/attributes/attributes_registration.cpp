#include "info/attributes/attributes_registration.h"
#include "commands/window_impl.h"
#include "commands/window_popups.h"

#include "info/attributes/attribute_pane_commands.h"
#include "info/attributes/inplace_editor.h"
#include "info/attributes/note_attributes_pane_presenter.h"
#include "info/attributes/note_attributes_pane_view_impl.h"
#include "info/attributes/state_images_dialog.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_parts.h"
#include "options/options_choosers.h"
#include "panes/inplace_tag_completion.h"
#include "sessions/sessions_registration.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

// The pane of one window: its view over the window's dock, its presenter and, in the window's
// pane bucket, its commands.
class AttributesPane final : public MainWindowPane {
 public:
  AttributesPane(TMain& window, QDockWidget& dock, CoreSessionCollection& sessions) {
    const ImageList* images =
        SharedResources != nullptr ? &SharedResources->TreeFieldImages : nullptr;
    view_ = std::make_unique<NoteAttributesPaneViewImpl>(
        &dock, images, window.GetScaleFactor().Ratio(), [&window] { window.ArrangeRightPanes(); },
        &CreatePopupTagCompleter);
    view_->SetContextMenu(window.FindMenu(QStringLiteral("AttributesPanelPopupMenu")));
    presenter_ = std::make_unique<NoteAttributesPanePresenter>(
        *view_, sessions, window.GetWindowImpl(), *window.As<WindowPopups>().GetPopupVars(),
        MainWindowOptions(), AttributeEditErrorSink(),
        [&launcher = *window.GetParts().launcher](const QString& address, bool mail) {
          OpenAttributeLink(address, mail, launcher);
        });
    RegisterAttributePaneCommands(window.GetPaneCommandBucket(), window.Core(), *view_);
  }
  // The presenter goes first: it detaches from the view.
  ~AttributesPane() override { presenter_.reset(); }
  NoteAttributesPanePresenter* GetAttributesPanePresenter() override { return presenter_.get(); }
  NoteAttributesPaneView* GetAttributesPaneView() override { return view_.get(); }

 private:
  std::unique_ptr<NoteAttributesPaneViewImpl> view_;
  std::unique_ptr<NoteAttributesPanePresenter> presenter_;
};

// The one comment editor of the program, made at start and kept hidden between uses.
std::unique_ptr<TInplaceEditor>& InplaceEditor() {
  static std::unique_ptr<TInplaceEditor> editor;
  return editor;
}

}  // namespace

void RegisterInfoAttributes(ProgramRegistry& registry) {
  registry.AddStartUp([] {
    InplaceEditor() = std::make_unique<TInplaceEditor>();
    if (SharedResources != nullptr)
      InplaceEditor()->SetContextMenu(SharedResources->RichViewPopupMenu);
  });
  OptionsChoosersParts choosers;
  choosers.stateImage = &ChooseStateyInDialog;
  registry.Add(std::move(choosers));
  MainWindowParts parts;
  parts.panes[WindowPane::Attributes] = [](TMain& window, QDockWidget& dock) {
    CoreSessionCollection* sessions = GetCoreSessionCollection();
    if (sessions == nullptr) return std::unique_ptr<MainWindowPane>();
    return std::unique_ptr<MainWindowPane>(
        std::make_unique<AttributesPane>(window, dock, *sessions));
  };
  parts.noteListDialogs.commentEditor = [] { return InplaceEditor().get(); };
  registry.Add(std::move(parts));
  registry.AddShutDown([] { InplaceEditor().reset(); });
}

}  // namespace Kestrin
