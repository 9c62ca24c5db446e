/*
 * Checks the formats text in two ways: as exact characters, and as the value a JavaScript engine
 * makes of it. The fixture opens a new notebook in a temporary folder for each test, and Add puts
 * further styles in it. Parse hands the text to Node and returns the object as JSON, which has
 * none of the source's spacing, trailing comma or escapes, so those tests can look at the meaning
 * alone.
 */
#include "editor/editor_style_formats.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <QTemporaryDir>
#include "api/core_values.h"
#include "api/object_deleter.h"
#include "api/text_style.h"
#include "api/text_style_repository.h"
#include "api/uuid.h"

#include "api/entity_manager.h"
#include "api/entity_manager_factory.h"
#include "api/fallible.h"
#include "interop/core_strings.h"

namespace Kestrin {
namespace {

class EditorStyleFormatsTest : public testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp makes the framework skip the test body, so the tests can use
    // manager_ without checking it.
    ASSERT_TRUE(folder_.isValid());
    // The program's profile of entity managers.
    const KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::EntityManager>> made(
        GetEntityManagerFactory()->CreateFromFile(
            *ToCoreString(folder_.filePath(QStringLiteral("Test.knb"))), 2));
    ASSERT_TRUE(made && made->IsValid());
    manager_.reset(made->GetValue());
  }
  // Declared before the manager so that it is destroyed after it: the notebook is closed before
  // its folder is deleted.
  QTemporaryDir folder_;
  KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager_;
  KestrinCore::TextStyleRepository& Styles() { return *manager_->GetTextStyleRepository(); }
  // Adds the style in a transaction of its own and returns it for reading its identifier. The
  // caller does not delete it.
  KestrinCore::TextStyle* Add(const QString& name, const char* tag) {
    KestrinCore::TextStyle* style = CreateTextStyle(
        *ToCoreString(name), *ToCoreString(QString::fromLatin1(tag)), *GetNullUuid());
    manager_->BeginTransaction();
    Styles().Add(style);
    manager_->Commit();
    return style;
  }
  // What the page's engine reads from the text, as JSON.
  static QString Parse(const QString& formats) {
    // The text becomes the argument of a call, where an opening brace starts an object; at the
    // start of a statement it would start a block. Text that is not valid script makes Node exit
    // with an error, which fails the check and shows Node's message. Even then the output so far
    // is returned, and the caller's own checks run on it.
    QProcess node;
    node.start(QStringLiteral(KESTRIN_NODE),
               {QStringLiteral("-e"),
                QStringLiteral("process.stdout.write(JSON.stringify(%1))").arg(formats)});
    EXPECT_TRUE(node.waitForFinished(20000));
    EXPECT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
    return QString::fromUtf8(node.readAllStandardOutput());
  }
};

// A repository without styles; a notebook always keeps its built-in ones.
class EmptyStyles : public KestrinCore::TextStyleRepository {
 public:
  // Does nothing because the object lives on the test's stack.
  void Destroy() override {}
  KestrinCore::EntityManager* GetEntityManager() const override { return nullptr; }
  void Add(KestrinCore::TextStyle*) override {}
  void Remove(KestrinCore::TextStyle*) override {}
  KestrinCore::TextStyle* Find(const KestrinCore::Uuid&) override { return nullptr; }
  KestrinCore::TextStyle* FindByName(const KestrinCore::String&) override { return nullptr; }
  KestrinCore::TextStyle* FindByIdentifier(const KestrinCore::String&) override { return nullptr; }
  // The one answer these tests need: null instead of an empty list, which BuildEditorStyleFormats
  // must also accept. The other methods only complete the interface.
  KestrinCore::DestroyableList<KestrinCore::TextStyle*>* GetAll() override { return nullptr; }
  int32_t CountByOrigin(int32_t) override { return 0; }
  int32_t CountByBaseStyle(const KestrinCore::Uuid&) override { return 0; }
  KestrinCore::String* CreateUniqueName(const KestrinCore::String&) override { return nullptr; }
  KestrinCore::String* CreateUniqueIdentifier(const KestrinCore::String&) override {
    return nullptr;
  }
};

TEST_F(EditorStyleFormatsTest, NoStylesGiveAnEmptyObject) {
  EmptyStyles none;
  EXPECT_EQ(BuildEditorStyleFormats(none), QStringLiteral("{\n\n}"));
  // The blank line between the braces makes no difference to the script engine.
  EXPECT_EQ(Parse(BuildEditorStyleFormats(none)), QStringLiteral("{}"));
}

