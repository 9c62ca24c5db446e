#include "services/clipboard_monitor_service.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include "base/file_locations.h"
#include "panes/notes_clipboard.h"
#include "services/test_service_timers.h"
#include "services/test_services.h"
#include "widgets/clipboard_formats.h"

namespace Kestrin {
namespace {

class ClipboardMonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureServicesApplication();
    ASSERT_TRUE(runtime_.isValid());
    savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    monitor_ = std::make_unique<ClipboardMonitorService>(
        &events_, &session_,
        [this](const std::string& id, CommandArgs*) { executed_.push_back(id); }, clock_.Timers());
  }
  void TearDown() override {
    monitor_.reset();
    ClearCutNotes();
    QGuiApplication::clipboard()->clear();
    qputenv("XDG_RUNTIME_DIR", savedRuntime_);
  }

  // What another program or the program itself puts on the clipboard, then the change as the
  // hidden object raises it.
  void Change(const QStringList& ownFormats) {
    auto* data = new QMimeData;
    data->setText(QStringLiteral("copied"));
    for (const QString& format : ownFormats) data->setData(format, NotesClipboardMarker());
    QGuiApplication::clipboard()->setMimeData(data);
    events_.Raise(&ApplicationEventListener::OnClipboardChanged, EventArgs());
  }

  static void PendCut() {
    SetCutNotes({QStringLiteral("/n.knb"), AutoUuid(), AutoUuid(), {QStringLiteral("{1}")}});
  }

  static bool MakeResources() {
    const QString folder = GetClipboardResourcesFolder();
    QFile picture(folder + QStringLiteral("picture.png"));
    return QDir().mkpath(folder) && picture.open(QIODevice::WriteOnly) && picture.write("png") == 3;
  }

  QTemporaryDir runtime_;
  QByteArray savedRuntime_;
  ApplicationEventDispatcherImpl events_;
  ApplicationSession session_;
  TestServiceClock clock_;
  std::vector<std::string> executed_;
  std::unique_ptr<ClipboardMonitorService> monitor_;
};

TEST_F(ClipboardMonitorTest, EachChangeDropsWhatTheNewContentNoLongerHolds) {
  const QString cut = GetClipboardFormatName(NotesCutClipboardFormat());
  const QString text = GetClipboardFormatName(TextClipboardFormat());
  struct Case {
    const char* name;
    QStringList offered;
    bool cutKept;
    bool resourcesKept;
  };
  const Case cases[] = {
      {"a copy in another program", {}, false, false},
      {"the program's cut of notes", {cut}, true, false},
      {"the program's own text", {text}, false, true},
      {"both of the program's formats", {cut, text}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PendCut();
    ASSERT_TRUE(MakeResources());
    Change(c.offered);
    EXPECT_EQ(GetCutNotes() != nullptr, c.cutKept);
    EXPECT_EQ(QFileInfo::exists(GetClipboardResourcesFolder()), c.resourcesKept);
  }
  // Nothing pastes with auto paste off.
  clock_.Advance(1000);
  EXPECT_TRUE(executed_.empty());
}

TEST_F(ClipboardMonitorTest, AutoPasteRunsQuickPasteOnceAfterTheLastOfABurstOfChanges) {
  session_.SetAutoPasteEnabled(true);
  Change({});
  clock_.Advance(60);
  Change({});
  clock_.Advance(60);
  Change({});
  clock_.Advance(kAutoPasteDelayMs - 1);
  EXPECT_TRUE(executed_.empty());
  clock_.Advance(1);
  EXPECT_EQ(executed_, std::vector<std::string>{"Application.QuickPaste"});
  clock_.Advance(1000);
  EXPECT_EQ(executed_.size(), 1u);

  // A change just before auto paste went off still pastes; later changes do not.
  Change({});
  session_.SetAutoPasteEnabled(false);
  clock_.Advance(kAutoPasteDelayMs);
  EXPECT_EQ(executed_.size(), 2u);
  Change({});
  EXPECT_FALSE(monitor_->IsPasteTimerActive());
  clock_.Advance(1000);
  EXPECT_EQ(executed_.size(), 2u);
}

}  // namespace
}  // namespace Kestrin
