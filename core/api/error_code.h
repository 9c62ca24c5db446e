#pragma once

#include <cstdint>

namespace KestrinCore {

// Results of boundary operations, entity-manager commits and the database-file functions.
enum ErrorCode : int32_t {
  Success = 1,
  PasswordPromptCancelled = 2,
  InvalidArgument = 4,
  ConstraintViolation = 5,
  CannotRemoveFile = 6,
  // A listed note id names no note.
  NoteNotFound = 7,
  UnsupportedLegacyFileFormat = 8,
  UnsupportedFutureFileFormat = 9,
  InvalidDatabase = 10,
  WrongPassword = 11,
  // A note's attachments would pass the largest note size.
  NoteTooLarge = 12,
  // A note was asked to take itself as its template.
  TemplateIsNote = 13,
  NoteLockedByOtherUser = 14,
  NoUser = 15,
  TextStyleIsBase = 16,
  BaseStyleCycle = 17,
  UnexpectedFailure = 18,
  TransactionActive = 19,
  FileExists = 20,
  FolderNotFound = 21,
  NotEnoughDiskSpace = 22,
  NothingToCompact = 23,
  OperationFailed = 24,
  OutOfMemory = 25,
  TagHasChildren = 26,
  PasswordChangeRestored = 27,
  RestoreFailed = 28,
  TransactionAbandoned = 29,
  // The file open is no longer the one at its name: moved away, deleted, or another put there.
  FileMoved = 30,
};

}  // namespace KestrinCore
