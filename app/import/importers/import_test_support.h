// What the import tests share: the program's application object keeping the information
// messages it was asked to show, a rich-text reader keeping the RTF texts it was handed, and
// files written whole.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <memory>
#include <vector>

#include "import/convert/rich_document.h"
#include "startup/app_impl.h"

namespace Kestrin {

class RecordingApp : public AppImpl {
 public:
  void ShowInformation(const QString& message) override { shown << message; }
  QStringList shown;
};

// Reads nothing: a reader's empty answer, as with a document it cannot read.
class RecordingReader : public RichDocumentReader {
 public:
  explicit RecordingReader(std::vector<QByteArray>* read) : read_(read) {}
  std::unique_ptr<RichDocumentView> Read(QIODevice& stream, Format format,
                                         const RichDocumentReadHandlers&) override {
    if (format == Format::Rtf) read_->push_back(stream.readAll());
    return nullptr;
  }

 private:
  std::vector<QByteArray>* read_;
};

inline void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

}  // namespace Kestrin
