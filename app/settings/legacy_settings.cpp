/*
 * Fills Options from a legacy store when the settings JSON cannot be loaded, and answers later
 * lookups of the older file location and favourites. OpenLegacySettingsStore picks an INI file or
 * a registry key by its kind and by migrationSource, and the readers here then take their values
 * from the "Options" section of that store. Lists are kept as one line of text, whose stored
 * breaks are expanded before it is split. The two lookups change migrationSource for a while, so
 * the object is not to be used from elsewhere during them.
 */
#include <QFileInfo>

#include "base/file_locations.h"
#include "base/fixed_names.h"
#include "base/string_utils.h"
#include "base/ui_texts.h"
#include "platform/string_list.h"
#include "settings/migration_info.h"
#include "settings/options_keys.h"
#include "settings/shortcut_texts.h"

namespace Kestrin {
namespace {

// Kind 2 means the options INI file regardless of the source. Kind 1 also tries registry keys the
// source does not name. Any other value goes by the source alone.
constexpr int kOptionsIniStoreKind = 2;
constexpr int kRegistryFallbackStoreKind = 1;
constexpr char16_t kLegacySection[] = u"Options";
constexpr QChar kFavoriteShortcutSeparator(u'\u000B');
constexpr char16_t kNoShortcutText[] = u"None";

QString Section() { return QString::fromUtf16(kLegacySection); }

// An older installation's folder; the version-7 marker names none.
bool IsFolderSource(const QString& source) {
  return IsFolderMigrationSource(source) && !MigratedFromVersion7(source);
}

QStringList StoredLines(const LegacySettingsStore& store, const QString& name) {
  // The breaks must be expanded before the split; otherwise the whole list would come back as a
  // single line.
  return TextToStringList(ExpandStoredLineBreaks(store.ReadString(Section(), name, QString())));
}

// The oldest favourites text has no shortcuts: each favourite line gets "VT None".
QString UpgradeFavoritesText(const QString& text) {
  QStringList lines = TextToStringList(text);
  // The last line decides for the whole text, so a text that already has shortcuts comes back
  // unchanged.
  if (lines.isEmpty() || lines.last().contains(kFavoriteShortcutSeparator)) return text;
  for (QString& line : lines)
    if (!line.isEmpty() && line != FavoritesSeparatorItem)
      line += kFavoriteShortcutSeparator + QString::fromUtf16(kNoShortcutText);
  return lines.join(u"\r\n");
}

// Temporarily stands in "LastMigration" for an empty migration source.
class ScopedMigrationSource {
 public:
  // Keeps a reference, so the Options object must outlive this one. The source is saved even when
  // it is not replaced, which lets Restore assign it without a test.
  explicit ScopedMigrationSource(Options& options)
      : options_(options), saved_(options.migrationSource) {
    if (options_.migrationSource.isEmpty()) options_.migrationSource = options_.lastMigration;
  }
  // Restoring here covers a throw while the store is opened or read. After an earlier Restore it
  // assigns the same text again.
  ~ScopedMigrationSource() { Restore(); }
  void Restore() { options_.migrationSource = saved_; }

 private:
  Options& options_;
  QString saved_;
};

// Lets ReadCommonKeys read a legacy store through the SettingsReader interface, with the section
// fixed. It holds the store by reference, so the store must live longer than the reader.
class LegacyReader : public SettingsReader {
 public:
  explicit LegacyReader(const LegacySettingsStore& store) : store_(store) {}
  bool ReadBool(const QString& name, bool defaultValue) const override {
    return store_.ReadBool(Section(), name, defaultValue);
  }
  int32_t ReadInt(const QString& name, int32_t defaultValue) const override {
    return store_.ReadInteger(Section(), name, defaultValue);
  }
  QString ReadText(const QString& name, const QString& defaultValue) const override {
    return store_.ReadString(Section(), name, defaultValue);
  }

