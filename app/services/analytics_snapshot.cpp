/*
 * Fills a usage event with two groups of values: a snapshot of program, settings, user and system,
 * and aggregates over the notebooks that are open. Texts go into the event as attributes, numbers
 * and yes or no answers as metrics, under dotted key names that are part of what is sent. The
 * snapshot is written by three helpers in turn; the notebook part first gathers the statistics of
 * the open sessions into one collection and then writes a fixed table of rows from it. The
 * remaining functions ask Linux and Qt about the machine and fall back to a neutral value when
 * there is no answer.
 */
#include "services/analytics_snapshot.h"

#include <sys/sysinfo.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include "base/file_locations.h"
#include "base/file_utils.h"
#include "base/formatting.h"
#include "services/analytics_json.h"
#include "services/notebook_stats.h"
#include "sessions/open_core_sessions.h"
#include "settings/form_placements.h"
#include "settings/options.h"
#include "settings/shortcut_manager.h"
#include "startup/app.h"
#include "widgets/system_utils.h"

namespace Kestrin {
namespace {

constexpr uint32_t kDefaultSearchMarkColor = 52479;
constexpr uint64_t kBytesPerMegabyte = 1048576;

// A yes or no answer is stored as the metric 1 or 0, so it lands among the numbers of the event
// and not among its texts.
void Flag(AppAnalyticsEvent& event, const char* key, bool value) {
  event.AddMetric(QString::fromLatin1(key), value ? 1 : 0);
}
void Number(AppAnalyticsEvent& event, const char* key, double value) {
  event.AddMetric(QString::fromLatin1(key), value);
}
void Text(AppAnalyticsEvent& event, const char* key, const QString& value) {
  event.AddAttribute(QString::fromLatin1(key), value);
}

void AddApplication(AppAnalyticsEvent& event) {
  App* app = theApp;
  // Without an application object these four keys are left out altogether, whereas the
  // installation and session ids further down are then written as empty texts.
  if (app == nullptr) return;
  Text(event, "App.ReleaseChannel", app->GetReleaseChannel());
  Text(event, "App.Version", app->GetVersionText());
  // The build is a text here, while the context of the event's JSON holds it as a number.
  Text(event, "App.Build", QString::number(app->GetBuildNumber()));
  Text(event, "App.CompilationDate",
       FormatAnalyticsUtcTime(app->GetCompilationDate().ToQDateTime()));
}

void AddOptions(AppAnalyticsEvent& event, Options& o) {
  // This helper looks up the options again by itself instead of using the reference passed in
  // here.
  Text(event, "App.Settings.MainWindowXY", GetMainWindowPlacementText());
  Flag(event, "App.Settings.AlwaysOnTop", o.alwaysOnTop);
  Flag(event, "App.Settings.MinimizeOnClose", o.GetMinimizeOnClose());
  Flag(event, "App.Settings.RunOnStartup", o.runOnStartup);
  Flag(event, "App.Settings.AutoOpenResource", o.autoOpenResource);
  Flag(event, "App.Settings.StatusBarVisible", o.GetShowStatusBar());
  // The option says that the feature is disabled; the value is inverted so that 1 means it is on.
  Flag(event, "App.Settings.MultiSectionSupport", !o.GetDisableMultiSections());
  // A pane counts as custom when its colour differs from the plain window colour, so choosing that
  // very colour by hand reads 0.
  Flag(event, "App.Settings.NoteListCustomColor", o.treePaneColor.Value() != Color::kWindow);
  Flag(event, "App.Settings.NoteEditorCustomColor",
       o.GetEditorPaneColor().Value() != Color::kWindow);
  Flag(event, "App.Settings.SearchMarkCustomColor",
       o.GetSearchMarkColor().Value() != kDefaultSearchMarkColor);
  Flag(event, "App.Settings.ShowTreeLines", o.GetShowTreeLines());
  Flag(event, "App.Settings.ShowTreeGrid", o.GetShowTreeGrid());
  Flag(event, "App.Settings.ShowNoteListPrompts", o.showTreeHints);
  Flag(event, "App.Settings.PerformBackups", o.GetDoBackups());
  Number(event, "App.Settings.NumberOfBackups", o.numberOfBackups);
  Text(event, "App.Settings.BackupInterval", FormatDuration(o.backupIntervalInMins));
  Flag(event, "App.Settings.UseAutoCompact", o.autoCompact);
  Number(event, "App.Settings.AutoCompactThresholdInMb", o.autoCompactThresholdInMb);
  // The server knows these keys as they are spelt.
  Flag(event, "App.Settings.ImportAssignStateys", o.autoAssignState);
  Flag(event, "App.Settings.ImportPreserveFileExt", o.importFileExtension);
  Flag(event, "App.Settings.ImportUserHtmlTitles", o.importHtmlTitle);
  Flag(event, "App.Settings.ImportAlwaysEmbedOriginal", o.saveOriginal);
  Flag(event, "App.Settings.SmartFolderImport", o.smartFolderImport);
  Flag(event, "App.Settings.ImportSkipFilesFolders", o.skipFilesFoldersImport);
  Flag(event, "App.Settings.PreserveImportedDates", o.preserveImportedDates);
  Flag(event, "App.Settings.CheckSpellingAsYouType", o.GetLiveSpelling());
  Flag(event, "App.Settings.InsertRelativeLinks", o.relativeLinks);
  Flag(event, "App.Settings.IncludeSourceLinkInNoteList", o.includeLinkToSource);
  Flag(event, "App.Settings.IncludeSourceLinkInNoteEditor", o.includeLinkToSourceNoteEditor);
  Flag(event, "App.Settings.SetIndentsWithTabsAndSpaces", o.GetAutoIndent());
  Flag(event, "App.Settings.MarkdownShortcutsEnabled", o.GetMarkdownShortcuts());
  Number(event, "App.Settings.EditorTabSizeInSpaces", o.GetEditorTabWidth());
  Flag(event, "App.Settings.ShowReminderDialog", o.reminderShowDialog);
  Flag(event, "App.Settings.PlayReminderSound", o.reminderPlaySound);
  // The paths are compared, not a setting: the flag is 1 when the chosen sound file is not the
  // default one.
  Flag(event, "App.Settings.UseCustomReminderSound",
       !SamePath(o.reminderSoundFileName, GetDefaultReminderSoundFile()));
  // A destination other than 0 reads as the current section, and 0 as the custom notebook.
  Text(event, "App.Settings.SendToDestination",
       o.sendToAppDestination != 0 ? QStringLiteral("CurrentSection")
                                   : QStringLiteral("CustomNotebook"));
  // This does not depend on the destination above: a location other than the default notebook file
  // gives 1 even when captures go to the current section.
  Flag(event, "App.Settings.SendToCustomNotebook",
       !SamePath(o.sendToAppFileLocation, GetDefaultNotebookFile()));
  Flag(event, "App.Settings.PlaySoundOnCapture", o.soundOnCapture);
  Flag(event, "App.Settings.CompatibilityEmptyWorkspaceOnStart", o.emptyWorkspaceOnStart);
  Flag(event, "App.Settings.CompatibilityDoNotCreateNotesWithEnter", o.disableReturnCreate);
  Flag(event, "App.Settings.CompatibilityCtrlEnterClosesCommentEditor",
       o.oldInplaceEditorCloseShortcut);
  Flag(event, "App.Settings.ComptibilityLastColumnTabMovesToNoteEditor", o.tabMovesToTextEditor);
  Flag(event, "App.Settings.ComptibilityHideQuickFilter", o.GetHideQuickFilter());
  // Inverted like the section support: the option asks for Ctrl with the click, and the key
  // reports links that open without it.
  Flag(event, "App.Settings.ComptibilitySingleClickLinks", !o.GetCtrlClick());
  Flag(event, "App.Settings.ComptibilityAutoShowFirstSearchResult", o.autoGoToSearchResult);
}

void AddUserAndSystem(AppAnalyticsEvent& event) {
  App* app = theApp;
  Text(event, "User.InstallationId", app ? app->GetInstallationId() : QString());
  Text(event, "User.SessionId", app ? app->GetSessionId() : QString());
  // The value at 0 is the first language in the list, and an empty text when the list is empty,
  // where plain indexing would be out of range.
  Text(event, "User.SystemUiLanguage.Code", QLocale::system().uiLanguages().value(0));
  Text(event, "User.Location.Country", QLocale::territoryToString(QLocale::system().territory()));
  // Qt names a locale with an underscore; "de_DE" is sent as "de-DE".
  Text(event, "User.Locale.Code", QLocale::system().name().replace(u'_', u'-'));
  // Written as text, so it becomes an attribute, although the same answer in the event's context
  // is a number.
  Text(event, "User.IsAdmin", IsUserAdmin() ? QStringLiteral("1") : QStringLiteral("0"));
  Text(event, "Device.Processor.Architecture", GetProcessorArchitectureName());
  Number(event, "Device.Processor.Count", GetProcessorCount());
  Number(event, "Device.RAM.Total", static_cast<double>(GetTotalPhysicalMemoryMb()));
  Text(event, "OS.Family", QStringLiteral("linux"));
  Text(event, "OS.Version", GetOsVersionText());
  Text(event, "OS.ProductName", GetOperatingSystemName());
  Flag(event, "OS.IsWine", IsRunningOnWine());
  // A process without a GUI application, or with no application object yet, makes the cast null.
  // The screen functions of QGuiApplication are then not called, and the count and the resolution
  // read 0.
  const bool screens = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  Number(event, "OS.Display.Count", screens ? QGuiApplication::screens().size() : 0);
  Text(event, "OS.Display.XY", GetPrimaryDisplaySizeText());
  QScreen* primary = screens ? QGuiApplication::primaryScreen() : nullptr;
  // There can be a GUI application without a primary screen, so the pointer is tested too. The
  // resolution is rounded to a whole number: 95.6 becomes 96.
  Number(event, "OS.Display.Dpi", primary ? qRound(primary->logicalDotsPerInch()) : 0);
  Number(event, "OS.Display.ColorDepth", GetDisplayColorDepth());
}

// Count, Min, Max of a statistic under "User.Notebooks.<word>."; Total in place of Count for
// the size, Average in place of Count for the depth.
void AddAggregates(AppAnalyticsEvent& event, const NotebookStatsCollection& stats, const char* word,
                   NotebookStat stat) {
  // For the word "Notes" the keys are "User.Notebooks.Notes.Count", "User.Notebooks.Notes.Min" and
  // "User.Notebooks.Notes.Max".
  const QString prefix = QStringLiteral("User.Notebooks.") + QString::fromLatin1(word) + u'.';
  const bool depth = stat == NotebookStat::NotesDepth;
  if (!depth) {
    // The value under Count is the sum of the statistic over the collection, not the number of
    // notebooks, which has its own key "User.Notebooks.Count".
    event.AddMetric(prefix + (stat == NotebookStat::SizeOnDisk ? QStringLiteral("Total")
                                                               : QStringLiteral("Count")),
                    stats.Sum(stat));
  }
  event.AddMetric(prefix + QStringLiteral("Min"), stats.Min(stat));
  event.AddMetric(prefix + QStringLiteral("Max"), stats.Max(stat));
  if (depth) event.AddMetric(prefix + QStringLiteral("Average"), stats.Average(stat));
}

}  // namespace

void AddSettingsSnapshotToAnalyticsEvent(AppAnalyticsEvent& event) {
  AddApplication(event);
  // Without options the settings keys are missing, but the user and system values that follow are
  // still added.
  if (Options* options = GetOptions()) AddOptions(event, *options);
  AddUserAndSystem(event);
}

void AddNotebookStatsToAnalyticsEvent(AppAnalyticsEvent& event, OpenCoreSessions& sessions) {
  NotebookStatsCollection stats;
  // The statistics of the open sessions must be in the collection before the first aggregate is
  // read from it below.
  for (unsigned i = 0; i < sessions.GetCount(); ++i)
    stats.Add(CollectNotebookStats(*sessions.GetAt(i)));
  event.AddMetric(QStringLiteral("User.Notebooks.Count"), stats.GetCount());
  // Pairs the middle part of a key with the statistic it reports.
  struct Row {
    const char* word;
    NotebookStat stat;
  };
  // A further statistic needs a row here and no other code, as long as Count, Min and Max suit it;
  // the depth and the size are told apart in AddAggregates. The order of the rows does not reach
  // the JSON, which lists metrics in key order.
  static constexpr Row rows[] = {
      {"Sections", NotebookStat::Sections},
      {"Notes", NotebookStat::Notes},
      {"Depth", NotebookStat::NotesDepth},
      {"Attachments", NotebookStat::Attachments},
      {"Resources", NotebookStat::Resources},
      {"Tags", NotebookStat::Tags},
      {"TaggedNotes", NotebookStat::TaggedNotes},
      {"UserAttributes", NotebookStat::UserAttributes},
      {"UserPerspectives", NotebookStat::UserPerspectives},
      {"UserForms", NotebookStat::UserForms},
      {"UserTextStyles", NotebookStat::UserTextStyles},
      {"UserTemplates", NotebookStat::UserTemplates},
      {"StateNotes", NotebookStat::StateNotes},
      {"FormattedNotes", NotebookStat::FormattedNotes},
      {"WebNotes", NotebookStat::WebNotes},
      {"DataNotes", NotebookStat::DataNotes},
      {"ProtectedNotes", NotebookStat::ProtectedNotes},
      {"Reminders", NotebookStat::Reminders},
      {"SizeOnDisk", NotebookStat::SizeOnDisk},
  };
  for (const Row& row : rows) AddAggregates(event, stats, row.word, row.stat);
  // The options may be absent, and the three counts taken from them are then 0. The shortcuts are
  // counted from their own file, so that number does not depend on the options.
  Options* options = GetOptions();
  event.AddMetric(QStringLiteral("User.Settings.CustomKeyboardShortcuts.Count"),
                  CountCustomShortcuts(GetCustomShortcutsFile()));
  event.AddMetric(QStringLiteral("User.Settings.SavedSearches.Count"),
                  options ? options->savedSearches.size() : 0);
  event.AddMetric(QStringLiteral("User.Settings.RecentSearches.Count"),
                  options ? options->recentSearches.GetCount() : 0);
  event.AddMetric(QStringLiteral("User.Settings.Favorites.Count"),
                  options ? options->GetFavorites().GetCount() : 0);
}

int GetProcessorCount() {
  // Processors that are online are counted, so ones switched off are left out. sysconf gives -1 on
  // failure, which becomes 1, and the result is therefore at least 1.
  const long count = sysconf(_SC_NPROCESSORS_ONLN);
  return count > 0 ? static_cast<int>(count) : 1;
}

uint64_t GetTotalPhysicalMemoryMb() {
  struct sysinfo info {};
  if (sysinfo(&info) != 0) return 0;
  // totalram counts units of mem_unit bytes. The cast comes first so that the product is formed in
  // 64 bits: 4194304 units of 4096 bytes are 17179869184 bytes, or 16384 megabytes. The division
  // drops a remainder.
  return static_cast<uint64_t>(info.totalram) * info.mem_unit / kBytesPerMegabyte;
}

QString GetPrimaryDisplaySizeText() {
  // The same test as in the snapshot, needed again because this function is public and can be
  // called on its own. Asking for a screen makes sense only with a GUI application.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return QString();
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return QString();
  // Qt gives the size in device-independent pixels: with a scale factor of 2 a panel of 3840 by
  // 2160 reads "1920x1080".
  const QSize size = screen->size();
  return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

int GetDisplayColorDepth() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return 0;
  QScreen* screen = QGuiApplication::primaryScreen();
  // 0 stands for an unknown depth, both here and without a GUI application.
  return screen ? screen->depth() : 0;
}

QString GetMainWindowPlacementText() {
  Options* options = GetOptions();
  // The text comes from the placement stored in the options, not from the window itself, so a move
  // that has not been stored does not show. Without options it is empty.
  return options ? options->GetStoredFormSize(QString::fromUtf16(kMainWindowPlacementKey))
                 : QString();
}

}  // namespace Kestrin
