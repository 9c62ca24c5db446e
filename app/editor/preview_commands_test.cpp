/*
 * Checks the preview commands through their buckets, by identifier, as the routing would reach
 * them. The text previewer tests place the caret in a hidden editor, compare enabled and visible
 * states, then run commands and look at the clipboard, the recorded links or the dialog. The
 * browser test holds back a local server's answer so that the loading state lasts long enough to
 * be observed.
 */
#include "editor/preview_commands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWidget>

#include <QFileDialog>
#include "base/command.h"

#include "commands/dialog_test_support.h"
#include "editor/chromium_web_browser.h"
#include "editor/editor_page_test_support.h"
#include "editor/rich_utils.h"
#include "editor/rich_view_edit_adaptor.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

// The opener given to the commands records targets in opened instead of opening them. It captures
// this, so a Previewer must stay where it was made.
struct Previewer {
  Previewer() : edit(CreateHiddenRichViewEdit(StandardStyleSheet())), adaptor(edit.get(), false) {
    RegisterTextPreviewerCommands(bucket, adaptor,
                                  [this](const QString& target) { opened << target; });
  }
  // The identifier must be registered: the result of Find is dereferenced at once.
  CommandState State(const char* id) {
    CommandArgs none;
    return MakeCommandState(*bucket.Find(id), &none);
  }
  void Run(const char* id) {
    CommandArgs none;
    bucket.Find(id)->Execute(id, &none);
  }
  // Member order matters: the adaptor is built from edit, and the bucket, whose commands refer to
  // the adaptor, is destroyed before both.
  std::unique_ptr<RichEdit> edit;
  RichViewEditAdaptor adaptor;
  CommandBucket bucket;
  QStringList opened;
};

TEST(TextPreviewerCommandTest, LinkCommandsHideOffALinkWhileCopyStaysVisible) {
  EnsureTestApplication();
  Previewer p;
  EXPECT_EQ(p.bucket.GetCount(), 8);
  RichDoc& doc = p.edit->Doc();
  doc.AddParagraph(QStringLiteral("read "));
  doc.AddText(QStringLiteral("this"), 1, QStringLiteral("https://example.org/a"));
  // Equal start and end make a bare caret, here at offset 2 of item 0, the plain text before the
  // link.
  doc.SetSelection(0, 2, 0, 2);
  p.edit->ShowCaret();
  for (const char* id : {"Link.CopyLink", "Link.OpenLink", "Formatting.SavePicture",
                         "Table.SelectTable", "Table.SelectTableColumn", "Table.SelectTableRow"}) {
    EXPECT_FALSE(p.State(id).GetEnabled()) << id;
    EXPECT_FALSE(p.State(id).IsVisible()) << id;
  }
  EXPECT_TRUE(p.State("Common.Copy").IsVisible());
  EXPECT_FALSE(p.State("Common.Copy").GetEnabled());
  EXPECT_TRUE(p.State("Common.SelectAll").GetEnabled());

  // Item 1 is the linked word, so the link commands now appear.
  doc.SetSelection(1, 2, 1, 2);
  p.edit->ShowCaret();
  ASSERT_TRUE(p.State("Link.OpenLink").GetEnabled());
  EXPECT_TRUE(p.State("Link.CopyLink").IsVisible());
  p.Run("Link.OpenLink");
  EXPECT_EQ(p.opened, QStringList{QStringLiteral("https://example.org/a")});
  p.Run("Link.CopyLink");
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("https://example.org/a"));

  // Copy was disabled for want of a selection; selecting everything enables it, and the copied
  // text joins both items.
  p.Run("Common.SelectAll");
  ASSERT_TRUE(p.State("Common.Copy").GetEnabled());
  p.Run("Common.Copy");
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("read this"));
}

TEST(TextPreviewerCommandTest, SavingAPictureEndsSilentlyWhenTheDialogIsCancelled) {
  EnsureTestApplication();
  Previewer p;
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::green);
  p.edit->Doc().AddPicture(image);
  p.edit->Doc().SetSelection(0, 0, 0, 0);
  p.edit->ShowCaret();
  ASSERT_TRUE(p.State("Formatting.SavePicture").GetEnabled());
  QString asked;
  // The answer is set up before the command runs, because the dialog opens inside Run.
  AnswerNextDialog<QFileDialog>([&asked](QFileDialog& dialog) {
    asked = dialog.defaultSuffix();
    dialog.reject();
  });
  p.Run("Formatting.SavePicture");
  // The suffix shows that the picture's extension travelled from the previewer to the dialog.
  EXPECT_EQ(asked, QStringLiteral("png"));
}

// A server on 127.0.0.1 that answers only when told, so that a page stays loading.
class SlowServer {
 public:
  SlowServer() {
    // No port is named, so the system picks a free one, which Url reads back.
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) sockets_.push_back(socket);
    });
  }
  QString Url() const {
    return QStringLiteral("http://127.0.0.1:%1/slow").arg(server_.serverPort());
  }
  bool Connected() const { return !sockets_.empty(); }
  // The body is 11 characters of markup plus a line end of 2, which makes the announced length of
  // 13. disconnectFromHost closes after the pending bytes are written.
  void Answer() {
    for (QTcpSocket* socket : sockets_) {
      socket->write(
          "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 13\r\n"
          "Connection: close\r\n\r\n<p>done</p>\r\n");
      socket->flush();
      socket->disconnectFromHost();
    }
  }

 private:
  QTcpServer server_;
  // The sockets are children of server_, which deletes them; these pointers do not own them.
  std::vector<QTcpSocket*> sockets_;
};

TEST(WebBrowserCommandTest, StopIsEnabledOnlyWhileAPageLoads) {
  page_test::InOwnProcess([] {
    page_test::PageRun run;
    QWidget panel;
    panel.resize(400, 300);
    ChromiumWebBrowser browser(&panel, nullptr);
    panel.show();
    CommandBucket bucket;
    RegisterWebBrowserCommands(bucket, browser);
    ASSERT_EQ(bucket.GetCount(), 11);
    CommandArgs none;
    auto enabled = [&](const char* id) {
      return MakeCommandState(*bucket.Find(id), &none).GetEnabled();
    };
    EXPECT_FALSE(enabled("Web.Stop"));
    EXPECT_TRUE(enabled("Web.Refresh"));
    EXPECT_FALSE(enabled("Web.GoBack"));
    SlowServer server;
    browser.Navigate(server.Url());
    // Waits for both signs, the connection at the server and the browser's own loading state,
    // before looking at the command.
    ASSERT_TRUE(WaitFor([&] { return server.Connected() && browser.IsLoading(); }, 20000));
    EXPECT_TRUE(enabled("Web.Stop"));
    server.Answer();
    ASSERT_TRUE(WaitFor([&] { return !browser.IsLoading(); }, 20000));
    EXPECT_FALSE(enabled("Web.Stop"));
  });
}

}  // namespace
}  // namespace Kestrin
