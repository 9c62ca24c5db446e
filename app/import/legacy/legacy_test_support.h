// What the tests of the older topics share, and the fuzz target takes its seeds from: a recording
// stand-in for the message boxes and the password dialog, writers of the little-endian records
// the binary entries are made of, and topics of each generation.
#pragma once

#include <QByteArray>
#include <QString>
#include <deque>
#include <vector>

#include "import/legacy/legacy_importer.h"

namespace Kestrin {

class RecordingLegacyUi : public LegacyImportUi {
 public:
  void ShowInformation(const QString& message) override { messages.push_back(message); }
  void ShowError(const QString& message) override { errors.push_back(message); }
  // Answers with the next queued password; an empty queue cancels.
  bool AskPassword(const QString&, QString& password) override {
    prefilled.push_back(password);
    if (passwords.empty()) return false;
    password = passwords.front();
    passwords.pop_front();
    return true;
  }

  std::vector<QString> messages;
  std::vector<QString> errors;
  std::vector<QString> prefilled;
  std::deque<QString> passwords;
};

// Int32, String8 and String16 records in the order they are appended.
class EntryWriter {
 public:
  EntryWriter& Int(int32_t value) {
    for (int i = 0; i < 4; ++i)
      bytes.append(static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF));
    return *this;
  }
  EntryWriter& Ints(std::initializer_list<int32_t> values) {
    for (int32_t v : values) Int(v);
    return *this;
  }
  EntryWriter& Bytes8(const QByteArray& text) {
    Int(static_cast<int32_t>(text.size()));
    bytes.append(text);
    return *this;
  }
  EntryWriter& Utf8(const QString& text) { return Bytes8(text.toUtf8()); }
  EntryWriter& Latin1(const QString& text) { return Bytes8(text.toLatin1()); }
  EntryWriter& Wide(const QString& text) {
    Int(static_cast<int32_t>(text.size()));
    for (QChar c : text) {
      bytes.append(static_cast<char>(c.unicode() & 0xFF));
      bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return *this;
  }
  QByteArray bytes;
};

}  // namespace Kestrin

#include <QDir>
#include <QFile>
#include <QProcess>
#include <map>

namespace Kestrin {

// The programs the tests write topic containers with: Info-ZIP's zip (encrypted when a password
// is given), with Zip64 records forced by -fz, and Python's zipfile, whose entries are deflated
// except the first and carry Zip64 extra fields with force_zip64.
enum class ZipWriter { InfoZip, InfoZip64, PythonZipfile, PythonZip64 };

inline bool WriteZipArchive(const QString& path, const std::map<QString, QByteArray>& entries,
                            const QString& password = QString(),
                            ZipWriter writer = ZipWriter::InfoZip) {
  const QString folder = path + QStringLiteral(".entries");
  QDir().mkpath(folder);
  const bool python = writer == ZipWriter::PythonZipfile || writer == ZipWriter::PythonZip64;
  QStringList arguments;
  if (python) {
    arguments
        << QStringLiteral("-c")
        << QStringLiteral(
               "import os, sys, zipfile\n"
               "zip64 = sys.argv[2] == '1'\n"
               "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
               "    for i, name in enumerate(sys.argv[3:]):\n"
               "        info = zipfile.ZipInfo(os.path.basename(name), (2009, 3, 4, 5, 6, 8))\n"
               "        info.compress_type = zipfile.ZIP_STORED if i == 0 else "
               "zipfile.ZIP_DEFLATED\n"
               "        with open(name, 'rb') as f, z.open(info, 'w', force_zip64=zip64) as out:\n"
               "            out.write(f.read())\n")
        << path << (writer == ZipWriter::PythonZip64 ? QStringLiteral("1") : QStringLiteral("0"));
  } else {
    arguments << QStringLiteral("-q") << QStringLiteral("-j");
    if (writer == ZipWriter::InfoZip64) arguments << QStringLiteral("-fz");
    if (!password.isEmpty()) arguments << QStringLiteral("-P") << password;
    arguments << path;
  }
  for (const auto& [name, bytes] : entries) {
    QFile file(folder + u'/' + name);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(bytes);
    arguments << file.fileName();
  }
  QFile::remove(path);
  const bool made =
      QProcess::execute(python ? QStringLiteral("/usr/bin/python3") : QStringLiteral("zip"),
                        arguments) == 0;
  QDir(folder).removeRecursively();
  return made;
}

}  // namespace Kestrin

