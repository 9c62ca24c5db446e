/*
 * Manages the dictionary files the browser engine loads: unpacks them from zip packages, removes
 * them, switches them off by renaming, converts them from hunspell and writes the user's own
 * words. The state is the dictionaries folder itself, and file names carry it: a code is a name
 * prefix, and a further suffix marks a file as switched off. ResolveSpellCheckLanguages ties this
 * together by looking for an active file, then a disabled one, and converting only when neither
 * exists. PrepareSpellChecking has to run before the engine starts, since it names the folder
 * through the environment.
 */
#include "settings/dictionary_packages.h"

#include <sys/stat.h>
#include <zip.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProcess>
#include <QSaveFile>
#include <QStringDecoder>

#include <memory>
#include <vector>

#include "api/digests.h"
#include "base/file_locations.h"
#include "base/file_utils.h"
#include "base/format_text.h"
#include "base/shared_types.h"
#include "base/ui_texts.h"
#include "interop/core_strings.h"
#include "platform/string_list.h"
#include "settings/settings_file.h"

namespace Kestrin {
namespace {

constexpr char16_t kChecksumPrefix[] = u"checksum_v1 = ";
// For entries made on Unix, the file mode sits in the upper 16 bits of the external attributes. A
// link with mode 0xA1FF is stored as 0xA1FF0000, and shifting by 16 gives the mode back.
constexpr int kZipUnixAttributesShift = 16;
// The system's hunspell dictionaries, named by locale ("en_US.dic" beside "en_US.aff"), and the
// browser engine's tool that turns one into the engine's own format.
constexpr char16_t kSystemHunspellFolder[] = u"/usr/share/hunspell";
constexpr char16_t kDictionaryConverter[] = u"qwebengine_convert_dict";
constexpr int kConverterTimeoutMs = 60000;
// No dictionary comes near this; a package entry that unpacks beyond it is refused.
constexpr qint64 kMaxDictionaryFileBytes = qint64{64} << 20;

// A function-local static, so the folder is remembered until the program ends and is empty before
// the first choice.
QString& LastPackageFolder() {
  static QString folder;
  return folder;
}

// The stored texts break lines with a carriage return, which the message box needs as a line feed.
void ShowInformationBox(const QString& text) {
  QMessageBox::information(nullptr, QCoreApplication::applicationName(),
                           QString(text).replace(u'\r', u'\n'));
}

QString DottedExtension(const char16_t* extension) { return u'.' + QString::fromUtf16(extension); }

// Discarding closes the archive without writing anything back, which fits an archive opened
// read-only.
struct ZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

struct ZipFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// A dictionary entry of a package: where it is in the archive and the name it gets.
struct PackageEntry {
  zip_uint64_t index;
  QString baseName;
};

bool IsLink(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
  // Other systems give these bits another meaning, so the mode is only read when the entry says it
  // was made on Unix.
  return system == ZIP_OPSYS_UNIX &&
         S_ISLNK(static_cast<mode_t>(attributes >> kZipUnixAttributesShift));
}

// The dictionary entries, ".bdic" first; throws on an entry that is no plain file of a safe name.
std::vector<PackageEntry> DictionaryEntries(zip_t* archive) {
  // Collected apart so that the order of the result does not depend on the order in the archive.
  std::vector<PackageEntry> dictionaries, affixes;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* rawName = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
    if (rawName == nullptr) throw std::runtime_error("unreadable entry");
    const QString name = QString::fromUtf8(rawName);
    const bool dictionary =
        name.endsWith(DottedExtension(kDictionaryFileExtension), Qt::CaseInsensitive);
    const bool affix = name.endsWith(DottedExtension(kAffixFileExtension), Qt::CaseInsensitive);
    // Other entries are never written, so they are skipped before the checks and a readme cannot
    // make a package invalid.
    if (!dictionary && !affix) continue;
    // With one kind of separator, "dicts\..\x.bdic" splits into the same parts as its slash form
    // and the ".." is found.
    const QString normalized = QString(name).replace(u'\\', u'/');
    if (normalized.startsWith(u'/') || normalized.split(u'/').contains(QStringLiteral("..")) ||
        IsLink(archive, static_cast<zip_uint64_t>(i)))
      throw std::runtime_error("unsafe entry");
    // Folders inside the package are dropped: "dicts/en-US-10-1.bdic" is installed as
    // "en-US-10-1.bdic".
    const QString baseName = normalized.section(u'/', -1);
    if (baseName.isEmpty()) continue;
    (dictionary ? dictionaries : affixes).push_back({static_cast<zip_uint64_t>(i), baseName});
  }
  dictionaries.insert(dictionaries.end(), affixes.begin(), affixes.end());
  return dictionaries;
}

void Extract(zip_t* archive, const PackageEntry& entry, const QString& folder) {
  std::unique_ptr<zip_file_t, ZipFileCloser> source(zip_fopen_index(archive, entry.index, 0));
  if (!source) throw std::runtime_error("cannot open entry");
  // QSaveFile writes to a temporary file and replaces the target only on commit. When an exception
  // leaves this function earlier, a file already installed under that name stays as it was.
  QSaveFile target(folder + u'/' + entry.baseName);
  if (!target.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write file");
  char buffer[65536];
  zip_int64_t read = 0;
  qint64 total = 0;
  while ((read = zip_fread(source.get(), buffer, sizeof buffer)) > 0) {
    // Counted as it unpacks: what the entry declares is not trusted.
    total += read;
    // Checked before the write: exactly 67108864 bytes still pass, one more throws.
    if (total > kMaxDictionaryFileBytes) throw std::runtime_error("entry too large");
    if (target.write(buffer, read) != read) throw std::runtime_error("cannot write file");
  }
  // The loop ends on 0 at the end of the entry and on a negative value after an error. Testing
  // read first keeps a half-read entry from being committed.
  if (read < 0 || !target.commit()) throw std::runtime_error("cannot extract entry");
}

// A file name without its last extension.
QString WithoutExtension(const QString& path) {
  // The dot has to lie in the file name and not at its start: "/d/en.bdic" becomes "/d/en", while
  // "/d/.bdic" and "/a.b/file" stay whole.
  const qsizetype slash = path.lastIndexOf(u'/');
  const qsizetype dot = path.lastIndexOf(u'.');
  return dot > slash + 1 ? path.left(dot) : path;
}

// The pattern ends in the extension, so disabled files do not match. The result is a bare name
// without its folder.
QString FirstDictionaryFile(const QString& code) {
  const QStringList files =
      QDir(GetDictionariesFolder())
          .entryList({code + u'*' + DottedExtension(kDictionaryFileExtension)}, QDir::Files,
                     QDir::Name);
  return files.isEmpty() ? QString() : files.first();
}

}  // namespace

QString ChooseDictionaryPackage() {
  if (LastPackageFolder().isEmpty()) LastPackageFolder() = GetMyDocumentsFolder();
  // The filter is stored as "caption|pattern"; the caption names the pattern already.
  const QString filter = LoadResString(Reconst::DictionaryPackageFileFilter).section(u'|', 0, 0);
  const QString file =
      QFileDialog::getOpenFileName(nullptr, QString(), LastPackageFolder(), filter);
  // Cancelling keeps the folder remembered from the last choice.
  if (!file.isEmpty()) LastPackageFolder() = QFileInfo(file).absolutePath();
  return file;
}

bool InstallDictionaryPackage(const QString& packageFile, const InformationSink& show) {
  const InformationSink tell = show ? show : InformationSink(&ShowInformationBox);
  const QString shownName = QFileInfo(packageFile).fileName();
  try {
    int error = 0;
    // Owned inside the try block, so the archive is closed on each way out, whether by return or
    // by exception.
    ZipPtr archive(zip_open(QFile::encodeName(packageFile).constData(), ZIP_RDONLY, &error));
    if (!archive) throw std::runtime_error("no zip archive");
    // The names of all entries are checked here, before the folder is made or the first file
    // written.
    const std::vector<PackageEntry> entries = DictionaryEntries(archive.get());
    if (entries.empty()) {
      tell(FormatText(LoadResString(Reconst::ErrorDictionaryPackageEmpty), {shownName}));
      return false;
    }
    const QString folder = GetDictionariesFolder();
    if (!QDir().mkpath(folder)) throw std::runtime_error("cannot make the folder");
    for (const PackageEntry& entry : entries) Extract(archive.get(), entry, folder);
  } catch (const std::exception&) {
    // Whatever went wrong, the user is told the package could not be installed.
    tell(FormatText(LoadResString(Reconst::ErrorDictionaryInstall), {shownName}));
    return false;
  }
  tell(FormatText(LoadResString(Reconst::DictionaryInstalledMessage), {shownName}));
  return true;
}

QString ResolveDictionaryFilePath(const QString& name) {
  if (name.contains(u'/')) return name;
  const QString folder = GetDictionariesFolder();
  // Matches by prefix, so a code, a full name and a name without extension all work: "de-DE" finds
  // "de-DE-3-0.bdic".
  const QStringList files =
      QDir(folder).entryList({QDir::toNativeSeparators(name) + u'*'}, QDir::Files, QDir::Name);
  return folder + u'/' + (files.isEmpty() ? QString() : files.first());
}

void UninstallDictionaryFiles(const QString& fileName) {
  // Stripped twice because the name may carry the disabled suffix: "en-US-10-1.bdic.disabled"
  // becomes "en-US-10-1.bdic", then "en-US-10-1". After one extension the second call finds no dot
  // and changes nothing, so the base name itself must hold none.
  const QString base = WithoutExtension(WithoutExtension(ResolveDictionaryFilePath(fileName)));
  const QString dictionary = DottedExtension(kDictionaryFileExtension);
  const QString affix = DottedExtension(kAffixFileExtension);
  const QString disabled = DottedExtension(kDisabledDictionarySuffix);
  for (const QString& suffix : {dictionary, dictionary + disabled, affix, affix + disabled})
    QFile::remove(base + suffix);
}

QString FindDisabledDictionaryFile(const QString& code) {
  const QStringList files =
      QDir(GetDictionariesFolder())
          .entryList({code + u'*' + DottedExtension(kDictionaryFileExtension) +
                      DottedExtension(kDisabledDictionarySuffix)},
                     QDir::Files, QDir::Name);
  return files.isEmpty() ? QString() : files.first();
}

QString SetDictionaryFilesEnabled(const QString& fileName, bool enabled) {
  // An empty name would match every file in the folder and resolve to the first, so it ends here.
  if (fileName.isEmpty()) return QString();
  const QString base = WithoutExtension(WithoutExtension(ResolveDictionaryFilePath(fileName)));
  const QString disabled = DottedExtension(kDisabledDictionarySuffix);
  const QString dictionary = base + DottedExtension(kDictionaryFileExtension);
  const QString affix = base + DottedExtension(kAffixFileExtension);
  const QString from = enabled ? dictionary + disabled : dictionary;
  const QString to = enabled ? dictionary : dictionary + disabled;
  // A main file that already has the wanted name counts as success. The affix step still runs
  // then, so a repeated call can complete a switch.
  if (!QFile::exists(to)) {
    if (!QFile::exists(from) || !QFile::rename(from, to)) return QString();
  }
  // The affix file follows; a dictionary without one has none to move.
  if (enabled && QFile::exists(affix + disabled) && !QFile::exists(affix))
    QFile::rename(affix + disabled, affix);
  if (!enabled && QFile::exists(affix) && !QFile::exists(affix + disabled))
    QFile::rename(affix, affix + disabled);
  // The caller gets the new main name to use in later calls, since the old one no longer exists
  // after a rename.
  return QFileInfo(to).fileName();
}

QString FormatCustomDictionary(QStringList& words) {
  // Works on the caller's list, which is left sorted and with the checksum as its last line.
  std::sort(words.begin(), words.end(),
            [](const QString& a, const QString& b) { return a.compare(b) < 0; });
  const QString text = StringListText(words);
  // The digest has to be taken before the checksum line is appended, as it covers the words alone,
  // each with its line feed.
  const CoreStringPtr digest(Md5HashFromString(*ToCoreString(text)));
  words.append(QString::fromUtf16(kChecksumPrefix) + ToUnicodeString(digest.get()));
  return StringListText(words);
}

void WriteCustomDictionary(const QStringList& words) {
  // FormatCustomDictionary changes the list it gets, so it works on a copy.
  QStringList lines = words;
  QString text = FormatCustomDictionary(lines);
  while (!text.isEmpty() && text.back().unicode() <= u' ') text.chop(1);
  // The text now ends right after the digest. The checksum still holds, because it covers only the
  // lines before its own.
  const QString fileName = GetCustomDictionaryFile();
  QDir().mkpath(QFileInfo(fileName).path());
  SaveUtf8TextFile(text, fileName);
}

void ImportCustomDictionary(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw SettingsFileException(QStringLiteral("Cannot read \"%1\"").arg(fileName));
  QByteArray bytes = file.readAll();
  // The byte order mark is optional; a file without one is read as little-endian too.
  if (bytes.startsWith("\xFF\xFE")) bytes.remove(0, 2);
  QStringDecoder decoder(QStringDecoder::Utf16LE);
  // An empty file gives no words, and the custom dictionary then consists of the checksum line
  // alone.
  WriteCustomDictionary(TextToStringList(decoder(bytes)));
}

QString MakeDictionaryFromSystem(const QString& code, const QString& hunspellFolder,
                                 const QString& converter) {
  // Codes use a hyphen and the hunspell files an underscore: "en-US" looks for en_US.dic and
  // en_US.aff.
  const QString locale = QString(code).replace(u'-', u'_');
  const QDir source(hunspellFolder);
  const QString words = source.filePath(locale + QStringLiteral(".dic"));
  // A language the system has no dictionary for is an ordinary case and returns without a warning,
  // unlike a missing converter.
  if (!QFileInfo::exists(words) ||
      !QFileInfo::exists(source.filePath(locale + QStringLiteral(".aff"))))
    return QString();
  if (!QFileInfo(converter).isExecutable()) {
    LogSettingsWarning(
        QStringLiteral("Cannot make the spelling dictionary \"%1\": \"%2\" is missing")
            .arg(code, converter),
        __FILE__, __LINE__);
    return QString();
  }
  const QDir folder(GetDictionariesFolder());
  QDir().mkpath(folder.path());
  const QString target = folder.filePath(code + DottedExtension(kDictionaryFileExtension));
  // Written under another name first: a broken run leaves nothing the engine would read.
  const QString partial = target + QStringLiteral(".part");
  QProcess process;
  // Error output is merged in so that the warning below can quote what the converter said.
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(converter, {words, partial});
  // The wait fails on a timeout and when the program could not start. A clean exit is not enough
  // either: the file must exist and hold something, and a missing file has size 0.
  const bool made = process.waitForFinished(kConverterTimeoutMs) &&
                    process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 &&
                    QFileInfo(partial).size() > 0;
  if (!made) {
    // Still running means the time ran out. The process has to be gone before its partial file is
    // deleted, or it could go on writing.
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished();
    }
    QFile::remove(partial);
    LogSettingsWarning(QStringLiteral("Cannot make the spelling dictionary \"%1\" from \"%2\": %3")
                           .arg(code, words, QString::fromLocal8Bit(process.readAll()).trimmed()),
                       __FILE__, __LINE__);
    return QString();
  }
  // QFile::rename does not overwrite, so an existing target has to make way first.
  QFile::remove(target);
  if (!QFile::rename(partial, target)) {
    QFile::remove(partial);
    return QString();
  }
  return target;
}

