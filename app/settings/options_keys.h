// The settings that are read and written as they stand, one row each: the key in
// "settings.json", the name in the stores of older versions (null when none holds it), the
// member, and the default. The row is the only default its member has: constructing, resetting
// and loading a file or an older store without the key all give it. Settings with rules of
// their own are not rows here.
#pragma once

#include <variant>

#include "settings/options.h"

namespace Kestrin {

struct Options::Key {
  using Member = std::variant<bool& (*)(Options&), int32_t& (*)(Options&), QString& (*)(Options&),
                              Color& (*)(Options&), ShortCut& (*)(Options&), DIP& (*)(Options&)>;
  using Default = std::variant<bool, int32_t, QString, Color, ShortCut, DIP, QString (*)()>;

  const char16_t* name;
  const char16_t* legacyName;
  Member member;
  Default defaultValue;
  // Loaded as its setter stores it, so that the panes showing it hear of a loaded change; read
  // after the other rows.
  bool announced = false;
};

// The reads that the settings file and the older stores share: a missing value or one of
// another kind gives the default.
class SettingsReader {
 public:
  virtual ~SettingsReader() = default;
  virtual bool ReadBool(const QString& name, bool defaultValue) const = 0;
  virtual int32_t ReadInt(const QString& name, int32_t defaultValue) const = 0;
  virtual QString ReadText(const QString& name, const QString& defaultValue) const = 0;
};

// Every row's member set to its default.
void ResetPlainKeys(Options& options, const std::vector<Options::Key>& keys);

}  // namespace Kestrin
