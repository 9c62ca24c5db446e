// Address space reserved without committing memory: the memory tests ask whether the process
// could still map blocks of a size, at no cost in physical memory. Every reservation is
// released when the object goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Kestrin {

class AddressSpaceReservations {
 public:
  AddressSpaceReservations() = default;
  ~AddressSpaceReservations();
  AddressSpaceReservations(const AddressSpaceReservations&) = delete;
  AddressSpaceReservations& operator=(const AddressSpaceReservations&) = delete;

  // False when the system refuses the block; what was reserved before stays.
  bool Reserve(uint64_t size);
  size_t GetCount() const { return regions_.size(); }
  uint64_t GetReservedBytes() const { return reserved_; }

 private:
  struct Region {
    void* start;
    uint64_t size;
  };
  std::vector<Region> regions_;
  uint64_t reserved_ = 0;
};

}  // namespace Kestrin
