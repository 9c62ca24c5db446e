/*
 * Checks each name twice, directly through IsVoidElementName and through the markup Html5Printer
 * writes for an empty element of that name, so that the list and the printer cannot drift apart.
 */
#include "markup/void_elements.h"

#include <string>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "markup/html5_printer.h"

namespace KestrinCore {
namespace {

// The printer's self-closing rule is the list's: each name is printed empty both ways.
std::string PrintedEmpty(const std::string& name) {
  tinyxml2::XMLDocument document(false, tinyxml2::PRESERVE_WHITESPACE);
  document.InsertEndChild(document.NewElement(name.c_str()));
  Html5Printer printer;
  document.Print(&printer);
  // The return type copies the characters before the printer and its buffer are destroyed.
  return printer.CStr();
}

TEST(VoidElementsTest, TheSixteenVoidNamesInAnyCaseAndNothingElse) {
  struct Case {
    const char* name;
    bool isVoid;
  };
  // Besides ordinary elements, the false cases hold near misses one character too long or too
  // short, such as "brr", "im" and "link ".
  const Case cases[] = {
      {"area", true},  {"base", true},    {"br", true},     {"col", true},    {"command", true},
      {"embed", true}, {"hr", true},      {"img", true},    {"input", true},  {"keygen", true},
      {"link", true},  {"meta", true},    {"param", true},  {"source", true}, {"track", true},
      {"wbr", true},   {"BR", true},      {"Img", true},    {"span", false},  {"p", false},
      {"td", false},   {"script", false}, {"frame", false}, {"b", false},     {"brr", false},
      {"im", false},   {"", false},       {"link ", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsVoidElementName(c.name), c.isVoid) << c.name;
    // An empty name makes no element to print, so only the list is asked.
    if (*c.name == '\0') continue;
    const std::string name = c.name;
    EXPECT_EQ(PrintedEmpty(name), c.isVoid ? "<" + name + "/>" : "<" + name + "></" + name + ">")
        << name;
  }
}

}  // namespace
}  // namespace KestrinCore
