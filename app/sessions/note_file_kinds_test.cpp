/*
 * Checks the kind tests, the shortcut reader and the common-folder functions. Kinds and path lists
 * are pure text work and run from tables of cases, so their paths need not exist; the shortcut
 * reader gets real files in a temporary folder.
 */
#include "sessions/note_file_kinds.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace Kestrin {
namespace {

TEST(NoteFileKindsTest, KindsGoByTheExtensionInAnyCase) {
  struct Case {
    const char* path;
    bool document, documentWithWord, html, picture, shortcut;
  };
  // The ".docx" row is the one where the two document columns differ, and "/n/txt" shows that a
  // name without a dot has no kind even when it spells an extension.
  const Case cases[] = {
      {"/n/a.TXT", true, true, false, false, false},
      {"/n/a.rtf", true, true, false, false, false},
      {"/n/a.mdown", true, true, false, false, false},
      {"/n/a.docx", false, true, false, false, false},
      {"/n/a.Htm", false, false, true, false, false},
      {"/n/a.JFIF", false, false, false, true, false},
      {"/n/a.URL", false, false, false, false, true},
      {"/n/a.pdf", false, false, false, false, false},
      {"/n/txt", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    const QString path = QString::fromUtf8(c.path);
    EXPECT_EQ(IsImportableDocumentFile(path, false), c.document) << c.path;
    EXPECT_EQ(IsImportableDocumentFile(path, true), c.documentWithWord) << c.path;
    EXPECT_EQ(IsHtmlFile(path), c.html) << c.path;
    EXPECT_EQ(IsPictureFile(path), c.picture) << c.path;
    EXPECT_EQ(IsInternetShortcutFile(path), c.shortcut) << c.path;
    // Word import is off here, so the expected value uses the document column and ".docx" is
    // refused. The ".URL" row expects false too: a shortcut has its own kind but is not
    // importable.
    EXPECT_EQ(IsImportableFile(path, false), c.document || c.html || c.picture) << c.path;
  }
}

TEST(NoteFileKindsTest, ShortcutFilesGiveTheirUrl) {
  QTemporaryDir folder;
  // The QFile closes when the lambda returns, which flushes the text to disk before
  // ReadInternetShortcutUrl opens the path.
  const auto write = [&](const char* name, const char* text) {
    QFile file(folder.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return file.fileName();
  };
  EXPECT_EQ(ReadInternetShortcutUrl(
                write("a.URL", "[InternetShortcut]\r\nURL=https://example.org/a?b=1\r\n")),
            QStringLiteral("https://example.org/a?b=1"));
  EXPECT_EQ(
      ReadInternetShortcutUrl(write("c.url", "[InternetShortcut]\nURL=https://e.org/?a=1,2\n")),
      QStringLiteral("https://e.org/?a=1,2"));
  EXPECT_EQ(ReadInternetShortcutUrl(write("b.url", "[Other]\r\nURL=x\r\n")), QString());
  // The same key in an earlier section must not win: the section name is part of the lookup.
  EXPECT_EQ(ReadInternetShortcutUrl(write("d.url",
                                          "[Other]\r\nURL=http://wrong\r\n[InternetShortcut]\r\n"
                                          "URL=https://right.example/a?b=1\r\n")),
            QStringLiteral("https://right.example/a?b=1"));
}

TEST(NoteFileKindsTest, FileListsAreRelativeToTheCommonFolder) {
  struct Case {
    QStringList paths;
    QString folder;
    QStringList relative;
  };
  // The third row shows that "b" and "B" are different folders, the fourth that "/a/b" is not
  // taken as a shared start of "/a/bc". In the fifth "x.txt" has no folder part, so nothing is
  // shared and both paths stay whole.
  const Case cases[] = {
      {{"/a/b/x.txt", "/a/c/y.txt"}, "/a/", {"b/x.txt", "c/y.txt"}},
      {{"/a/b/x.txt", "/a/b/y.txt"}, "/a/b/", {"x.txt", "y.txt"}},
      {{"/a/b/x.txt", "/a/B/y.txt"}, "/a/", {"b/x.txt", "B/y.txt"}},
      {{"/a/bc/x.txt", "/a/b/y.txt"}, "/a/", {"bc/x.txt", "b/y.txt"}},
      {{"x.txt", "/a/y.txt"}, "", {"x.txt", "/a/y.txt"}},
      {{}, "", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetCommonFolder(c.paths), c.folder) << c.paths.join(' ').toStdString();
    EXPECT_EQ(MakePathsRelativeToCommonFolder(c.paths), c.relative);
  }
}

}  // namespace
}  // namespace Kestrin
