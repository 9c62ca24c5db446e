/*
 * Keeps one backlink as a record filled by the constructor, with no setters. The getters return
 * references to its own members, which last only as long as the object.
 */
#pragma once

#include <string>
#include <utility>

#include "api/backlink.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"

namespace KestrinCore {

class BacklinkImpl : public Backlink {
 public:
  BacklinkImpl(const Uuid& sourceNoteId, const Uuid& targetNoteId, std::string text,
               std::string path)
      : sourceNoteId_(sourceNoteId),
        targetNoteId_(targetNoteId),
        text_(std::move(text)),
        path_(std::move(path)) {}

  // The object deletes itself, so it must have been created with new, and neither it nor
  // references from its getters may be used afterwards.
  void Destroy() override { delete this; }
  const Uuid& GetSourceNoteId() const override { return sourceNoteId_; }
  const Uuid& GetTargetNoteId() const override { return targetNoteId_; }
  const String& GetText() const override { return text_; }
  const String& GetPath() const override { return path_; }

 private:
  PocoUuid sourceNoteId_;
  PocoUuid targetNoteId_;
  StringImpl text_;
  StringImpl path_;
};

}  // namespace KestrinCore
