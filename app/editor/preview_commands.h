// The command buckets of a view frame's two preview viewers: the read-only text previewer (an
// engine editor driven through its adaptor) and the web browser. The frame fills each bucket
// once, right after it makes the viewer; the routing reaches them by identifier while the
// viewer has the focus. Commands keep only the pointer to their target, which outlives them.
#pragma once

#include <QString>
#include <functional>

#include "base/command_bucket.h"
#include "commands/application_commands.h"

namespace Kestrin {

class RichEditorAdaptor;
class WebBrowser;

// How "Link.OpenLink" opens a link target: the frame's link opening, which asks before it
// hands anything but web, mail and program links to the desktop.
using PreviewLinkOpener = std::function<void(const QString& target)>;

// "Common.Copy", "Link.CopyLink", "Link.OpenLink", "Formatting.SavePicture",
// "Common.SelectAll", "Table.SelectTable", "Table.SelectTableColumn", "Table.SelectTableRow".
void RegisterTextPreviewerCommands(CommandBucket& bucket, RichEditorAdaptor& previewer,
                                   PreviewLinkOpener openLink);

// "Common.Copy", "Common.Cut", "Common.Delete", "Common.Paste", "Common.Redo",
// "Common.SelectAll", "Common.Undo", "Web.GoBack", "Web.GoForward", "Web.Refresh", "Web.Stop".
void RegisterWebBrowserCommands(CommandBucket& bucket, WebBrowser& browser);

namespace TextPreviewerCommandImplementations {

class InternalTextPreviewerCommand : public ApplicationCommand {
 public:
  explicit InternalTextPreviewerCommand(RichEditorAdaptor& previewer) : previewer_(previewer) {}

 protected:
  RichEditorAdaptor& previewer_;
};

}  // namespace TextPreviewerCommandImplementations

namespace WebBrowserCommandImplementations {

class WebBrowserCommand : public ApplicationCommand {
 public:
  explicit WebBrowserCommand(WebBrowser& browser) : browser_(browser) {}

 protected:
  WebBrowser& browser_;
};

}  // namespace WebBrowserCommandImplementations
}  // namespace Kestrin
