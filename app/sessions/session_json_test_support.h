// Runs a workspace record through its text form and the command-line JSON processor, as a file
// written by one run and edited or read by another would be.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <nlohmann/json.hpp>

namespace Kestrin {

inline nlohmann::json ThroughText(const nlohmann::json& value) {
  return nlohmann::json::parse(value.dump(2));
}

// The raw output of the filter over the value's text, without its last line break.
inline QString Jq(const nlohmann::json& value, const QString& filter) {
  QProcess jq;
  jq.start(QStringLiteral("jq"), {QStringLiteral("-c"), filter});
  if (!jq.waitForStarted()) return QStringLiteral("<jq did not start>");
  jq.write(QByteArray::fromStdString(value.dump()));
  jq.closeWriteChannel();
  jq.waitForFinished();
  return QString::fromUtf8(jq.readAllStandardOutput()).trimmed();
}

}  // namespace Kestrin