TEST_F(EditorStyleFormatsTest, TheNotebooksStylesMakeTheGoldenText) {
  // The comparison is exact, so it also fixes the order in which the repository lists its styles
  // and the spacing. An entry without a class has three spaces before "remove", since a single
  // space fills the place of the attributes; an entry with one has two.
  const QString formats = BuildEditorStyleFormats(Styles());
  // The built-in styles of a new notebook; the last entry keeps its comma.
  const char* golden =
      "{\n"
      "  'code': {inline: 'code',   remove: 'all', kestrin: true},\n"
      "  'emphasis': {inline: 'em',   remove: 'all', kestrin: true},\n"
      "  'heading-1': {block: 'h1',   remove: 'all', kestrin: true},\n"
      "  'heading-1-inline-em3c3lskvqg3chlv': {inline: 'span', attributes: { class: 'heading-1' }, "
      " remove: 'all', kestrin: true},\n"
      "  'heading-2': {block: 'h2',   remove: 'all', kestrin: true},\n"
      "  'heading-2-inline-em3c3lskvqg3chlv': {inline: 'span', attributes: { class: 'heading-2' }, "
      " remove: 'all', kestrin: true},\n"
      "  'heading-3': {block: 'h3',   remove: 'all', kestrin: true},\n"
      "  'heading-3-inline-em3c3lskvqg3chlv': {inline: 'span', attributes: { class: 'heading-3' }, "
      " remove: 'all', kestrin: true},\n"
      "  'heading-4': {block: 'h4',   remove: 'all', kestrin: true},\n"
      "  'heading-4-inline-em3c3lskvqg3chlv': {inline: 'span', attributes: { class: 'heading-4' }, "
      " remove: 'all', kestrin: true},\n"
      "  'heading-5': {block: 'h5',   remove: 'all', kestrin: true},\n"
      "  'heading-5-inline-em3c3lskvqg3chlv': {inline: 'span', attributes: { class: 'heading-5' }, "
      " remove: 'all', kestrin: true},\n"
      "  'heading-6': {block: 'h6',   remove: 'all', kestrin: true},\n"
      "  'heading-6-inline-em3c3lskvqg3chlv': {inline: 'span', attributes: { class: 'heading-6' }, "
      " remove: 'all', kestrin: true},\n"
      "  'link': {inline: 'a',   remove: 'all', kestrin: true},\n"
      "  'link---internal': {inline: 'a',   remove: 'all', kestrin: true},\n"
      "  'normal': {block: 'p',   remove: 'all', kestrin: true},\n"
      "  'quote': {inline: 'q',   remove: 'all', kestrin: true},\n"
      "  'strong': {inline: 'strong',   remove: 'all', kestrin: true},\n"
      "\n}";
  EXPECT_EQ(formats.toStdString(), std::string(golden));
  // The golden text alone does not show that it is valid script. This shows that the engine
  // accepts the trailing comma and finds at least one key.
  EXPECT_TRUE(Parse(formats).startsWith(QStringLiteral("{\"")));
}

TEST_F(EditorStyleFormatsTest, CharacterStylesTakeTheirClassAndParagraphStylesAnInlineVariant) {
  KestrinCore::TextStyle* marked = Add(QStringLiteral("Marked"), "span");
  KestrinCore::TextStyle* heading = Add(QStringLiteral("Big"), "h2");
  // The identifiers are read back from the styles, so the test does not depend on how they are
  // made from the names.
  const QString markedId = ToUnicodeString(marked->GetIdentifier());
  const QString headingId = ToUnicodeString(heading->GetIdentifier());
  const QString json = Parse(BuildEditorStyleFormats(Styles()));
  EXPECT_TRUE(
      json.contains(QStringLiteral("\"%1\":{\"inline\":\"span\",\"attributes\":{\"class\":\"%1\"}")
                        .arg(markedId)))
      << json.toStdString();
  // "remove" straight after the tag shows that the h2 entry carries no attributes; the class
  // appears only on the span of its inline variant, checked next.
  EXPECT_TRUE(json.contains(QStringLiteral("\"%1\":{\"block\":\"h2\",\"remove\"").arg(headingId)))
      << json.toStdString();
  EXPECT_TRUE(json.contains(
      QStringLiteral(
          "\"%1-inline-em3c3lskvqg3chlv\":{\"inline\":\"span\",\"attributes\":{\"class\":\"%1\"}")
          .arg(headingId)))
      << json.toStdString();
}

TEST_F(EditorStyleFormatsTest, NamesThatCouldEndTheScriptStayNames) {
  // One string takes in a backslash, an apostrophe, a line feed, a carriage return, a tab and a
  // closing tag. Only the "<" of the tag is changed, to \x3C, which is enough to stop an HTML
  // parser from seeing the tag.
  EXPECT_EQ(EscapeJsStringForHtml(QStringLiteral("a\\b'c\nd\re\tf</script>")),
            QStringLiteral("a\\\\b\\'c\\nd\\re\\tf\\x3C/script>"));
  KestrinCore::TextStyle* hostile = Add(QStringLiteral("'</script><script>x"), "span");
  const QString id = ToUnicodeString(hostile->GetIdentifier());
  const QString formats = BuildEditorStyleFormats(Styles());
  // The page's HTML is read before its script, so the closing tag must not appear even inside a
  // quoted string.
  EXPECT_FALSE(formats.contains(QStringLiteral("</script>")));
  const QString json = Parse(formats);
  // JSON writes the identifier back as it is stored.
  QString quoted = id;
  // Backslashes are doubled first, as the second step adds new ones. The text a"b becomes a\"b; in
  // the opposite order the added backslash would be doubled too.
  quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\"))
      .replace(QStringLiteral("\""), QStringLiteral("\\\""));
  // Finding the stored identifier as the class shows that escaping loses nothing: the engine
  // undoes it and gets the same characters back.
  EXPECT_TRUE(json.contains(QStringLiteral("\"class\":\"%1\"").arg(quoted))) << json.toStdString();
}

}  // namespace
}  // namespace Kestrin
