// The stores in which older versions kept their settings: an INI file, or a registry key whose
// subkeys are the sections and whose named values are the keys. They are only ever read, to take
// settings over; there is no registry on this platform, so the registry side is an interface that
// finds nothing unless a test gives it a store.
#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <memory>

namespace Kestrin {

// One store, read by section and value name; names are compared without regard to case.
class LegacySettingsStore {
 public:
  virtual ~LegacySettingsStore() = default;
  virtual bool ValueExists(const QString& section, const QString& name) const = 0;
  // The value's text, or the default when the store lacks it.
  virtual QString ReadString(const QString& section, const QString& name,
                             const QString& defaultValue) const = 0;
  // A decimal number, or a hexadecimal one after "0x" or "$" (its 32 bits as they stand); a
  // value that is missing or no number gives the default.
  virtual int32_t ReadInteger(const QString& section, const QString& name,
                              int32_t defaultValue) const;
  // An integer read, non-zero meaning true.
  bool ReadBool(const QString& section, const QString& name, bool defaultValue) const;
};

// Parses the number forms of ReadInteger; false for anything else (out of range included).
bool ParseLegacyInteger(const QString& text, int32_t& value);

// An INI file, read once when it is opened. A missing or unreadable file is an empty store.
// Sections "[name]" and "name=value" lines as the Windows profile functions read them: names
// and values trimmed, one pair of enclosing quotes dropped, ";" lines are comments, and of two
// equal names the first counts. The text may be UTF-16 with a byte-order mark, UTF-8, or ANSI.
class IniFile : public LegacySettingsStore {
 public:
  explicit IniFile(const QString& fileName);
  bool ValueExists(const QString& section, const QString& name) const override;
  QString ReadString(const QString& section, const QString& name,
                     const QString& defaultValue) const override;

 private:
  // Lower-cased section name, then lower-cased value name.
  std::map<QString, std::map<QString, QString>> sections_;
};

// The current user's registry as far as older settings live in it.
class LegacyRegistry {
 public:
  virtual ~LegacyRegistry() = default;
  virtual bool KeyExists(const QString& key) const = 0;
  // The key as a store; null when it does not exist.
  virtual std::unique_ptr<LegacySettingsStore> OpenKey(const QString& key) const = 0;
};

// The registry of this platform: it holds no key.
class EmptyLegacyRegistry : public LegacyRegistry {
 public:
  bool KeyExists(const QString&) const override { return false; }
  std::unique_ptr<LegacySettingsStore> OpenKey(const QString&) const override { return nullptr; }
};

}  // namespace Kestrin
