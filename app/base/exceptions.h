// The program's exceptions. The KestrinException family carries a fixed narrow message; the
// runtime family carries a user-facing text (and CommitException the failed commit's code).
#pragma once

#include <QString>
#include <cstdint>
#include <exception>
#include <string>

#include "base/storage_failure.h"

namespace Kestrin {

class KestrinException : public std::exception {
 public:
  explicit KestrinException(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

#define KESTRIN_NAMED_EXCEPTION(Name)    \
  class Name : public KestrinException { \
   public:                               \
    Name() : KestrinException(#Name) {}  \
  }

KESTRIN_NAMED_EXCEPTION(FileNotFoundException);
KESTRIN_NAMED_EXCEPTION(InvalidArgumentException);
KESTRIN_NAMED_EXCEPTION(InvalidOperationException);
KESTRIN_NAMED_EXCEPTION(NotFoundException);
KESTRIN_NAMED_EXCEPTION(NotImplementedException);

#undef KESTRIN_NAMED_EXCEPTION

// A failure shown to the user with its text.
class RuntimeException : public std::exception {
 public:
  explicit RuntimeException(const QString& message)
      : message_(message), utf8_(message.toStdString()) {}
  const QString& Message() const { return message_; }
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  QString message_;
  std::string utf8_;
};

// A transaction that could not be committed; the code is the commit's result. The message is
// for the person; the detail, when given, is the technical account the log keeps; the cause lets
// a caller whose change has another fate say so in its own words.
class CommitException : public RuntimeException {
 public:
  CommitException(const QString& message, int32_t errorCode, const QString& detail = QString(),
                  StorageFailureCause cause = StorageFailureCause::Other)
      : RuntimeException(message), errorCode_(errorCode), detail_(detail), cause_(cause) {}
  int32_t ErrorCode() const { return errorCode_; }
  const QString& Detail() const { return detail_; }
  StorageFailureCause Cause() const { return cause_; }

 private:
  int32_t errorCode_;
  QString detail_;
  StorageFailureCause cause_;
};

// Another program holds the clipboard: the user tries again, no crash report is made.
class ClipboardException : public RuntimeException {
 public:
  using RuntimeException::RuntimeException;
};

}  // namespace Kestrin
