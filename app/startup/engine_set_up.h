// The browser engine's set-up that must happen before the engine first starts.
#pragma once

#include <QString>
#include <QStringView>

namespace Kestrin {

inline constexpr QStringView EngineSubProcessFileName = u"KestrinCefHost";

// Points the engine at the sub-process executable in the program's folder, so every renderer
// and helper runs from the program's own build. Returns false, and leaves the engine's default,
// when the executable is not there.
bool NameEngineSubProcess(const QString& programFolder);

}  // namespace Kestrin