 private:
  const LegacySettingsStore& store_;
};

}  // namespace

void Options::Load() {
  // The legacy store is not touched once the JSON has loaded.
  if (!LoadFromSettingsJson()) LoadFromLegacyStore();
}

// Tries the candidates in order and returns the first that exists: the source folder's INI file,
// the version 6 key, the version 5 key, and last the options INI file.
std::unique_ptr<LegacySettingsStore> Options::OpenLegacySettingsStore(int kind) {
  const QString optionsIni = GetOptionsIniFile();
  if (kind == kOptionsIniStoreKind) return std::make_unique<IniFile>(optionsIni);
  if (IsFolderSource(migrationSource)) {
    const QString folderIni =
        GetMigrationSourceFolder(migrationSource) + LegacyOptionsFileName.toString();
    // A folder without the file does not end the search. With kind 1 the registry keys are still
    // tried, since such a source is neither version marker.
    if (QFileInfo::exists(folderIni)) return std::make_unique<IniFile>(folderIni);
  }
  const bool fallback = kind == kRegistryFallbackStoreKind;
  auto registryStore = [&](QStringView key) -> std::unique_ptr<LegacySettingsStore> {
    // No registry and an absent key both give null, which tells the code below to go on to the
    // next candidate.
    if (legacyRegistry_ == nullptr || !legacyRegistry_->KeyExists(key.toString())) return nullptr;
    return legacyRegistry_->OpenKey(key.toString());
  };
  // Version 6 comes before version 5 when kind 1 allows both. A marker for one version rules the
  // other out: with the version 6 marker and only a version 5 key, the options INI file is used.
  if (migrationSource == Version6MigrationMarker ||
      (fallback && migrationSource != Version5MigrationMarker))
    if (auto store = registryStore(Version6RegistryKey)) return store;
  if (migrationSource == Version5MigrationMarker ||
      (fallback && migrationSource != Version6MigrationMarker))
    if (auto store = registryStore(Version5RegistryKey)) return store;
  // The last resort makes sure the result is never null, so callers use it without a test; a
  // missing file is an empty store.
  return std::make_unique<IniFile>(optionsIni);
}

void Options::ReadLegacyStateLists(const LegacySettingsStore& store) {
  // The default text goes through the same expansion and split as a stored one. The slots are
  // completed last, when both lists are filled.
  stateNames = TextToStringList(ExpandStoredLineBreaks(store.ReadString(
      Section(), QStringLiteral("StatesNames"), LoadResString(Reconst::DefaultStateNames))));
  stateIndices = TextToStringList(ExpandStoredLineBreaks(store.ReadString(
      Section(), QStringLiteral("StatesIndices"), DefaultStateIndices().join(u'\n'))));
  CompleteStateSlots();
}

bool Options::LoadFromLegacyStore() {
  const std::unique_ptr<LegacySettingsStore> store = OpenLegacySettingsStore(0);
  const QString section = Section();
  recentFiles = StoredLines(*store, QStringLiteral("RecentFiles"));
  ReadCommonKeys(LegacyReader(*store), true);
  recentLinks = StoredLines(*store, QStringLiteral("RecentLinks"));
  recentAddresses = StoredLines(*store, QStringLiteral("RecentAddresses"));
  ReadLegacyStateLists(*store);
  // From the inside out: stored breaks become lines, lines without shortcuts get one, and then the
  // favourites are parsed. The upgrade looks at single lines, so it has to follow the expansion.
  LoadLegacyFavorites(favorites_,
                      UpgradeFavoritesText(ExpandStoredLineBreaks(
                          store->ReadString(section, QStringLiteral("Favorites"), {}))),
                      &ParseShortcutText);

  savedFilters = StoredLines(*store, QStringLiteral("SavedFiltersUnicode"));
  savedFilters.sort(Qt::CaseInsensitive);
  savedSearches = StoredLines(*store, QStringLiteral("SavedSearchesUnicode"));
  legacyRecentFilters = StoredLines(*store, QStringLiteral("RecentFiltersUnicode"));
  legacyRecentSearches = StoredLines(*store, QStringLiteral("RecentSearchesUnicode"));
  // Searches saved before the present search language are rewritten into it.
  if (store->ValueExists(section, QStringLiteral("OneInstance"))) {
    // The mere presence of "OneInstance" leads here, even with the value 0. Without an installed
    // conversion the texts stay as they are.
    for (QString& search : savedSearches)
      search = legacySearchConversion_ != nullptr ? legacySearchConversion_(search) : search;
    for (QString& search : legacyRecentSearches)
      search = legacySearchConversion_ != nullptr ? legacySearchConversion_(search) : search;
  }
  // Sorted after the rewriting, which may change the order; the filters above are not rewritten
  // and could be sorted at once.
  savedSearches.sort(Qt::CaseInsensitive);
  // The lists in use are filled from the legacy ones only now, so that the recent searches arrive
  // already rewritten.
  recentFilters.SetItems(legacyRecentFilters);
  recentSearches.SetItems(legacyRecentSearches);

  // Comes last, so that nothing it sets is overwritten by the values read above.
  ApplyMigrationSource();
  return true;
}

QString Options::GetLegacyFileLocation() {
  // Must stand before the store is opened, because the choice of the store depends on
  // migrationSource.
  ScopedMigrationSource source(*this);
  const std::unique_ptr<LegacySettingsStore> store = OpenLegacySettingsStore(1);
  const QStringList lines = StoredLines(*store, QStringLiteral("FileLocations"));
  // Only the first line counts: of "Notebooks" and "Other" it is "Notebooks".
  QString location = lines.isEmpty() ? QString() : lines.first();
  // The temporary source is still in force here, so a location is also resolved against the folder
  // named by lastMigration.
  if (IsFolderSource(migrationSource))
    location = ResolveAgainstFolder(GetMigrationSourceFolder(migrationSource), location);
  return location;
}

QString Options::GetLegacyFavoritesText() {
  ScopedMigrationSource source(*this);
  const std::unique_ptr<LegacySettingsStore> store = OpenLegacySettingsStore(1);
  // The store is chosen and open by now, and reading from it does not look at the source, which
  // can therefore go back at once.
  source.Restore();
  // The text is returned without the added shortcuts that LoadFromLegacyStore gives to the oldest
  // form.
  return ExpandStoredLineBreaks(store->ReadString(Section(), QStringLiteral("Favorites"), {}));
}

}  // namespace Kestrin
