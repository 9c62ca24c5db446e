// Feeds arbitrary bytes to the delimited-text reader as a file: the first byte picks the
// delimiter, the qualifier and whether the first row holds names, the rest is the file. It stops
// when a record is not as wide as the first one or the records outnumber the file's bytes.
#include <sys/mman.h>
#include <unistd.h>

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "import/importers/csv_parser.h"

using namespace Kestrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  const int fd = ::memfd_create("csv", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (::write(fd, data + 1, size - 1) != static_cast<ssize_t>(size - 1)) {
    ::close(fd);
    return 0;
  }
  {
    CsvParser parser(QStringLiteral("/proc/self/fd/%1").arg(fd));
    parser.SetDelimiter(static_cast<CsvDelimiterKind>(choice % 4));
    parser.SetTextQualifier(static_cast<CsvTextQualifierKind>(choice / 4 % 3));
    parser.SetFirstRowHasNames(choice / 12 % 2 == 1);
    if (parser.GetFirstRowHasNames()) (void)parser.GetFieldNames();
    size_t records = 0;
    while (parser.ReadRecord()) {
      (void)parser.GetRecordText();
      const QStringList fields = parser.GetRecordFields();
      if (++records > size ||
          (parser.GetColumnCount() >= 0 && fields.size() != parser.GetColumnCount())) {
        std::fprintf(stderr, "record %zu has %lld fields of %d\n", records,
                     static_cast<long long>(fields.size()), parser.GetColumnCount());
        std::abort();
      }
    }
  }
  ::close(fd);
  return 0;
}
