// What the editor's document, codec and page tests share: pictures of one colour, files
// written and read whole, and a document's text and links.
#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTextBlock>
#include <string>

#include "editor/rich_doc.h"

namespace Kestrin {

inline QImage Picture(int width, int height, QColor color = Qt::red) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(color);
  return image;
}

inline QByteArray Png(int width, int height, QColor color = Qt::red) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  Picture(width, height, color).save(&buffer, "PNG");
  return bytes;
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Empty when the file cannot be read.
inline QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The blocks' text as stored, a line each: line breaks and no-break spaces stay themselves.
inline std::string RawText(const RichDoc& doc) {
  QStringList blocks;
  for (QTextBlock block = doc.Document().begin(); block.isValid(); block = block.next())
    blocks << block.text();
  return blocks.join('\n').toStdString();
}

// "text=target" for each linked fragment, in document order.
inline QStringList Links(const RichDoc& doc) {
  QStringList links;
  for (QTextBlock block = doc.Document().begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (!it.fragment().charFormat().anchorHref().isEmpty())
        links << it.fragment().text() + "=" + it.fragment().charFormat().anchorHref();
  return links;
}

// The interpreter the tests' local servers and outside writers run with.
constexpr char kPython[] = "/usr/bin/python3";

}  // namespace Kestrin
