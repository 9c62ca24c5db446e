// For tests: a CintaNotes notebook built with the sqlite3 program from the tables its import
// reads, its attachment data compressed by Python's zlib. Sections: "Work" (a formatted note and
// a plain one), "Empty" (none) and "Home" (one).
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QString>

namespace Kestrin {

// A Python program that prints SQL. The raw literal leaves \n for Python, which puts real line
// feeds into note 10's text; the format offsets count in that 39-character text, and two rows with
// length 900 run past its end on purpose. The data of three.bin is one zlib stream cut in three:
// the offsets count compressed bytes, and the pieces are inserted last, first, middle, so they
// must be ordered by offset and joined before inflating. The file none.dat has a size of 3 but no
// data row.
inline const char kCintaNotesScript[] = R"PY(
import sys, zlib
def blob(b): return "X'" + b.hex() + "'"
one = zlib.compress(b"single piece")
big = bytes((i * 7) % 251 for i in range(5000))
three = zlib.compress(big)
cut = [0, len(three) // 3, 2 * len(three) // 3, len(three)]
text = "Bold and italic words\nSecond line\nThird"
print("""
CREATE TABLE Sections(id INTEGER PRIMARY KEY, name TEXT, color INTEGER, num INTEGER);
CREATE TABLE Notes(id INTEGER PRIMARY KEY, sectionid INTEGER, link TEXT);
CREATE TABLE NotesData_content(docid INTEGER PRIMARY KEY, c0title TEXT, c1text TEXT, c2remarks TEXT);
CREATE TABLE TextFormat(id INTEGER PRIMARY KEY, noteid INTEGER, start INTEGER, length INTEGER, effects INTEGER);
CREATE TABLE NoteLinks(id INTEGER PRIMARY KEY, noteuid TEXT);
CREATE TABLE ParaFormat(noteid INTEGER, start INTEGER, liststyle INTEGER, indent INTEGER, align INTEGER);
CREATE TABLE Tags(id INTEGER PRIMARY KEY, name TEXT);
CREATE TABLE Notes_Tags(noteid INTEGER, tagid INTEGER);
CREATE TABLE Attachments(noteid INTEGER, num INTEGER, name TEXT, fileid INTEGER);
CREATE TABLE Files(id INTEGER PRIMARY KEY, size INTEGER, hash TEXT);
CREATE TABLE FilesData(id INTEGER PRIMARY KEY, fileid INTEGER, offset INTEGER, data BLOB);
INSERT INTO Sections VALUES (1, 'Work', 0, 1), (3, 'Home', 0, 3), (2, 'Empty', 0, 2);
INSERT INTO Notes VALUES (10, 1, NULL), (11, 1, 'https://example.org/'), (12, 3, NULL);
INSERT INTO NotesData_content VALUES (10, 'Formatted', '%s', NULL),
  (11, 'Plain', 'just text', 'a remark'), (12, 'Home note', 'at home', NULL);
INSERT INTO TextFormat VALUES (1, 10, 0, 4, 1), (2, 10, 0, 4, 2), (3, 10, 5, 3, 3),
  (4, 10, 16, 5, 128), (5, 10, 9, 6, 64), (6, 10, 30, 900, 48), (7, 10, 36, 900, 4);
INSERT INTO NoteLinks VALUES (4, 'cn-uid-77');
INSERT INTO ParaFormat VALUES (10, 0, 0, 0, 0), (10, 22, 1, 0, 0), (10, 34, 0, 2, 2), (11, 0, 1, 0, 1);
INSERT INTO Tags VALUES (1, 'alpha'), (2, 'beta');
INSERT INTO Notes_Tags VALUES (10, 1), (10, 2);
INSERT INTO Files VALUES (100, 12, 'h1'), (101, 5000, 'h2'), (102, 3, 'h3');
INSERT INTO Attachments VALUES (10, 1, 'one.txt', 100), (10, 2, 'three.bin', 101), (10, 3, 'none.dat', 102);
INSERT INTO FilesData VALUES (1, 100, 0, %s);
INSERT INTO FilesData VALUES (4, 101, %d, %s), (2, 101, 0, %s), (3, 101, %d, %s);
""" % (text, blob(one), cut[2], blob(three[cut[2]:]), blob(three[:cut[1]]), cut[1], blob(three[cut[1]:cut[2]])))
)PY";

// The bytes of the three-piece attachment, as the script makes them.
inline QByteArray CintaNotesThreePieceBytes() {
  // Must stay the same formula as "big" in the script. Values run from 0 to 250 and wrap, for
  // example i = 36 gives 252 % 251 = 1; those above 127 keep their bits when converted to char.
  QByteArray bytes;
  for (int i = 0; i < 5000; ++i) bytes.append(char((i * 7) % 251));
  return bytes;
}

// Writes the notebook to the path with the outside programs.
inline void MakeCintaNotesDatabase(const QString& path) {
  // ASSERT_ macros return from the function they stand in, so this helper has to return void.
  QProcess python;
  // The script is passed as one argument without a shell, so its quotes and line breaks need no
  // escaping.
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"), QString::fromLatin1(kCintaNotesScript)});
  ASSERT_TRUE(python.waitForFinished(60000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  QProcess sqlite;
  sqlite.start(QStringLiteral("sqlite3"), {path});
  ASSERT_TRUE(sqlite.waitForStarted());
  sqlite.write(python.readAllStandardOutput());
  // Closing the channel gives sqlite3 the end of its input; without it the program would wait for
  // more SQL and the next wait would time out.
  sqlite.closeWriteChannel();
  ASSERT_TRUE(sqlite.waitForFinished(60000));
  ASSERT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
}

}  // namespace Kestrin
