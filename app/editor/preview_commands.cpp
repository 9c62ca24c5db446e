/*
 * Fills a command bucket for each of the two preview viewers. Text previewer commands are small
 * classes that ask previewer_ for their enabled state and act on it in DoExecute, while the web
 * browser commands are instances of one class that differ in the two member functions they carry.
 * State is asked of the viewer at the time of the query and not stored, so a menu or shortcut sees
 * the present caret, selection or page. The two register functions at the end tie identifiers to
 * these commands.
 */
#include "editor/preview_commands.h"

#include <QApplication>
#include <QClipboard>

#include "base/command_ids.h"
#include "base/editor_adaptor.h"
#include "base/web_browser.h"
#include "commands/file_dialogs.h"

namespace Kestrin {

namespace TextPreviewerCommandImplementations {
namespace {

// Derives from the plain base and not from HiddenWhenDisabled, so that without a selection it is
// disabled yet keeps the base's visibility.
class CopyCommand final : public InternalTextPreviewerCommand {
 public:
  using InternalTextPreviewerCommand::InternalTextPreviewerCommand;
  bool IsEnabled(CommandArgs*) override { return previewer_.HasSelection(); }

 protected:
  void DoExecute(CommandArgs*) override { previewer_.Copy(); }
};

// Shown only where it can run.
class HiddenWhenDisabled : public InternalTextPreviewerCommand {
 public:
  using InternalTextPreviewerCommand::InternalTextPreviewerCommand;
  // The virtual call reaches the IsEnabled of the derived class, so a subclass overrides that one
  // method and gets its visibility from it too.
  bool IsVisible(CommandArgs* args) override { return IsEnabled(args); }
};

class CopyLinkCommand final : public HiddenWhenDisabled {
 public:
  using HiddenWhenDisabled::HiddenWhenDisabled;
  // An empty link target means the caret is on no link, which both disables and hides the command.
  bool IsEnabled(CommandArgs*) override { return !previewer_.GetCurrentLink().isEmpty(); }

 protected:
  void DoExecute(CommandArgs*) override {
    // The target is read from the previewer again here, not kept from the IsEnabled query. With no
    // clipboard the command does nothing.
    if (QClipboard* clipboard = QApplication::clipboard())
      clipboard->setText(previewer_.GetCurrentLink());
  }
};

class OpenLinkCommand final : public HiddenWhenDisabled {
 public:
  OpenLinkCommand(RichEditorAdaptor& previewer, PreviewLinkOpener openLink)
      : HiddenWhenDisabled(previewer), openLink_(std::move(openLink)) {}
  bool IsEnabled(CommandArgs*) override { return !previewer_.GetCurrentLink().isEmpty(); }

 protected:
  void DoExecute(CommandArgs*) override {
    // Calling an empty std::function throws, so without an opener the command ends quietly.
    // IsEnabled looks at the link alone and stays true in that case.
    if (openLink_) openLink_(previewer_.GetCurrentLink());
  }

 private:
  PreviewLinkOpener openLink_;
};

class SavePictureCommand final : public HiddenWhenDisabled {
 public:
  using HiddenWhenDisabled::HiddenWhenDisabled;
  bool IsEnabled(CommandArgs*) override { return previewer_.IsCaretAt(CaretContext::Picture); }

 protected:
  void DoExecute(CommandArgs*) override {
    // The extension comes first because the dialog is built from it. When there is none, the
    // command ends before any dialog opens.
    const QString extension = previewer_.GetPictureFileExt();
    if (extension.isEmpty()) return;
    const QString fileName = SelectPictureFileToSave(extension, QString());
    // A cancelled dialog gives an empty name, and nothing is written.
    if (fileName.isEmpty()) return;
    previewer_.SaveCurrentPictureTo(fileName);
  }
};

class SelectAllCommand final : public InternalTextPreviewerCommand {
 public:
  using InternalTextPreviewerCommand::InternalTextPreviewerCommand;
  bool IsEnabled(CommandArgs*) override { return previewer_.CanSelectAll(); }

 protected:
  void DoExecute(CommandArgs*) override { previewer_.SelectAll(); }
};

// Holds the one condition the three table selections share, so that they appear and vanish
// together as the caret enters or leaves a table.
class TableCommand : public HiddenWhenDisabled {
 public:
  using HiddenWhenDisabled::HiddenWhenDisabled;
  bool IsEnabled(CommandArgs*) override { return previewer_.IsCaretAt(CaretContext::Table); }
};

class SelectTableCommand final : public TableCommand {
 public:
  using TableCommand::TableCommand;

