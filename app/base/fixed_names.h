// Every fixed name that more than one module of the program needs. Modules refer to these
// constants and never repeat the literal: settings files, older installations, the hand-over to
// a running instance and the note markup rely on the exact values.
#pragma once

#include <QStringView>
#include <string_view>

#include "base/dip.h"

namespace Kestrin {

// Product identity and files beside the program
inline constexpr QStringView ProductName = u"Kestrin";
inline constexpr QStringView StartupShortcutName = u"Kestrin";
inline constexpr QStringView AppDataFolderName = u"Kestrin 8";
inline constexpr QStringView HelpFileName = u"Kestrin.chm";
inline constexpr QStringView ResourcePackageFileName = u"Kestrin.rsp";
inline constexpr QStringView BrowserSubprocessFileName = u"KestrinCefHost.exe";
inline constexpr QStringView CreditsFileName = u"Credits.html";
// The getting-started page, shipped with the documents.
inline constexpr QStringView GettingStartedFileName = u"GettingStarted.html";
inline constexpr QStringView ChromeManifestFileName = u"ClipperRelayChromeManifest.json";
inline constexpr QStringView FirefoxManifestFileName = u"ClipperRelayFirefoxManifest.json";
inline constexpr QStringView PortableMarkerFileName = u"portable";
inline constexpr QStringView VersionBuildFormat = u" [%d]";

// Single instance, hand-over and command line
inline constexpr QStringView MainWindowClassName = u"KestrinMain7";
inline constexpr QStringView SingleInstanceMutexName = u"Kestrin7_Mutex";
inline constexpr QStringView ExitingEventName = u"Kestrin7_Exiting";
inline constexpr QStringView RelayCommandPrefix = u"KestrinCommand";
inline constexpr QStringView RelayFieldSeparator = u"\u0001";
inline constexpr QStringView MinimizedSwitch = u"/m";
inline constexpr QStringView JumpListAutoPasteSwitch = u"/ja";
inline constexpr QStringView JumpListQuickPasteSwitch = u"/jq";
inline constexpr QStringView JumpListNewWindowSwitch = u"/jw";
inline constexpr QStringView JumpListExitSwitch = u"/je";

// Registry keys of older versions and migration markers
inline constexpr QStringView Version5RegistryKey = u"Software\\Ostrane\\Kestrin\\5\\";
inline constexpr QStringView Version6RegistryKey = u"Software\\Ostrane\\Kestrin\\6\\";
inline constexpr QStringView Version7RegistryKey = u"Software\\Ostrane\\Kestrin\\7\\";
inline constexpr QStringView Version5WorkspaceRegistryKey =
    u"Software\\Ostrane\\Kestrin\\5\\Workspace";
inline constexpr QStringView Version6WorkspaceRegistryKey =
    u"Software\\Ostrane\\Kestrin\\6\\WorkspaceEx";
// Version7RegistryKey + "Updates"
inline constexpr QStringView UpdatesRegistryKey = u"Software\\Ostrane\\Kestrin\\7\\Updates";
inline constexpr QStringView Version5MigrationMarker = u":kestrin5:";
inline constexpr QStringView Version6MigrationMarker = u":kestrin6:";
inline constexpr QStringView Version7MigrationMarker = u":kestrin7:";

// Settings, state and data files
inline constexpr QStringView LegacyOptionsFileName = u"options.ini";
inline constexpr QStringView SettingsFileName = u"settings.json";
inline constexpr QStringView ToolbarsFileName = u"toolbars.ini";
inline constexpr QStringView Version5ToolbarsFileName = u"toolbars5.ini";
inline constexpr QStringView Version6ToolbarsFileName = u"toolbars6.ini";
inline constexpr QStringView WorkspaceFileName = u"session.json";
inline constexpr QStringView InstallationIdFileName = u"installation.id";
inline constexpr QStringView AnalyticsStoreFileName = u"aa_store.dat";

// Folder names
inline constexpr QStringView ConfigurationFolderName = u"Configuration";
inline constexpr QStringView WebSiteFolderName = u"Web Site";
inline constexpr QStringView WebSiteCustomizationsFolderName = u"Web Site Customizations";
inline constexpr QStringView ClipboardResourcesFolderName = u"Kestrin 8 Clipboard Resources";
inline constexpr QStringView EditAttachmentsFolderName = u"Edit Attachments";
inline constexpr QStringView ImportFolderName = u"Import";
inline constexpr QStringView PackagesFolderName = u"Packages";
inline constexpr QStringView ResourcesFolderName = u"Resources";
inline constexpr QStringView DictionariesFolderName = u"Dictionaries";
inline constexpr QStringView NotebooksFolderName = u"Kestrin Notebooks";
inline constexpr QStringView PluginsFolderName = u"Plugins";
inline constexpr QStringView SampleNotebooksFolderName = u"Sample Notebooks";
inline constexpr QStringView TemplatesFolderName = u"Templates";
inline constexpr QStringView BackupFolderName = u"Backup";
inline constexpr QStringView BaseCustomizationFolderName = u"Base Customization";
inline constexpr QStringView DefaultNotebookBaseName = u"Unfiled Notes";

// File extensions, without the dot
inline constexpr QStringView NotebookExtension = u"knb";
inline constexpr QStringView BackupExtension = u"kbk";
inline constexpr QStringView Version1TopicFileExtension = u"kbf";
inline constexpr QStringView OutFileExtension = u"out";
inline constexpr QStringView TopicFileExtension = u"kio";
inline constexpr QStringView TopicFileAltExtension = u"kib";
inline constexpr QStringView ExportFilesFolderSuffix = u"_files";

// Clipboard formats
inline constexpr QStringView NotesCutClipboardFormatName = u"Kestrin:NotesCut";
inline constexpr QStringView FlatNotesSelectionClipboardFormatName = u"Kestrin:FlatNotesSelection";
inline constexpr QStringView NotesSelectionClipboardFormatName = u"Kestrin:NotesSelection";
inline constexpr QStringView NotesSourceClipboardFormatName = u"Kestrin:NotesSource";
inline constexpr QStringView LinkClipboardFormatName = u"Kestrin:Link";
inline constexpr QStringView TextClipboardFormatName = u"Kestrin:Text";

// The program's own URLs in the embedded browser
inline constexpr QStringView AppUrlScheme = u"http";
inline constexpr QStringView AppUrlHost = u"app";
// AppUrlScheme + "://" + AppUrlHost + "/"
inline constexpr QStringView AppUrlBase = u"http://app/";
inline constexpr QStringView PreviewUrlScheme = u"preview";
inline constexpr QStringView RenderQueryKey = u"render";
inline constexpr QStringView MarkdownRenderValue = u"markdown";
inline constexpr QStringView BlankPageUrl = u"about:blank";
inline constexpr QStringView EditorResourcePrefix = u"Editor/";

// Note markup, editor and conversion
inline constexpr std::string_view ImageDataAttribute = "data-kestrin-image";
inline constexpr QStringView TodoClassName = u"kx-todo";
inline constexpr QStringView CheckedTodoClassName = u"kx-todo-checked";
inline constexpr QStringView TodoImageSvg = u"kx-todo.svg";
inline constexpr QStringView CheckedTodoImageSvg = u"kx-todo-checked.svg";
inline constexpr QStringView TodoImagePng = u"kx-todo.png";
inline constexpr QStringView CheckedTodoImagePng = u"kx-todo-checked.png";
inline constexpr QStringView PrismStyleSheet = u"prism.css";
inline constexpr QStringView PrismDarkStyleSheet = u"prism-dark.css";
inline constexpr QStringView PrismScript = u"prism.js";
inline constexpr QStringView EditorBodyClass = u"mce-content-body";
inline constexpr QStringView NoteBodyClass = u"note-body";
inline constexpr QStringView InlineStyleSuffix = u"-inline-em3c3lskvqg3chlv";
inline constexpr QStringView NormalStyleName = u"Normal";
inline constexpr QStringView NoStyleName = u"";
inline constexpr QStringView NoFontName = u"";
inline constexpr QStringView GeneratedStylePrefix = u"*";
// GeneratedStylePrefix + "Custom"
inline constexpr QStringView CustomStyleName = u"*Custom";
inline constexpr QStringView PlaceholderFontName = u"DXKHXVLXTX";
inline constexpr QStringView PlaceholderTextColor = u"#aaffd4";
inline constexpr std::string_view RtfSignature = "{\\rtf1";
inline constexpr std::string_view TransparentPixelDataUri =
    "data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7";
inline constexpr QStringView StoredContentFileName = u"Stored_content.mht";
inline constexpr QStringView WebPageFragmentFileFormat = u"Web_page_fragment_%s.mht";

// Web-site export
inline constexpr QStringView StyleSheetFolderName = u"css";
inline constexpr QStringView ScriptFolderName = u"js";
inline constexpr QStringView UserIncludesStartMarker = u"start of user includes";
inline constexpr QStringView NoUserIncludesMarker = u"no user includes";
inline constexpr QStringView UserIncludesEndMarker = u"end of user includes";

// Texts, separators and marks of the user interface
inline constexpr QStringView ListSeparator = u", ";
inline constexpr QStringView TagLineageSeparator = u"/";
inline constexpr QStringView TrueText = u"true";
inline constexpr QStringView DefaultNoteTitle = u"Note";
inline constexpr QStringView FavoritesName = u"Favorites";
inline constexpr QStringView FavoritesSeparatorItem = u"-";
inline constexpr QStringView PerspectiveMark = u"\u2605";
inline constexpr std::string_view EditorModeMark = "\u2922";
inline constexpr QStringView DefaultUiFontName = u"Segoe UI";
inline constexpr QStringView WineUiFontName = u"Ubuntu";
inline constexpr QStringView DefaultContentFontName = u"Arial";
inline constexpr QStringView WineContentFontName = u"Ubuntu";

// Layout sizes
inline constexpr DIP FormatStyleMenuItemHeight{32};
inline constexpr DIP FontNameMenuItemHeight{21};
inline constexpr double FontNameMenuItemFontSize = 13.0;
inline constexpr DIP DefaultLeftPaneSize{330};
inline constexpr DIP NoteHintMaxHeight{400};

// The maker's web pages and the usage statistics
inline constexpr QStringView WebSiteUrl = u"https://www.kestrin.example";
inline constexpr QStringView OnlineManualUrl = u"https://www.kestrin.example/manual";
inline constexpr QStringView PluginsPagePath = u"/addons/import-export-plugins";
inline constexpr QStringView WebClipperPagePath = u"/features/webclipper";
inline constexpr QStringView WebClipperGetItAnchor = u"#get-it-now";
// WebSiteUrl + the feed's path and query
inline constexpr QStringView AppcastUrlFormat =
    u"https://www.kestrin.example/app/appcast?product=kestrin8&edition=%s&build=%d&channel=%s";
inline constexpr QStringView ProductCode = u"kestrin8";
inline constexpr QStringView TrackingSourceId = u"ostrane";
inline constexpr QStringView SupportEmailAddress = u"support@kestrin.example";
inline constexpr QStringView IconProviderName = u"Kestrin Icons";
inline constexpr QStringView IconProviderUrl = u"https://icons.kestrin.example";
inline constexpr QStringView AnalyticsEndpointUrl = u"https://analytics.kestrin.example/2/track";
inline constexpr QStringView AnalyticsEnabledChangeEvent = u"analyticsEnabledChange";
inline constexpr QStringView StateProperty = u"state";
inline constexpr QStringView StartSessionEvent = u"startSession";
inline constexpr QStringView EndSessionEvent = u"endSession";
inline constexpr QStringView RestoreUserSessionEvent = u"restoreUserSession";
inline constexpr QStringView CommandEvent = u"command";
inline constexpr QStringView IdProperty = u"id";

}  // namespace Kestrin
