/*
 * Checks how request addresses are split and which of them are answered without the open
 * notebooks. It needs neither a web engine nor an application, since the functions under test work
 * on the address alone.
 */
#include "startup/app_scheme_handler.h"

#include <gtest/gtest.h>

namespace Kestrin {
namespace {

TEST(AppRequestPathTest, WhatIsAnsweredAtOnceAndWhatIsTheEditorContentSheet) {
  struct Case {
    // Each address is split once, and the three decisions are then compared for that one path.
    // atOnce holds when the name is empty, or when the file is static and not the editor content
    // sheet.
    const char* url;
    const char* fileName;
    bool isStatic;
    bool isContentCss;
    bool atOnce;
  };
  // Neighbouring entries differ in one point. Letter case matters in extensions and file names but
  // not in the directory of the content sheet. "oxide-dark" is another directory, so its sheet is
  // an ordinary static file. A slash inside the query leaves the file name empty.
  const Case cases[] = {
      {"kestrin://app/?initial-content-stream-id=a/b", "", false, false, true},
      {"kestrin://app/Editor/", "", false, false, true},
      {"kestrin://app/Editor/note.js", "note.js", true, false, true},
      {"kestrin://app/Editor/note.JS", "note.JS", false, false, false},
      {"kestrin://app/Editor/my%20file.woff", "my file.woff", true, false, true},
      {"kestrin://app/Editor/x.map", "x.map", true, false, true},
      {"kestrin://app/Pictures/kx-todo-checked.svg", "kx-todo-checked.svg", true, false, true},
      {"kestrin://app/Pictures/KX-todo.svg", "KX-todo.svg", false, false, false},
      {"kestrin://app/Pictures/anchor.gif", "anchor.gif", true, false, true},
      {"kestrin://app/Pictures/other.gif", "other.gif", false, false, false},
      {"kestrin://app/Vendor/tinymce/skins/ui/oxide/content.min.css", "content.min.css", true, true,
       false},
      {"kestrin://app/Vendor/tinymce/skins/UI/Oxide/content.min.css", "content.min.css", true, true,
       false},
      {"kestrin://app/Vendor/tinymce/skins/ui/oxide/Content.min.css", "Content.min.css", true,
       false, true},
      {"kestrin://app/ui/oxide/content.min.css", "content.min.css", true, true, false},
      {"kestrin://app/Vendor/tinymce/skins/ui/oxide-dark/content.min.css", "content.min.css", true,
       false, true},
      {"kestrin://app/Vendor/tinymce/skins/ui/oxide/skin.min.css", "skin.min.css", true, false,
       true},
      {"kestrin://app/0a1b2c3d-0000-4000-8000-00112233aabb.png?session-id=1",
       "0a1b2c3d-0000-4000-8000-00112233aabb.png", false, false, false},
      {"kestrin://app/html-link-hint?link=x", "html-link-hint", false, false, false},
      {"kestrin://app/autocomplete-links.json", "autocomplete-links.json", false, false, false},
  };
  for (const Case& c : cases) {
    const AppRequestPath path = SplitAppRequestPath(QUrl(c.url));
    EXPECT_EQ(path.fileName, QString::fromUtf8(c.fileName)) << c.url;
    EXPECT_EQ(IsStaticAppResource(path), c.isStatic) << c.url;
    EXPECT_EQ(IsEditorContentCss(path), c.isContentCss) << c.url;
    EXPECT_EQ(CanAnswerAppRequestAtOnce(path), c.atOnce) << c.url;
  }
  // The encoded blank is decoded in the path, the directory keeps its final slash, and the
  // extension has no dot.
  const AppRequestPath spaced = SplitAppRequestPath(QUrl("kestrin://app/Editor/my%20file.woff"));
  EXPECT_EQ(spaced.path, QStringLiteral("Editor/my file.woff"));
  EXPECT_EQ(spaced.directory, QStringLiteral("Editor/"));
  EXPECT_EQ(spaced.extension, QStringLiteral("woff"));
}

}  // namespace
}  // namespace Kestrin
