#include "services/attachment_text.h"

#include <Poco/Net/MailMessage.h>
#include <Poco/Net/MessageHeader.h>
#include <Poco/Net/PartHandler.h>

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QStringDecoder>
#include <sstream>
#include <utility>
#include <vector>

#include "api/core_values.h"
#include "api/large_object.h"
#include "api/resource.h"
#include "api/text_conversions.h"
#include "base/file_locations.h"
#include "base/legacy_encoding.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "logging/logger.h"
#include "platform/process_runner.h"

namespace Kestrin {
namespace {

QString ToolPath(const QString& tool, const AttachmentTools& tools) {
  if (!tools.folder.isEmpty()) return QDir(tools.folder).filePath(tool);
  return GetShippedFilePath(tool, ShippedFolder::Helpers);
}

// A private folder for the plaintext copies.
QString PrivateResourcesFolder() {
  // The base first: made by mkpath below it would be readable by everyone, and the program would
  // then refuse the shared base.
  PrepareTempFolder();
  QString folder = GetTempResourcesFolder();
  if (!folder.endsWith(u'/')) folder += u'/';
  QDir().mkpath(folder);
  QFile::setPermissions(folder,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return folder;
}

class FirstParts : public Poco::Net::PartHandler {
 public:
  void handlePart(const Poco::Net::MessageHeader& header, std::istream& stream) override {
    std::ostringstream body;
    body << stream.rdbuf();
    parts.push_back({header.get("Content-Type", ""), body.str()});
  }
  struct Part {
    std::string contentType;
    std::string body;
  };
  std::vector<Part> parts;
};

QString MediaType(const std::string& contentType) {
  return QString::fromStdString(contentType).section(u';', 0, 0).trimmed().toLower();
}

QString Decode(const std::string& body) {
  const QByteArray bytes = QByteArray::fromStdString(body);
  return IsValidUtf8(bytes) ? QString::fromUtf8(bytes) : DecodeLegacyText(bytes);
}

}  // namespace

QString DecodeConverterOutput(const QByteArray& bytes) {
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
    QStringDecoder decoder(QStringConverter::Utf16);
    return decoder.decode(bytes);
  }
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
  return IsValidUtf8(bytes) ? QString::fromUtf8(bytes) : DecodeLegacyText(bytes);
}

QString ExtractTextWithTool(const QString& tool, const QString& id, const QString& extension,
                            const QByteArray& data, const AttachmentTools& tools) {
  const QString folder = PrivateResourcesFolder();
  const QString input = folder + id + u'.' + extension;
  const QString output = folder + id + QStringLiteral(".txt");
  QString text;
  bool finished = false;
  {
    QFile file(input);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      file.write(data);
      file.close();
      finished = RunProgramHidden(ToolPath(tool, tools), {input, output}, tools.timeoutMs);
    }
  }
  QFile::remove(input);
  if (finished) {
    QFile file(output);
    if (file.open(QIODevice::ReadOnly))
      text = DecodeConverterOutput(file.read(kMaxAttachmentTextBytes));
  } else if (Logger* logger = GetLogger(); logger != nullptr && logger->IsWarningEnabled()) {
    logger->Warning(QStringLiteral("Attachment text extraction with ") + tool +
                        QStringLiteral(" failed or timed out (") + QString::number(data.size()) +
                        QStringLiteral(" bytes)"),
                    __FILE__, __LINE__);
  }
  QFile::remove(output);
  return text;
}

QString ExtractMimeText(const QByteArray& data) {
  try {
    std::istringstream stream(data.toStdString());
    Poco::Net::MailMessage message;
    FirstParts parts;
    message.read(stream, parts);
    const std::string contentType =
        parts.parts.empty() ? message.getContentType() : parts.parts.front().contentType;
    const std::string body = parts.parts.empty() ? message.getContent() : parts.parts.front().body;
    const QString type = MediaType(contentType);
    if (type == QStringLiteral("text/html")) {
      const CoreStringPtr cleaned(
          CleanHtml(*ToCoreString(Decode(body)), KestrinCore::HtmlOutputPart::Document));
      const CoreStringPtr text(ExtractTextFromHtml(*cleaned, KestrinCore::LineEnding::Lf));
      return ToUnicodeString(text.get());
    }
    if (type.startsWith(QStringLiteral("text/"))) return Decode(body);
  } catch (const Poco::Exception&) {
    // Not a message: no text.
  } catch (const std::exception&) {
  }
  return QString();
}

QString ExtractAttachmentText(const QString& id, const QString& extension, const QByteArray& data,
                              const AttachmentTools& tools, const DocumentTextReader& documents) {
  const QString kind = extension.toLower();
  if (kind == QStringLiteral("doc"))
    return ExtractTextWithTool(QStringLiteral("antiword.sh"), id, extension, data, tools);
  if (kind == QStringLiteral("pptx") || kind == QStringLiteral("xls") ||
      kind == QStringLiteral("xlsx"))
    return ExtractTextWithTool(QStringLiteral("file2txt.sh"), id, extension, data, tools);
  if (kind == QStringLiteral("pdf"))
    return ExtractTextWithTool(QStringLiteral("pdftotext.sh"), id, extension, data, tools);
  if (kind == QStringLiteral("rtf") || kind == QStringLiteral("docx")) {
    if (!documents) return QString();
    return documents(
        data, kind == QStringLiteral("rtf") ? DocumentTextKind::Rtf : DocumentTextKind::Docx);
  }
  if (kind == QStringLiteral("mht") || kind == QStringLiteral("mhtml") ||
      kind == QStringLiteral("eml"))
    return ExtractMimeText(data);
  return QString();
}

KestrinCore::AttachmentTextExtractor MakeAttachmentTextExtractor(AttachmentTools tools,
                                                                 DocumentTextReader documents) {
  return [tools = std::move(tools),
          documents = std::move(documents)](KestrinCore::Resource& resource) {
    try {
      const KestrinCore::LargeObject& data = resource.GetData();
      const QByteArray bytes(reinterpret_cast<const char*>(data.GetData()),
                             static_cast<qsizetype>(data.GetSize()));
      return ToCoreString(ExtractAttachmentText(UuidToUnicodeString(resource.GetId()),
                                                ToUnicodeString(&resource.GetExtension()), bytes,
                                                tools, documents))
          .release();
    } catch (...) {
      // The index reads no text rather than failing the note's update.
      return ToCoreString(QString()).release();
    }
  };
}

}  // namespace Kestrin
