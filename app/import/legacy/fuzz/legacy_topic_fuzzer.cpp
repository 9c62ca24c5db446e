// Imports arbitrary bytes as an older topic file into a section of an in-memory notebook, inside
// a transaction that is then abandoned, as a failed import is. The first byte picks the
// generation: a first-generation file is the rest itself; the later ones are zip archives whose
// entries the rest lists as "name=bytes" joined by "@@@@" ("properties", "structure", "styles"
// and the note texts the structure names), zipped here: broken archives are the zip library's
// affair. A protected topic's password is asked once and answered with a wrong one, then the
// question is cancelled.
//
// With KESTRIN_FUZZ_SEEDS set to a folder, it writes topics of each generation there, as the
// tests write them, and ends.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

#include "base/zip_in_memory.h"
#include "import/importers/fuzz/fuzz_notebook.h"
#include "import/legacy/legacy_importer.h"
#include "import/legacy/legacy_test_support.h"

using namespace Kestrin;

namespace {

constexpr char kEntrySeparator[] = "@@@@";
const char* const kExtensions[] = {"kbf", "out", "kio"};

FuzzNotebook* notebook = nullptr;

class FuzzLegacyUi : public LegacyImportUi {
 public:
  void Reset() { asked_ = 0; }
  void ShowInformation(const QString&) override {}
  void ShowError(const QString&) override {}
  bool AskPassword(const QString&, QString& password) override {
    password = QStringLiteral("fuzz");
    return asked_++ == 0;
  }

 private:
  int asked_ = 0;
};
FuzzLegacyUi* ui = nullptr;

// The file of the topic the input describes.
QByteArray TopicFile(int generation, const QByteArray& rest) {
  if (generation == 0) return rest;
  std::map<QByteArray, QByteArray> entries;
  qsizetype from = 0;
  while (from <= rest.size()) {
    qsizetype to = rest.indexOf(kEntrySeparator, from);
    if (to < 0) to = rest.size();
    const QByteArray piece = rest.mid(from, to - from);
    const qsizetype equals = piece.indexOf('=');
    if (equals > 0) entries[piece.left(equals)] = piece.mid(equals + 1);
    from = to + static_cast<qsizetype>(sizeof kEntrySeparator - 1);
  }
  return ZipInMemory({entries.begin(), entries.end()});
}

QByteArray Entries(const QList<std::pair<QByteArray, QByteArray>>& entries) {
  QByteArray joined;
  for (const auto& [name, bytes] : entries) {
    if (!joined.isEmpty()) joined += kEntrySeparator;
    joined += name + '=' + bytes;
  }
  return joined;
}

void WriteSeeds(const QString& folder) {
  QDir().mkpath(folder);
  const auto write = [&folder](const char* name, char generation, const QByteArray& rest) {
    QFile file(folder + u'/' + QLatin1String(name));
    if (file.open(QIODevice::WriteOnly)) file.write(generation + rest);
  };
  write("seed-kbf", 0,
        Version1Bytes({{"first text", "https://example.org", 0, 3},
                       {"", "HTTPS://EXAMPLE.ORG", 1, 5},
                       {"", "Second", 0, 2}}));
  const std::vector<Version2Node> nodes = {
      {"first comment", 4, 0, "n0", "Alpha\nopen\nYes\nnot a date\n2"},
      {"", 0, 1, "n1", "Beta\n\n1"},
      {"", 0, 0, "", "Gamma"}};
  write("seed-out", 1,
        Entries({{"structure", Version2Structure(nodes, 2, {1, 0, 0})},
                 {"n0", "Hello plain"},
                 {"n1", "{\\rtf1 rich {\\b bold}\\par}"}}));
  for (const int version : {30, 50}) {
    Version3Topic topic = SampleTopic(version);
    topic.nodes[0].content = QStringLiteral("c17");
    topic.nodes[1].content = QStringLiteral("c18");
    write(version < 50 ? "seed-kio-ansi" : "seed-kio", 2,
          Entries({{"properties", Properties(version)},
                   {"structure", Version3Structure(topic)},
                   {"styles", "{\\rtf1{\\stylesheet{\\s1 Heading;}}}"},
                   {"c17",
                    "{\\rtf1 text with a {\\field{\\*\\fldinst HYPERLINK \"kio://x\"}"
                    "{\\fldrslt link}}\\par}"},
                   {"c18", "-8 1 3\r\n"},
                   {"17.original", "file bytes"}}));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  InitializeFuzzProgram(argc, argv, WriteSeeds);
  notebook = new FuzzNotebook();
  ui = new FuzzLegacyUi();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int generation = data[0] % 3;
  const QByteArray rest(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
  const QString path =
      notebook->Write(QStringLiteral("topic.") + QLatin1String(kExtensions[generation]),
                      TopicFile(generation, rest));
  notebook->Next();
  ui->Reset();
  OutlineSession outline;
  ViewSession view;
  RunGuarded([&] {
    ScopedTransaction transaction(&notebook->Session());
    (void)ImportLegacyTopic(*ui, path, &notebook->Session(), notebook->SectionId(), &outline, &view,
                            nullptr);
    transaction.Abandon();
  });
  return 0;
}
