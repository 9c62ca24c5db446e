// One drop or paste as the note lists receive it: title, text, RTF, HTML, a URL, a picture,
// files and virtual files (named streams). The source owns everything it hands out; files and
// streams are collected once, on the first request.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace Kestrin {

// A virtual file: a name and a stream the source owns.
struct NamedStream {
  QString name;
  QIODevice* stream = nullptr;
};

class DataSource {
 public:
  virtual ~DataSource() = default;
  // Neither text nor a picture.
  virtual bool IsEmpty() = 0;
  // The Has... tests are true for data that is present and not empty; HasHtml for any HTML.
  virtual bool HasTitle() = 0;
  virtual bool HasText() = 0;
  virtual bool HasRtf() = 0;
  virtual bool HasHtml() = 0;
  virtual bool HasUrl() = 0;
  virtual bool HasBitmap() = 0;
  virtual bool HasFiles() = 0;
  virtual bool HasStreams() = 0;
  virtual QString GetTitle() = 0;
  virtual QString GetText() = 0;
  virtual QString GetRtf() = 0;
  // The clipboard's HTML form (header and offsets) as UTF-8; empty without HTML.
  virtual QByteArray GetHtml() = 0;
  virtual QString GetUrl() = 0;
  // Owned by the source; null without a picture.
  virtual const QImage* GetBitmap() = 0;
  // Full paths of the dropped files and folders, in drop order.
  virtual const QStringList& GetFiles() = 0;
  virtual const std::vector<NamedStream>& GetStreams() = 0;
};

}  // namespace Kestrin
