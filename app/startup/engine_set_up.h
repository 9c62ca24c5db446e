// The browser engine's set-up: its sub-process executable, its switches, the program's URL
// schemes (registered before the application object exists), the program's browser profile with
// its folders, and the handler that serves the program's own pages (app_scheme_handler.h).
//
// The program's pages are served as "kestrin://app/...": the engine takes no handler for
// "http". Notes keep their stored "http://app/..." addresses; pages map them before loading.
#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>
#include <functional>

class QWebEngineProfile;

namespace Kestrin {

class AppRequestRules;

inline constexpr QStringView EngineSubProcessFileName = u"KestrinCefHost";
inline constexpr QStringView AppPageScheme = u"kestrin";
// AppPageScheme + "://" + AppUrlHost + "/"
inline constexpr QStringView AppPageUrlBase = u"kestrin://app/";
inline constexpr QStringView BrowserProfileName = u"Kestrin";

// Points the engine at the sub-process executable in the program's folder, so every renderer
// and helper runs from the program's own build. Returns false, and leaves the engine's default,
// when the executable is not there.
bool NameEngineSubProcess(const QString& programFolder);
// The program's switches, after those the environment already gives; a switch already there is
// not added again.
void SetEngineSwitches();
// Whether pages see "prefers-color-scheme: dark": a Blink setting among the switches, replacing
// one set before. Only what is set before SetUpBrowserEngine reaches the engine, so a change of
// theme reaches pages after a restart.
void SetEnginePreferredColorScheme(bool dark);
// Before the application object: the "kestrin" scheme (host syntax; secure, local and open to
// fetches of its own pages) and the "preview" scheme, and the shared contexts the engine needs.
// Only the first call registers.
void RegisterAppSchemes();
// Before the application object: the browser views draw with the scene graph's software
// renderer, and the platform gets no OpenGL integration unless the environment names one, so no
// GL driver is loaded. Once the application object is made, RestoreRenderingEnvironment gives
// back the environment as it was, for the programs the program starts.
void ChooseSoftwareRendering();
void RestoreRenderingEnvironment();

// "http://app/..." (scheme and host in any case) as "kestrin://app/..."; anything else unchanged.
QString MapStoredAppUrl(const QString& url);
// Only the program may read its pages: a request without initiator (a load the program starts)
// or one started by a page of "kestrin://app".
bool IsAppRequestInitiator(const QUrl& initiator);

// Creates the program's profile (cache in local data + "Browser", storage in the configuration
// folder + "Browser") with the scheme handlers. When either folder is unusable (a file in its
// place, a read-only disk, no permission) the profile keeps everything in memory instead, so the
// engine never works on that folder and the editor still runs; EngineFolderNotice then says so.
// False when the engine gives no profile. The program's scheme handler answers its notebook
// requests through the rules the lookup gives (an AppRequestRulesLookup).
bool SetUpBrowserEngine(std::function<AppRequestRules*()> rules = {});
// What the person is told once about the engine's folders after SetUpBrowserEngine: empty when
// the profile keeps its files, else what failed and what follows.
QString EngineFolderNotice();
// Frees the handlers and the profile; null afterwards.
void ReleaseBrowserEngine();
QWebEngineProfile* GetBrowserProfile();

}  // namespace Kestrin
