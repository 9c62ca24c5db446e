// The kinds and categories of attributes. Notebooks store the kind codes, so they never change.
#pragma once

#include <cstdint>

namespace KestrinCore {

enum class AttributeType : int32_t {
  Attachment = 0,
  Checkbox = 1,
  Currency = 2,
  DateTime = 3,
  FixedSelect = 4,
  Form = 5,
  Formatting = 6,
  Note = 7,
  Number = 8,
  PrimaryAttribute = 9,
  SingleSelectList = 10,
  Tags = 11,
  Template = 12,
  Text = 13,
  Url = 14,
  Uuid = 15,
  Photo = 16,
  MultiSelectList = 17,
  Email = 18,
  Duration = 19,
  Location = 20,
  Phone = 21,
  Rating = 22,
  ColorCode = 23,
};

// An attribute stores its category's name, not this code.
enum class AttributeCategory : int32_t {
  Document = 0,
  Common = 1,
  Imported = 2,
  Task = 3,
  Template = 4,
};

}  // namespace KestrinCore