QStringList ResolveSpellCheckLanguages(const SpellingDictionaries& dictionaries) {
  const QString converter = QDir(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath))
                                .filePath(QString::fromUtf16(kDictionaryConverter));
  QStringList languages;
  for (const QString& code : ListSpellingDictionaryNames(dictionaries)) {
    QString file = FirstDictionaryFile(code);
    // A language switched off keeps its files renamed; it gets no new one.
    if (file.isEmpty() && FindDisabledDictionaryFile(code).isEmpty())
      file = MakeDictionaryFromSystem(code, QString::fromUtf16(kSystemHunspellFolder), converter);
    // FirstDictionaryFile gives a bare name and MakeDictionaryFromSystem a full path; QFileInfo
    // reduces both to the base name, such as "en-US-10-1".
    if (!file.isEmpty()) languages.append(QFileInfo(file).completeBaseName());
  }
  return languages;
}

void PrepareSpellChecking() {
  // The engine takes the folder only when it exists as it starts; dictionaries made later go in.
  QDir().mkpath(GetDictionariesFolder());
  // The variable takes the path in the encoding of the file system, not as UTF-16 text.
  qputenv("QTWEBENGINE_DICTIONARIES_PATH", QFile::encodeName(GetDictionariesFolder()));
}

}  // namespace Kestrin
