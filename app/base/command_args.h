// The argument record that travels with one execution of a command. A command that takes no
// argument gets a plain CommandArgs; the others get one of the variants below, each holding one
// payload copied in at construction. The caller makes the record (as a rule on its stack), keeps
// it and destroys it after the call; a command reads its argument through the matching down-cast,
// which answers null for a record of another kind, for a plain record and for null.
// The records that carry a library identifier sit beside AutoUuid (interop/uuid_command_args.h).
#pragma once

#include <QString>
#include <QStringList>

#include "platform/color.h"

namespace Kestrin {

class CommandArgs {
 public:
  CommandArgs() = default;
  CommandArgs(const CommandArgs&) = default;
  CommandArgs& operator=(const CommandArgs&) = default;
  virtual ~CommandArgs();
  // True for the plain record only.
  virtual bool IsEmpty() const;
};

class StringCommandArgs : public CommandArgs {
 public:
  explicit StringCommandArgs(QString value) : value_(std::move(value)) {}
  bool IsEmpty() const override;
  const QString& GetValue() const { return value_; }

 private:
  QString value_;
};

class StringsCommandArgs : public CommandArgs {
 public:
  explicit StringsCommandArgs(QStringList values) : values_(std::move(values)) {}
  bool IsEmpty() const override;
  const QStringList& GetValues() const { return values_; }

 private:
  QStringList values_;
};

class IntegerCommandArgs : public CommandArgs {
 public:
  explicit IntegerCommandArgs(int value) : value_(value) {}
  bool IsEmpty() const override;
  int GetValue() const { return value_; }

 private:
  int value_;
};

class ColorCommandArgs : public CommandArgs {
 public:
  explicit ColorCommandArgs(Color value) : value_(value) {}
  bool IsEmpty() const override;
  Color GetValue() const { return value_; }

 private:
  Color value_;
};

// A colour code of the notebook palette (0 to 15, 16 and above for none).
class ColorCodeCommandArgs : public CommandArgs {
 public:
  explicit ColorCodeCommandArgs(int code) : code_(code) {}
  bool IsEmpty() const override;
  int GetValue() const { return code_; }

 private:
  int code_;
};

// A tag's lineage path before and after a move or rename.
class TagLineageChangeCommandArgs : public CommandArgs {
 public:
  TagLineageChangeCommandArgs(QString oldLineage, QString newLineage)
      : oldLineage_(std::move(oldLineage)), newLineage_(std::move(newLineage)) {}
  bool IsEmpty() const override;
  const QString& GetOldLineage() const { return oldLineage_; }
  const QString& GetNewLineage() const { return newLineage_; }

 private:
  QString oldLineage_;
  QString newLineage_;
};

StringCommandArgs* AsStringCommandArgs(CommandArgs* args);
StringsCommandArgs* AsStringsCommandArgs(CommandArgs* args);
IntegerCommandArgs* AsIntegerCommandArgs(CommandArgs* args);
ColorCommandArgs* AsColorCommandArgs(CommandArgs* args);
ColorCodeCommandArgs* AsColorCodeCommandArgs(CommandArgs* args);
TagLineageChangeCommandArgs* AsTagLineageChangeCommandArgs(CommandArgs* args);

}  // namespace Kestrin
