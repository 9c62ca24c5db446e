// The toolbar layout that all main windows share: the form's state of bars (areas, lines,
// order), and per bar whether it shows and the names of its items in order. Windows hand it to
// each other as bytes; the user's copy lives in "toolbars.ini" in the user configuration folder
// under the prefix "Main.WorkspaceManager.". What is read from disk is data only: a damaged or
// partial file gives an empty part, and the window keeps its built-in layout for that part.
#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace Kestrin {

inline constexpr const char* kToolbarLayoutPrefix = "Main.WorkspaceManager.";
inline constexpr const char* kToolbarLayoutFileName = "toolbars.ini";
// A separator among a bar's items.
inline constexpr const char* kToolbarSeparatorItem = "-";

struct ToolbarBarLayout {
  // The bar's stored name ("Standard", "Formatting", ...).
  QString name;
  bool visible = true;
  // Empty when the items were not read: the bar keeps the ones it has.
  std::optional<QStringList> items;
  bool operator==(const ToolbarBarLayout&) const = default;
};

struct ToolbarLayout {
  // The form's own state of its bars; empty when none was read.
  QByteArray state;
  std::vector<ToolbarBarLayout> bars;
  bool operator==(const ToolbarLayout&) const = default;
};

QByteArray EncodeToolbarLayout(const ToolbarLayout& layout);
// Nothing for bytes that are no layout.
std::optional<ToolbarLayout> DecodeToolbarLayout(const QByteArray& bytes);

void WriteToolbarLayout(QSettings& ini, const QString& prefix, const ToolbarLayout& layout);
// Bars whose section is missing are left out; a value of the wrong kind is left out of its bar.
// A file the settings reader cannot parse gives an empty layout, and problems go to the log.
ToolbarLayout ReadToolbarLayout(QSettings& ini, const QString& prefix);

// "toolbars.ini" of the user configuration folder.
QString GetToolbarLayoutFile();

}  // namespace Kestrin
