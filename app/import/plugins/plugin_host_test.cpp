// The plug-in host over copies of the test plug-in in a private plug-in folder: discovery and
// its refusals, the records and their buffers, installation from a library and from packages,
// removal, options and icons.
#include "import/plugins/plugin_host.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <cstring>

#include <QApplication>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "base/file_locations.h"
#include "import/plugins/plugin_library.h"
#include "import/plugins/plugin_list_items.h"
#include "import/plugins/plugin_records.h"
#include "import/plugins/test_support_plugins.h"
#include "platform/test_application.h"
#include "widgets/task_dialog_form.h"

namespace Kestrin {
namespace {

// Clicks OK or Cancel of the next task dialog and keeps its message.
void AnswerTaskDialog(bool ok, QString* message) {
  // The dialog runs its own event loop inside the call under test, so the click has to be queued
  // beforehand; the timer fires once that loop turns. The message string must live until then.
  QTimer::singleShot(0, [ok, message] {
    auto* form = dynamic_cast<TTaskDialogForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    *message = form->MessageLabel->text();
    (ok ? form->OkButton : form->CancelButton)->click();
  });
}

struct ZipEntry {
  const char* name;
  QByteArray content;
};

// Returns void because the ASSERT macros leave the function with a plain return.
void MakeZip(const QString& fileName, const std::vector<ZipEntry>& entries) {
  int error = 0;
  zip_t* archive =
      zip_open(QFile::encodeName(fileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const ZipEntry& entry : entries) {
    // The final 0 tells libzip not to free the bytes, and it reads them only in zip_close. The
    // entries must therefore stay alive until the archive is closed.
    zip_source_t* source = zip_source_buffer(archive, entry.content.constData(),
                                             static_cast<zip_uint64_t>(entry.content.size()), 0);
    ASSERT_GE(zip_file_add(archive, entry.name, source, ZIP_FL_ENC_UTF_8), 0);
  }
  ASSERT_EQ(zip_close(archive), 0);
}

// Empty when the file cannot be read, so callers assert on that before they pack the bytes.
QByteArray TestPluginBytes() {
  QFile file(QStringLiteral(KESTRIN_TEST_PLUGIN));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each test gets its own plug-in home and an application object that records the messages shown.
// The global theApp points at that member, so TearDown clears it before the member is destroyed.
class PluginHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    theApp = &app_;
  }
  void TearDown() override { theApp = nullptr; }

  // Gives "file:kind" for each plug-in without its folder, in list order, so one comparison covers
  // names, kinds and order.
  static QStringList Names(const std::vector<PluginInformation>& plugins) {
    QStringList names;
    for (const PluginInformation& plugin : plugins)
      names << QFileInfo(plugin.FileName).fileName() + u':' + QString::number(plugin.Kind);
    return names;
  }

  TestPluginHome home_;
  RecordingPluginApp app_;
};

// The libraries are copies of one test plug-in, and the file name decides how a copy answers. The
// root is scanned by name before "sub", which after reversal puts c.so first and a.so last.
TEST_F(PluginHostTest, DiscoveryFindsTheFolderAndItsSubFoldersInReverseOrderAndRefusesTheRest) {
  home_.AddPlugin(QStringLiteral("a.so"));
  home_.AddPlugin(QStringLiteral("b-sections.so"));
  home_.AddPlugin(QStringLiteral("none.so"));
  home_.AddPlugin(QStringLiteral("refuse.so"));
  home_.AddPlugin(QStringLiteral("sub/c.so"));
  // Two levels down, where discovery does not look, so d.so must be absent from the lists.
  home_.AddPlugin(QStringLiteral("sub/deeper/d.so"));
  home_.AddPlugin(QStringLiteral("A.SO.txt"));
  // Writable by the group, and a link to a library outside the folder: never loaded.
  const QString shared = home_.AddPlugin(QStringLiteral("shared.so"));
  // Only the group bits differ from what the host sets on its own copies; the write bit is enough
  // for a refusal.
  QFile::setPermissions(shared, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::WriteGroup);
  const QString outside = home_.AddPlugin(home_.Path(QStringLiteral("outside.so")));
  QFile::link(outside, home_.PluginsFolder() + QStringLiteral("link.so"));
  // Makes sure the link exists and resolves, so that its absence from the lists comes from
  // discovery and not from a failed set-up.
  ASSERT_TRUE(QFile::exists(home_.PluginsFolder() + QStringLiteral("link.so")));

  // Kind 0 becomes 1; the plug-in doing neither is in both module lists but not in the dialog.
  EXPECT_EQ(Names(ListPlugins(-1, -1)), (QStringList{"c.so:1", "b-sections.so:2", "a.so:1"}));
  // none.so has 0 for both interfaces, so it comes in through the export filter 0, which equals
  // its ExportInterface.
  EXPECT_EQ(Names(ListPlugins(-1, 0)),
            (QStringList{"c.so:1", "none.so:1", "b-sections.so:2", "a.so:1"}));
  // The mirror case: here the import filter 0 lets none.so in.
  EXPECT_EQ(Names(ListPlugins(0, -1)),
            (QStringList{"c.so:1", "none.so:1", "b-sections.so:2", "a.so:1"}));

  PluginInformation information;
  ASSERT_TRUE(LoadPluginInformation(home_.PluginsFolder() + QStringLiteral("a.so"), information));
  EXPECT_EQ(information.Name, QStringLiteral("Test Import"));
  EXPECT_EQ(information.Version, QStringLiteral("1.2.3"));
  EXPECT_EQ(information.Description, QStringLiteral("Imports and exports\r\ntest documents."));
  EXPECT_EQ(information.ImportInterface, 1);
  EXPECT_EQ(information.FileExtension, QStringLiteral(".tpx"));
  EXPECT_TRUE(information.HasConfigure);
  EXPECT_EQ(information.BuiltInModuleId, 0);
  // The legacy code page.
  ASSERT_TRUE(LoadPluginInformation(home_.AddPlugin(QStringLiteral("ansi.so")), information));
  EXPECT_EQ(information.Name, QStringLiteral("Test Caf\u00e9 Import"));
  EXPECT_EQ(information.ImportInterface, 2);
  // Only from the program's own folders.
  EXPECT_FALSE(LoadPluginInformation(outside, information));
  // The name ends in ".so" and the file is in the right folder, but the information does not load,
  // so the extension alone does not make a plug-in.
  EXPECT_FALSE(IsPluginFile(home_.PluginsFolder() + QStringLiteral("refuse.so")));
  EXPECT_FALSE(IsPluginFile(shared));
  // The folder is the user's alone once the host prepared it.
  PreparePluginsFolder();
  // Masks out all but the two read bits for group and others; neither may be left.
  EXPECT_EQ(
      (QFileInfo(GetPluginsFolder()).permissions() & (QFile::ReadGroup | QFile::ReadOther)).toInt(),
      0);
}

// A plug-in folder left open to others is made private before a library is loaded from it;
// one that cannot be made so (another user's) loads nothing.
TEST_F(PluginHostTest, AnOpenPluginFolderIsMadePrivateBeforeALibraryLoads) {
  const QString plugin = home_.AddPlugin(QStringLiteral("a.so"));
  // The system calls below take bytes, and cleanPath removes the trailing slash so that lstat
  // looks at the folder entry itself.
  const QByteArray folder = QFile::encodeName(QDir::cleanPath(GetPluginsFolder()));
  ASSERT_EQ(::chmod(folder.constData(), 0777), 0);
  PluginInformation information;
  EXPECT_TRUE(LoadPluginInformation(plugin, information));
  struct stat status {};
  ASSERT_EQ(::lstat(folder.constData(), &status), 0);
  // The mask drops the file type bits from st_mode; what remains must have gone from 0777 to 0700
  // through the load alone.
  EXPECT_EQ(status.st_mode & 0777, 0700u);

  // The first half has been checked by now; without root rights the test ends here as skipped.
  if (::getuid() != 0) GTEST_SKIP() << "only root can give the folder to another user";
  ASSERT_EQ(::chown(folder.constData(), 65534, 65534), 0);
  // The load above narrowed the mode to 0700, so it is opened again. The refusal then concerns a
  // folder that is both open and owned by someone else.
  ASSERT_EQ(::chmod(folder.constData(), 0777), 0);
  EXPECT_FALSE(LoadPluginInformation(plugin, information));
  // Ownership goes back to root before the fixture is torn down.
  ASSERT_EQ(::chown(folder.constData(), 0, 0), 0);
}

TEST_F(PluginHostTest, FiltersAndModuleTraits) {
  // Each row holds the plug-in's two interfaces, the two filters and the result. In {2, 1, 1, 0}
  // neither 1 equals 2 nor 0 equals 1, so it fails; in {0, 0, -1, 0} the export side matches 0
  // with 0, so it passes.
  struct Case {
    int importInterface, exportInterface, importFilter, exportFilter;
    bool passes;
  } cases[] = {{1, 0, -1, -1, true}, {0, 1, -1, -1, true}, {0, 0, -1, -1, false},
               {0, 0, -1, 0, true},  {0, 0, 0, -1, true},  {2, 1, 1, 0, false},
               {2, 1, 2, 0, true},   {0, 3, 0, 3, true},   {1, 1, 0, 0, false}};
  for (const Case& c : cases) {
    PluginInformation plugin;
    plugin.ImportInterface = c.importInterface;
    plugin.ExportInterface = c.exportInterface;
    // The four numbers are appended to a failure, since all rows share this line.
    EXPECT_EQ(PassesPluginFilter(plugin, c.importFilter, c.exportFilter), c.passes)
        << c.importInterface << c.exportInterface << c.importFilter << c.exportFilter;
  }
  PluginInformation module;
  EXPECT_FALSE(CanOpenOutputFile(module));
  module.FileExtension = QStringLiteral(".tpx");
  EXPECT_TRUE(CanOpenOutputFile(module));
  // Reset, so that the extension set before cannot be what makes the next check pass.
  module = PluginInformation();
  module.BuiltInModuleId = 13;
  EXPECT_TRUE(CanOpenOutputFile(module));

  const QString folder = home_.PluginsFolder();
  // Differs from the shipped name only in case, and no such file exists: the answer depends on the
  // path alone.
  EXPECT_TRUE(IsShippedPlugin(folder + QStringLiteral("csv.so")));
  EXPECT_TRUE(IsShippedPlugin(folder + QStringLiteral("FilesAndFolders.so")));
  EXPECT_FALSE(IsShippedPlugin(folder + QStringLiteral("sub/CSV.so")));
  EXPECT_FALSE(IsShippedPlugin(folder + QStringLiteral("CSV.dll")));
  // A real file this time, so that its survival shows UninstallPlugin leaves a shipped name alone.
  const QString shipped = home_.AddPlugin(QStringLiteral("CSV.so"));
  UninstallPlugin(shipped);
  EXPECT_TRUE(QFile::exists(shipped));
}

TEST_F(PluginHostTest, RecordsHaveTheirDefaultsAndBuffersOnlyTheProgramAllocated) {
  KestrinPluginColumnInfo column;
  // Filled with a non-zero pattern first, so the defaults below must have been written by the call
  // and cannot be left over from zeroed memory.
  std::memset(&column, 0x55, sizeof column);
  ClearPluginColumnRecord(column);
  EXPECT_EQ(column.Width, 60);
  EXPECT_EQ(column.Visible, 1);
  EXPECT_EQ(column.Type, 0);
  EXPECT_EQ(column.Name[0], '\0');

  PluginDocumentRecord record;
  // A reference into the record, so the checks further down see what each call changed.
  KestrinPluginDocument& document = *record.Get();
  EXPECT_EQ(document.Level, -1);
  EXPECT_STREQ(document.Title, "Note");
  EXPECT_EQ(document.Priority, 1);
  EXPECT_EQ(document.Sensitivity, 0);
  // For an import the starting values differ: Priority goes from 1 to -1 and Sensitivity from 0 to
  // -1.
  record.ClearForImport();
  EXPECT_EQ(document.Sensitivity, -1);
  EXPECT_EQ(document.Priority, -1);
  EXPECT_EQ(document.Icon, -1);
  EXPECT_EQ(document.PercentCompleted, -1);

  // Content: size + 1 zeroed bytes; attachment: size bytes; anything else changes nothing.
  ASSERT_EQ(AllocatePluginBuffer(&document, 1, 4), 1);
  EXPECT_EQ(document.ContentSize, 4);
  // Five bytes for a size of 4: the extra one is a terminating zero that ContentSize does not
  // count.
  EXPECT_EQ(std::string(document.Content, 5), std::string(5, '\0'));
  ASSERT_EQ(AllocatePluginBuffer(&document, 2, 3), 1);
  EXPECT_EQ(document.AttachmentSize, 3);
  // Kept to show that the three refused requests, an unknown kind, a negative size and one byte
  // over the limit, leave the existing buffer in place.
  char* content = document.Content;
  EXPECT_EQ(AllocatePluginBuffer(&document, 3, 4), 0);
  EXPECT_EQ(AllocatePluginBuffer(&document, 1, -1), 0);
  EXPECT_EQ(AllocatePluginBuffer(&document, 1, kMaxPluginBufferBytes + 1), 0);
  EXPECT_EQ(document.Content, content);
  // A record the program does not own is not served.
  KestrinPluginDocument stranger{};
  EXPECT_EQ(AllocatePluginBuffer(&stranger, 1, 4), 0);
  EXPECT_EQ(stranger.Content, nullptr);

  // Sizes count only up to what was allocated; a pointer not handed out counts for nothing.
  document.ContentSize = 1 << 30;
  // The plug-in can write any number into ContentSize; 1 << 30 is cut down to the 4 bytes that
  // were allocated.
  EXPECT_EQ(record.GetContentBytes(), 4);
  document.ContentSize = -5;
  EXPECT_EQ(record.GetContentBytes(), 0);
  // Wrong sizes do not count against ownership; only the pointers do.
  EXPECT_TRUE(record.HasOnlyOwnBuffers());
  char foreign[8] = "foreign";
  document.Attachment = foreign;
  EXPECT_FALSE(record.HasOnlyOwnBuffers());
  EXPECT_EQ(record.GetAttachmentBytes(), 0);
  // Attachment still points at the local array, which is not heap memory, yet both pointers must
  // be null afterwards.
  record.FreeBuffers();
  EXPECT_EQ(document.Content, nullptr);
  EXPECT_EQ(document.Attachment, nullptr);
  EXPECT_EQ(document.ContentSize, 0);

  // Fields are read within their size, zero byte or not.
  std::memset(document.Url, 'u', sizeof document.Url);
  // No zero byte anywhere in the field, so the read has to stop at its 256 bytes.
  EXPECT_EQ(ReadPluginField(document.Url).size(), 256);
  WritePluginField(document.Title, QByteArray(300, 't'));
  // 300 bytes were offered and 255 come back, so the text is cut when written.
  EXPECT_EQ(ReadPluginField(document.Title).size(), 255);
}

TEST_F(PluginHostTest, InstallsALibraryAskingBeforeItReplacesOne) {
  // Lies outside the plug-in folder, where a library is refused on loading. The installation
  // succeeds only because the host checks its own copy.
  const QString source = home_.AddPlugin(home_.Path(QStringLiteral("Mine.so")));
  QString installed;
  ASSERT_TRUE(InstallPlugin(source, installed));
  EXPECT_EQ(installed, home_.PluginsFolder() + QStringLiteral("Mine.so"));
  EXPECT_TRUE(IsPluginFile(installed));
  EXPECT_EQ(app_.shown, QStringList{QStringLiteral("Successfully installed 'Mine.so'.")});

  // Declined: nothing changes and nothing is said.
  app_.shown.clear();
  // Cut to 10 bytes as a marker: an unchanged size proves that declining kept the file, and since
  // it no longer loads, the later IsPluginFile proves it was replaced.
  QFile::resize(installed, 10);
  QString question;
  AnswerTaskDialog(false, &question);
  EXPECT_FALSE(InstallPlugin(source, installed));
  // Line breaks are brought to one form before the texts are compared.
  EXPECT_EQ(question.replace(u'\n', u'\r'),
            QStringLiteral(
                "Plugin with the name 'Mine.so' already exists!\r\rDo you want to overwrite it?"));
  EXPECT_EQ(QFileInfo(installed).size(), 10);
  EXPECT_TRUE(app_.shown.isEmpty());
  AnswerTaskDialog(true, &question);
  EXPECT_TRUE(InstallPlugin(source, installed));
  EXPECT_TRUE(IsPluginFile(installed));

  // Not a plug-in, or not a library or package at all.
  app_.shown.clear();
  // Has the right extension and fails only when the staged copy is asked for its information,
  // whereas notes.txt below is turned away by its extension.
  const QString refused = home_.AddPlugin(home_.Path(QStringLiteral("refuse.so")));
  EXPECT_FALSE(InstallPlugin(refused, installed));
  QFile text(home_.Path(QStringLiteral("notes.txt")));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.close();
  EXPECT_FALSE(InstallPlugin(text.fileName(), installed));
  // The whole list is compared, so each refusal must show exactly one message, in this order.
  EXPECT_EQ(
      app_.shown,
      (QStringList{
          QStringLiteral("Error installing 'refuse.so'!\r\rThis is not a valid plugin package."),
          QStringLiteral("Error installing 'notes.txt'!\r\rThis is not a valid plugin package.")}));
  EXPECT_FALSE(QFile::exists(home_.PluginsFolder() + QStringLiteral("refuse.so")));
  // The private folder where libraries were tried is left empty.
  EXPECT_TRUE(
      QDir(GetTempPackagesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(PluginHostTest, InstallsPackagesIntoSubFoldersAndRefusesEscapingEntries) {
  const QByteArray library = TestPluginBytes();
  ASSERT_FALSE(library.isEmpty());
  const QString package = home_.Path(QStringLiteral("Package.zip"));
  // The text file has no part in the check; it shows that the whole package is unpacked and later
  // removed as a unit.
  MakeZip(package, {{"tools/readme.txt", "read me"}, {"tools/packed.so", library}});
  QString installed;
  ASSERT_TRUE(InstallPlugin(package, installed));
  // The path keeps the sub-folder from the entry name, which discovery then finds one level down.
  EXPECT_EQ(installed, home_.PluginsFolder() + QStringLiteral("tools/packed.so"));
  EXPECT_EQ(Names(ListPlugins(-1, -1)), QStringList{QStringLiteral("packed.so:1")});
  EXPECT_TRUE(QFile::exists(home_.PluginsFolder() + QStringLiteral("tools/readme.txt")));
  UninstallPlugin(installed);
  // Removing the one library takes "tools" and its readme.txt along, while the plug-in folder
  // itself stays.
  EXPECT_FALSE(QFileInfo::exists(home_.PluginsFolder() + QStringLiteral("tools")));
  EXPECT_TRUE(QFileInfo::exists(home_.PluginsFolder()));

  app_.shown.clear();
  const QString evil = home_.Path(QStringLiteral("Evil.zip"));
  // The entry name climbs out of the folder being extracted into; the library itself is a valid
  // one, so only its location can cause the refusal.
  MakeZip(evil, {{"../evil.so", library}});
  EXPECT_FALSE(InstallPlugin(evil, installed));
  const QString empty = home_.Path(QStringLiteral("Empty.zip"));
  // Opens as a zip but has no ".so" entry, so it is refused before extraction.
  MakeZip(empty, {{"readme.txt", "no library"}});
  EXPECT_FALSE(InstallPlugin(empty, installed));
  QFile broken(home_.Path(QStringLiteral("Broken.zip")));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  // Cannot be opened as an archive at all, the third way to the same message.
  broken.write("not a zip");
  broken.close();
  EXPECT_FALSE(InstallPlugin(broken.fileName(), installed));
  EXPECT_EQ(app_.shown.size(), 3);
  for (const QString& message : app_.shown)
    EXPECT_TRUE(message.endsWith(QStringLiteral("This is not a valid plugin package.")))
        << message.toStdString();
  // Looks in the parent of the plug-in folder, where "../evil.so" would have landed.
  EXPECT_FALSE(
      QFile::exists(QFileInfo(GetPluginsFolder()).absolutePath() + QStringLiteral("/evil.so")));
  EXPECT_TRUE(ListPlugins(-1, -1).empty());

  // A library directly in the folder goes alone.
  const QString direct = home_.AddPlugin(QStringLiteral("direct.so"));
  home_.AddPlugin(QStringLiteral("other.so"));
  // Its neighbour other.so must survive, unlike the files beside a library in a sub-folder.
  UninstallPlugin(direct);
  EXPECT_EQ(Names(ListPlugins(-1, -1)), QStringList{QStringLiteral("other.so:1")});
}

TEST_F(PluginHostTest, OptionsIconsAndListsComeFromTheLibrary) {
  const QString path = home_.AddPlugin(QStringLiteral("a.so"));
  // Throws away the calls recorded so far, so that the next check sees only those made by
  // ShowPluginOptions.
  home_.TakeCalls();
  ShowPluginOptions(path);
  EXPECT_EQ(home_.TakeCalls(QStringLiteral("ConfigurePlugin")),
            QStringList{QStringLiteral("ConfigurePlugin module 0")});

  // There is no a.ico yet, which gives a null icon and not an error.
  EXPECT_TRUE(LoadPluginIcon(path, false).isNull());
  // The only picture is 32 by 32, so the large request finds its size while the small one has to
  // scale it down to 16.
  QImage picture(32, 32, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  QImageWriter writer(home_.PluginsFolder() + QStringLiteral("a.ico"), "ico");
  // Writing the format depends on the image plug-ins of the Qt installation; without it the icon
  // checks are passed over.
  if (writer.canWrite()) {
    ASSERT_TRUE(writer.write(picture));
    const QIcon small = LoadPluginIcon(path, false);
    ASSERT_FALSE(small.isNull());
    EXPECT_EQ(small.availableSizes().value(0), QSize(16, 16));
    EXPECT_EQ(LoadPluginIcon(path, true).availableSizes().value(0), QSize(32, 32));
  }

  QListWidget list;
  AddBuiltInModuleListItem(list, QStringLiteral("Web Site"), 14, 2);
  FillPluginListView(list, -1, -1);
  // Filling adds to the list: the built-in item put there before is still first.
  ASSERT_EQ(list.count(), 2);
  const PluginInformation builtIn = GetListItemPlugin(list.item(0));
  EXPECT_EQ(builtIn.BuiltInModuleId, 14);
  EXPECT_EQ(builtIn.Kind, 2);
  EXPECT_TRUE(builtIn.FileName.isEmpty());
  EXPECT_EQ(list.item(0)->data(kModuleImageIndexRole).toInt(), 14);
  EXPECT_EQ(list.item(1)->text(), QStringLiteral("Test Import"));
  EXPECT_EQ(GetListItemPlugin(list.item(1)).FileName, path);
  // The item has an icon exactly when a.ico could be written above, so the check holds on either
  // kind of installation.
  EXPECT_EQ(list.item(1)->icon().isNull(), !writer.canWrite());
}

}  // namespace
}  // namespace Kestrin
