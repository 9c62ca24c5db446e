// The exported value creators. No exception leaves them.
#include "api/values.h"
#include "value_types/duration.h"
#include "values/value_grouping.h"
#include "values/value_impl.h"

using namespace KestrinCore;

namespace {

template <class Impl>
Impl* FromIds(const Collection<Uuid*>* ids) {
  return ids ? new Impl(*ids) : new Impl();
}

}  // namespace

extern "C" {

BooleanValue* CreateBooleanValue(bool value) {
  try {
    return new BooleanValueImpl(value);
  } catch (...) {
    return nullptr;
  }
}

ColorCodeValue* CreateColorCodeValue(ColorCode value) {
  try {
    return new ColorCodeValueImpl(value);
  } catch (...) {
    return nullptr;
  }
}

DateTimeValue* CreateDateTimeValue(int64_t seconds) {
  try {
    return DateTimeValueImpl::FromSeconds(seconds);
  } catch (...) {
    return nullptr;
  }
}

DurationValue* CreateDurationValue(int64_t microseconds) {
  try {
    return new DurationValueImpl(microseconds);
  } catch (...) {
    return nullptr;
  }
}

DurationValue* CreateDurationValueFromText(const String* text) {
  try {
    const Duration duration = ParseDuration(text ? AsStdString(*text) : "");
    if (duration == Duration::Zero) {
      return static_cast<DurationValue*>(NullValue(ValueType::Duration).Clone());
    }
    return new DurationValueImpl(duration.ToMicroseconds().count());
  } catch (...) {
    return nullptr;
  }
}

FormattingValue* CreateFormattingValue(const CharacterFormatting* formatting) {
  try {
    return formatting ? new FormattingValueImpl(*formatting) : new FormattingValueImpl();
  } catch (...) {
    return nullptr;
  }
}

NoteValue* CreateNoteValue(const Uuid* noteId) {
  try {
    return noteId ? new NoteValueImpl(*noteId) : new NoteValueImpl();
  } catch (...) {
    return nullptr;
  }
}

NoteCollectionValue* CreateNoteCollectionValue(const Collection<Uuid*>* noteIds) {
  try {
    return FromIds<NoteCollectionValueImpl>(noteIds);
  } catch (...) {
    return nullptr;
  }
}

NoteCollectionValue* CreateSingleNoteCollectionValue(const Uuid* noteId) {
  try {
    SetCollection<Uuid*, NoReleasePolicy> one;
    if (noteId) one.Add(const_cast<Uuid*>(noteId));
    return new NoteCollectionValueImpl(one);
  } catch (...) {
    return nullptr;
  }
}

NumberValue* CreateNumberValue(double value) {
  try {
    return new NumberValueImpl(value);
  } catch (...) {
    return nullptr;
  }
}

ResourceValue* CreateResourceValue(const Uuid* resourceId) {
  try {
    return resourceId ? new ResourceValueImpl(*resourceId) : new ResourceValueImpl();
  } catch (...) {
    return nullptr;
  }
}

ResourceCollectionValue* CreateResourceCollectionValue(const Collection<Uuid*>* resourceIds) {
  try {
    return FromIds<ResourceCollectionValueImpl>(resourceIds);
  } catch (...) {
    return nullptr;
  }
}

TagCollectionValue* CreateTagCollectionValue(const Collection<Uuid*>* tagIds) {
  try {
    return FromIds<TagCollectionValueImpl>(tagIds);
  } catch (...) {
    return nullptr;
  }
}

TextValue* CreateTextValue(const String* text) {
  try {
    return text ? new TextValueImpl(*text) : new TextValueImpl();
  } catch (...) {
    return nullptr;
  }
}

TextCollectionValue* CreateTextCollectionValue(const Collection<String*>* texts) {
  try {
    return texts ? new TextCollectionValueImpl(*texts) : new TextCollectionValueImpl();
  } catch (...) {
    return nullptr;
  }
}

UuidValue* CreateUuidValue(const Uuid* id) {
  try {
    return id ? new UuidValueImpl(*id) : new UuidValueImpl();
  } catch (...) {
    return nullptr;
  }
}

Value* CreateNullValue(ValueType type) {
  try {
    if (!IsValueType(static_cast<int32_t>(type))) return nullptr;
    return NullValue(type).Clone();
  } catch (...) {
    return nullptr;
  }
}

const Value* GetNullValue(ValueType type) {
  try {
    if (!IsValueType(static_cast<int32_t>(type))) return nullptr;
    return &NullValue(type);
  } catch (...) {
    return nullptr;
  }
}

String* DurationValueToText(const DurationValue* value) {
  try {
    return value ? value->ToString() : nullptr;
  } catch (...) {
    return nullptr;
  }
}

int32_t SmartDateGroupFor(const Value* value, const Value* reference, int32_t weekAsOneGroup) {
  try {
    if (!value || !reference || reference->IsNull()) return kNoGroup;
    return KestrinCore::SmartDateGroupFor(*value, *reference, weekAsOneGroup != 0);
  } catch (...) {
    return kNoGroup;
  }
}

int32_t SmartComputerSizeFilterGroupFor(const Value* value) {
  try {
    if (!value || value->IsNull()) return kNoGroup;
    return KestrinCore::SmartComputerSizeFilterGroupFor(*value);
  } catch (...) {
    return kNoGroup;
  }
}

}  // extern "C"
