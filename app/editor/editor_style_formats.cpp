/*
 * Turns a repository's text styles into the source text of a JavaScript object. Each style's
 * identifier and tag are read once: the raw strings decide which form the entry takes, and the
 * escaped ones go into the text. The two local helpers quote what they are given as it is, so
 * their callers must escape it first.
 */
#include "editor/editor_style_formats.h"

#include "api/object_deleter.h"
#include "api/text_style.h"
#include "api/text_style_repository.h"
#include "interop/core_strings.h"

namespace Kestrin {
namespace {

const QString kInlineSuffix = QStringLiteral("-inline-em3c3lskvqg3chlv");

// Ends with a comma and a space because the "remove" property follows it in the entry.
QString ClassAttribute(const QString& id) {
  return QStringLiteral("attributes: { class: '") + id + QStringLiteral("' }, ");
}

// The four values are filled in by a single arg call, so a "%2" inside an identifier stays as it
// is instead of being replaced in a second pass.
QString FormatEntry(const QString& id, bool block, const QString& tag, const QString& attributes) {
  return QStringLiteral("  '%1': {%2: '%3', %4 remove: 'all', kestrin: true},\n")
      .arg(id, block ? QStringLiteral("block") : QStringLiteral("inline"), tag, attributes);
}

}  // namespace

QString EscapeJsStringForHtml(const QString& text) {
  QString result;
  result.reserve(text.size());
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '\\':
        result += QStringLiteral("\\\\");
        break;
      case '\'':
        result += QStringLiteral("\\'");
        break;
      case '\n':
        result += QStringLiteral("\\n");
        break;
      case '\r':
        result += QStringLiteral("\\r");
        break;
      case '\t':
        result += QStringLiteral("\\t");
        break;
      case '<':
        result += QStringLiteral("\\x3C");
        break;
      // Line and paragraph separators end a script line in older engines.
      case 0x2028:
        result += QStringLiteral("\\u2028");
        break;
      case 0x2029:
        result += QStringLiteral("\\u2029");
        break;
      default:
        result += c;
    }
  }
  return result;
}

QString BuildEditorStyleFormats(KestrinCore::TextStyleRepository& repository) {
  QString text = QStringLiteral("{\n");
  // The list is destroyed on return. A null list skips the loop and leaves just the two braces.
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::TextStyle*>> styles(
      repository.GetAll());
  for (int32_t i = 0; styles && i < styles->GetCount(); ++i) {
    const KestrinCore::TextStyle* style = styles->Get(i);
    const QString rawId = ToUnicodeString(style->GetIdentifier());
    const QString id = EscapeJsStringForHtml(rawId);
    const QString rawTag = ToUnicodeString(style->GetWrapperTag());
    const QString tag = EscapeJsStringForHtml(rawTag);
    const bool block = style->GetStyleType() == KestrinCore::StyleType::Paragraph;
    const bool normal = rawId == QStringLiteral("normal");
    // A span or p says nothing about its style, so it needs the class; a tag such as h1 or em
    // stands for the style by itself. Normal is the plain p and goes without.
    const bool classed =
        (rawTag == QStringLiteral("span") || rawTag == QStringLiteral("p")) && !normal;
    text += FormatEntry(id, block, tag, classed ? ClassAttribute(id) : QStringLiteral(" "));
    if (block && !normal)
      text += FormatEntry(id + kInlineSuffix, false, QStringLiteral("span"), ClassAttribute(id));
  }
  text += QStringLiteral("\n}");
  return text;
}

}  // namespace Kestrin
