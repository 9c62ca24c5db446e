/*
 * Backs the String interface with one std::string held by value. ToLower and Clone leave the
 * object alone and return a new heap object, which the caller ends with Destroy.
 */
#pragma once

#include <string>

#include "api/mixins.h"
#include "api/string.h"

namespace KestrinCore {

class StringImpl : public String,
                   public Cloneable<String>,
                   public Comparable<String>,
                   public Equatable<String> {
 public:
  StringImpl() = default;
  explicit StringImpl(std::string text) : text_(std::move(text)) {}
  // Null becomes the empty text, since std::string must not be built from a null pointer.
  explicit StringImpl(const char* text) : text_(text ? text : "") {}
  // Copies up to the other text's terminator.
  explicit StringImpl(const String& other) : text_(other.c_str()) {}

  // Only for objects made with new.
  void Destroy() override { delete this; }
  const char* c_str() const override { return text_.c_str(); }
  size_t GetSize() const override { return text_.size(); }
  bool IsEmpty() const override { return text_.empty(); }
  bool IsEmptyOrWhiteSpace() const override;
  String* ToLower() const override;

  String* Clone() const override { return new StringImpl(text_); }
  Ordering CompareTo(const String& other) const override;
  bool Equals(const String& other) const override;

  std::string GetStdString() const { return text_; }
  // Refers to the member, so it is valid only while this object lives; GetStdString gives a copy.
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

std::string AsStdString(const String& s);

}  // namespace KestrinCore
