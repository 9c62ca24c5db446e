// For tests: a resource package "Kestrin.rsp" with the given entries in a folder of the test.
#pragma once

#include <zip.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <utility>
#include <vector>

namespace Kestrin {

inline QString MakePackage(const QTemporaryDir& dir,
                           const std::vector<std::pair<const char*, QByteArray>>& entries) {
  const QString path = dir.filePath(QStringLiteral("Kestrin.rsp"));
  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  EXPECT_NE(archive, nullptr);
  std::vector<QByteArray> kept;
  kept.reserve(entries.size());  // the archive reads the bytes when it is closed
  for (const auto& [name, bytes] : entries) {
    kept.push_back(bytes);
    zip_source_t* source =
        zip_source_buffer(archive, kept.back().constData(), kept.back().size(), 0);
    EXPECT_GE(zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8), 0);
  }
  EXPECT_EQ(zip_close(archive), 0);
  return path;
}

}  // namespace Kestrin
