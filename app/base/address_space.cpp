#include "base/address_space.h"

#include <sys/mman.h>

namespace Kestrin {

AddressSpaceReservations::~AddressSpaceReservations() {
  for (const Region& region : regions_) ::munmap(region.start, region.size);
}

bool AddressSpaceReservations::Reserve(uint64_t size) {
  // No access and no swap reserved: the pages are never committed.
  void* start =
      ::mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (start == MAP_FAILED) return false;
  regions_.push_back({start, size});
  reserved_ += size;
  return true;
}

}  // namespace Kestrin
