// The exported entity decoder. No exception leaves it.
#include <string_view>

#include "api/html_entities.h"
#include "base/boundary_guard.h"
#include "base/string_impl.h"
#include "markup/html_entities.h"

extern "C" {

KestrinCore::String* DecodeHtmlEntities(const KestrinCore::String& text) {
  return KestrinCore::Guard("DecodeHtmlEntities", nullptr, [&]() -> KestrinCore::String* {
    const std::string_view view(text.c_str(), text.GetSize());
    return new KestrinCore::StringImpl(KestrinCore::DecodeHtmlEntities(view));
  });
}

}  // extern "C"
