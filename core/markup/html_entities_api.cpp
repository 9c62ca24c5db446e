// The exported entity decoder. No exception leaves it.
#include <string_view>

#include "api/html_entities.h"
#include "markup/html_entities.h"
#include "base/string_impl.h"

extern "C" {

KestrinCore::String* DecodeHtmlEntities(const KestrinCore::String* text) {
  try {
    const std::string_view view =
        text ? std::string_view(text->c_str(), text->GetSize()) : std::string_view();
    return new KestrinCore::StringImpl(KestrinCore::DecodeHtmlEntities(view));
  } catch (...) {
    return nullptr;
  }
}

}  // extern "C"
