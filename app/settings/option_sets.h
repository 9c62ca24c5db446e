// The option sets that importers, the view frame's drop handler and the exporters are given,
// built from the settings at the moment they are asked for.
#pragma once

#include <cstdint>

namespace Kestrin {

// A set of small element numbers in two bytes: element n is bit n. Only elements 0 to 9 are
// ever added here; what each one means is the receiver's business.
class OptionSet {
 public:
  static constexpr int kMaxElement = 9;

  constexpr OptionSet() = default;
  constexpr explicit OptionSet(uint16_t bits) : bits_(bits) {}
  // An element above 9 is ignored.
  void Include(int element) {
    if (element >= 0 && element <= kMaxElement) bits_ |= static_cast<uint16_t>(1u << element);
  }
  constexpr bool Contains(int element) const {
    return element >= 0 && element < 16 && (bits_ & (1u << element)) != 0;
  }
  constexpr uint16_t Bits() const { return bits_; }
  constexpr bool operator==(const OptionSet&) const = default;

 private:
  uint16_t bits_ = 0;
};

// Page width and the top, bottom, left and right margins, in millimetres.
struct DocumentDimensions {
  int32_t pageWidth;
  int32_t topMargin;
  int32_t bottomMargin;
  int32_t leftMargin;
  int32_t rightMargin;
  bool operator==(const DocumentDimensions&) const = default;
};

OptionSet GetFolderImportOptions();
OptionSet GetDropImportOptions();
DocumentDimensions GetDefaultDocumentDimensions();

}  // namespace Kestrin
