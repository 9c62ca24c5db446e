// The exported formatting functions. No exception leaves them.
#include "api/formatting.h"
#include "markup/paragraph_formatting_impl.h"

using namespace KestrinCore;

extern "C" {

ParagraphFormatting* CreateParagraphFormatting() {
  try {
    return new ParagraphFormattingImpl();
  } catch (...) {
    return nullptr;
  }
}

}  // extern "C"