 protected:
  void DoExecute(CommandArgs*) override { previewer_.SelectTable(); }
};

class SelectTableColumnCommand final : public TableCommand {
 public:
  using TableCommand::TableCommand;

 protected:
  void DoExecute(CommandArgs*) override { previewer_.SelectTableColumn(); }
};

class SelectTableRowCommand final : public TableCommand {
 public:
  using TableCommand::TableCommand;

 protected:
  void DoExecute(CommandArgs*) override { previewer_.SelectTableRow(); }
};

}  // namespace
}  // namespace TextPreviewerCommandImplementations

namespace WebBrowserCommandImplementations {
namespace {

// One command per pair of a browser test and action.
class PairCommand final : public WebBrowserCommand {
 public:
  PairCommand(WebBrowser& browser, bool (WebBrowser::*test)(), void (WebBrowser::*action)())
      : WebBrowserCommand(browser), test_(test), action_(action) {}
  // The parentheses around browser_.*test_ are needed: a call binds tighter than the .* operator.
  bool IsEnabled(CommandArgs*) override { return (browser_.*test_)(); }

 protected:
  void DoExecute(CommandArgs*) override { (browser_.*action_)(); }

 private:
  bool (WebBrowser::*test_)();
  void (WebBrowser::*action_)();
};

}  // namespace
}  // namespace WebBrowserCommandImplementations

void RegisterTextPreviewerCommands(CommandBucket& bucket, RichEditorAdaptor& previewer,
                                   PreviewLinkOpener openLink) {
  using namespace TextPreviewerCommandImplementations;
  bucket.Add(CommandIds::Common::Copy, std::make_unique<CopyCommand>(previewer));
  bucket.Add(CommandIds::Link::CopyLink, std::make_unique<CopyLinkCommand>(previewer));
  // The opener is moved into this command, so the parameter must not be used after this line.
  bucket.Add(CommandIds::Link::OpenLink,
             std::make_unique<OpenLinkCommand>(previewer, std::move(openLink)));
  bucket.Add(CommandIds::Formatting::SavePicture, std::make_unique<SavePictureCommand>(previewer));
  bucket.Add(CommandIds::Common::SelectAll, std::make_unique<SelectAllCommand>(previewer));
  bucket.Add(CommandIds::Table::SelectTable, std::make_unique<SelectTableCommand>(previewer));
  bucket.Add(CommandIds::Table::SelectTableColumn,
             std::make_unique<SelectTableColumnCommand>(previewer));
  bucket.Add(CommandIds::Table::SelectTableRow, std::make_unique<SelectTableRowCommand>(previewer));
}

void RegisterWebBrowserCommands(CommandBucket& bucket, WebBrowser& browser) {
  using WebBrowserCommandImplementations::PairCommand;
  // Test and action must match these pointer types exactly. A const member function, for example,
  // would not convert to them. The lambda captures by reference, which is fine since it is called
  // only inside this function.
  auto add = [&](const std::string& id, bool (WebBrowser::*test)(), void (WebBrowser::*action)()) {
    bucket.Add(id, std::make_unique<PairCommand>(browser, test, action));
  };
  add(CommandIds::Common::Copy, &WebBrowser::CanCopy, &WebBrowser::Copy);
  add(CommandIds::Common::Cut, &WebBrowser::CanCut, &WebBrowser::Cut);
  add(CommandIds::Common::Delete, &WebBrowser::CanDelete, &WebBrowser::Delete);
  add(CommandIds::Common::Paste, &WebBrowser::CanPaste, &WebBrowser::Paste);
  add(CommandIds::Common::Redo, &WebBrowser::CanRedo, &WebBrowser::Redo);
  add(CommandIds::Common::SelectAll, &WebBrowser::CanSelectAll, &WebBrowser::SelectAll);
  add(CommandIds::Common::Undo, &WebBrowser::CanUndo, &WebBrowser::Undo);
  add(CommandIds::Web::GoBack, &WebBrowser::CanGoBack, &WebBrowser::GoBack);
  add(CommandIds::Web::GoForward, &WebBrowser::CanGoForward, &WebBrowser::GoForward);
  add(CommandIds::Web::Refresh, &WebBrowser::CanReload, &WebBrowser::Reload);
  // Stop has no "can" test of its own: the loading state is the test, so the command is enabled as
  // a load begins and disabled as it ends.
  add(CommandIds::Web::Stop, &WebBrowser::IsLoading, &WebBrowser::StopLoad);
}

}  // namespace Kestrin
