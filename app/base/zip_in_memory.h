// For tests and fuzz targets: a zip archive of the named entries, made in memory.
#pragma once

#include <zip.h>

#include <QByteArray>
#include <utility>
#include <vector>

namespace Kestrin {

// Writes the archive through libzip into a growing memory source, then reads that source back. A
// repeated name replaces the earlier entry.
inline QByteArray ZipInMemory(const std::vector<std::pair<QByteArray, QByteArray>>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  // Takes a second reference, since zip_close gives up the archive's own and the buffer is read
  // afterwards.
  zip_source_keep(buffer);
  for (const auto& [name, bytes] : entries) {
    // The bytes are not copied; libzip reads them in zip_close, so entries must live until then.
    zip_source_t* entry =
        zip_source_buffer(archive, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
    if (zip_file_add(archive, name.constData(), entry, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0)
      zip_source_free(entry);
  }
  zip_close(archive);
  QByteArray zipped;
  if (zip_source_open(buffer) == 0) {
    char chunk[4096];
    for (zip_int64_t read; (read = zip_source_read(buffer, chunk, sizeof chunk)) > 0;)
      zipped.append(chunk, static_cast<qsizetype>(read));
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  zip_error_fini(&error);
  return zipped;
}

}  // namespace Kestrin