namespace Kestrin {

// First-generation topics as the tests write them.
struct Version1Node {
  QByteArray text;
  QByteArray title;
  int parent;
  int icon;
};

// A block of n: a character that is dropped, then the text.
inline QByteArray Version1Block(const QByteArray& text) {
  return QByteArray::number(text.size() + 1) + "\r\n#" + text + "\r\n";
}

// The first generation's layout with CR LF line ends; a root length of 0 leaves out the root's
// record.
inline QByteArray Version1Bytes(const std::vector<Version1Node>& nodes, bool withRoot = true) {
  QByteArray bytes = "kbf\r\n1\r\n";
  for (int i = 0; i < 5; ++i) bytes += Version1Block("head");
  bytes += "3\r\nxx\r\n" + QByteArray::number(static_cast<int>(nodes.size()) + 1) + "\r\n";
  for (const Version1Node& node : nodes) {
    bytes += Version1Block(node.text) + Version1Block(node.title);
    bytes += QByteArray::number(node.parent) + "\r\n" + QByteArray::number(node.icon) + "\r\n9\r\n";
  }
  if (withRoot)
    bytes += Version1Block("root text") + Version1Block("Root") + "4\r\n";
  else
    bytes += "0\r\n";
  return bytes;
}

// Second-generation topics as the tests write them.
struct Version2Node {
  QString comment;
  int icon;
  int level;
  QString content;
  QString values;
};

// Header, columns (a status column, a check box "Done", the older Created id -5, an id the
// generation has no column for), nodes, expanded flags and the active node.
inline QByteArray Version2Structure(const std::vector<Version2Node>& nodes, int active,
                                    const std::vector<int>& expanded) {
  EntryWriter w;
  w.Ints({static_cast<int32_t>(nodes.size()), 5, 0});
  w.Int(-4).Ints({80, 0, 1});
  w.Int(3).Int(0).Utf8(QStringLiteral("Done")).Ints({60, 0, 1});
  w.Int(-5).Ints({90, 0, 0});
  w.Int(-13).Ints({40, 0, 1});  // past the second generation's table
  for (const Version2Node& n : nodes) {
    w.Int(0)
        .Utf8(n.comment)
        .Utf8(QString())
        .Ints({0, 0, n.icon, n.level})
        .Utf8(n.content)
        .Utf8(n.values);
  }
  for (int e : expanded) w.Int(e);
  w.Int(active);
  return w.bytes;
}

// Third-generation topics as the tests write them.
struct Version3Node {
  int level;
  int32_t id;
  int32_t icon;
  QString url;
  QString values;
  QString content;
  QString embeddedFile;  // the ".original" entry holds "file bytes" when set
  bool withFont = false;
};

struct Version3Topic {
  int version = 50;
  std::vector<Version3Node> nodes;
  // Per group: the head's index, then the member ids.
  std::vector<std::vector<int32_t>> clones;
  std::vector<QString> formFields;
  int active = 0;
};

// Columns: Created (-3), Due Date (-17), Tags (-15), a several-choices column "Colors" and a
// number column "Amount"; the view settings with every group present.
inline QByteArray Version3Structure(const Version3Topic& topic) {
  const bool ansi = topic.version < 50;
  EntryWriter w;
  auto text = [&](const QString& value) -> EntryWriter& {
    return ansi ? w.Latin1(value) : w.Utf8(value);
  };
  w.Ints({static_cast<int32_t>(topic.nodes.size()), 6, 0x10000 + 250});
  w.Int(-3).Ints({120, 0, 1});
  w.Int(-17).Ints({100, 0, 1});
  w.Int(-15).Ints({100, 0, 1});
  w.Int(5);
  text(QStringLiteral("red\ngreen\nblue"));
  text(QStringLiteral("Colors"));
  w.Ints({70, 0, 1});
  w.Int(1).Int(0x100);
  text(QStringLiteral("Amount"));
  w.Ints({50, 0, 0});
  w.Ints({1, 0, 0, 0});        // state icons, default width, vertical panes
  w.Ints({1, 1});              // multiline titles
  w.Ints({1, 0, 0, 0, 0, 0});  // five unused
  w.Ints({1, 22});             // colour, clamped
  w.Ints({1, 0});              // one unused
  if (topic.formFields.empty()) {
    w.Int(0);
  } else {
    w.Int(1).Int(1).Int(static_cast<int32_t>(topic.formFields.size()));
    for (const QString& field : topic.formFields) w.Utf8(field);
    w.Int(0);
  }
  for (const Version3Node& n : topic.nodes) {
    w.Ints({n.level, n.id, n.icon});
    text(n.url);
    text(QString());
    w.Int(0x0000FF);
    if (n.withFont) {
      w.Int(0);
      text(QStringLiteral("Courier New"));
      w.Ints({12, 0x1FFFFFFF, 1, -1, 0, -1, 0});
    } else {
      w.Int(1);
    }
    text(n.values);
    text(n.content);
    if (n.embeddedFile.isEmpty()) {
      w.Int(0);
    } else {
      w.Int(1).Int(1);
      text(n.embeddedFile);
      w.Int(1).Ints({0, 0, 1}).Wide("u").Wide("c").Wide("v").Wide("f").Int(0);
    }
  }
  for (size_t i = 0; i < topic.nodes.size(); ++i) w.Int(i == 0 ? 1 : 0);
  w.Int(topic.active);
  for (const std::vector<int32_t>& group : topic.clones) {
    w.Int(group[0]).Int(static_cast<int32_t>(group.size()) - 1);
    if (topic.version >= 31)
      for (size_t i = 1; i < group.size(); ++i) w.Int(group[i]);
  }
  return w.bytes;
}

inline QByteArray Properties(int version, int protection = 0) {
  EntryWriter w;
  w.Ints({version, protection});
  return w.bytes;
}

inline Version3Topic SampleTopic(int version) {
  Version3Topic topic;
  topic.version = version;
  const QString created = version >= 43 ? QStringLiteral("46000.5") : QStringLiteral("garbage");
  const QString third = QStringLiteral("Third\n\n46100\n\n\n2\n");
  topic.nodes = {
      {0, 17, 5, "", "First\n" + created + "\nnot a date\nwork home\nred, green,blue\n1,5\n", "",
       "doc.txt", true},
      {1, 18, 600, "", "Second\ngarbage\n\nwork , home\nred\n0\n", "", ""},
      {0, 19, 7, "https://example.org", third, "", ""},
      {0, 20, 7, "https://example.org", third, "", ""},
      {0, 21, 7, "https://example.org", third, "", ""},
  };
  // A group of three, then one naming a note already seen.
  topic.clones = {{2, 20, 21}, {3, 19}};
  topic.active = 1;
  return topic;
}

// The topic's archive: properties, structure, a stand-in for each note text and the embedded
// files.
inline bool WriteVersion3Topic(const QString& path, const Version3Topic& topic,
                               ZipWriter writer = ZipWriter::InfoZip) {
  std::map<QString, QByteArray> entries{{QStringLiteral("properties"), Properties(topic.version)},
                                        {QStringLiteral("structure"), Version3Structure(topic)}};
  for (const Version3Node& n : topic.nodes) {
    if (!n.embeddedFile.isEmpty())
      entries[QString::number(n.id) + QStringLiteral(".original")] = "file bytes";
    if (!n.content.isEmpty()) entries[n.content] = "-8 1 3\r\n";
  }
  return WriteZipArchive(path, entries, QString(), writer);
}

}  // namespace Kestrin
