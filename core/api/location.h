// Geographic coordinates and the locations that Location values hold, with their exported
// creators and the shared unknown instances.
#pragma once

#include "api/destroyable.h"
#include "api/export.h"
#include "api/mixins.h"
#include "api/nullable.h"

namespace KestrinCore {

// A latitude and longitude in degrees, each possibly absent; no range is checked. Equality is
// false as soon as either side is unknown, so an unknown coordinate equals nothing, itself
// included.
class GeoCoordinate : public Destroyable,
                      public Cloneable<GeoCoordinate>,
                      public Equatable<GeoCoordinate> {
 public:
  void Destroy() override = 0;
  ~GeoCoordinate() override = default;
  virtual Nullable<double> GetLatitude() const = 0;
  virtual Nullable<double> GetLongitude() const = 0;
  // True when the latitude or the longitude is absent.
  virtual bool IsUnknown() const = 0;
};

// Wraps one coordinate of its own; unknown, and equal to nothing, when the coordinate is.
class Location : public Destroyable, public Cloneable<Location>, public Equatable<Location> {
 public:
  void Destroy() override = 0;
  ~Location() override = default;
  // Owned by the location.
  virtual const GeoCoordinate& GetCoordinate() const = 0;
  virtual bool IsUnknown() const = 0;
};

}  // namespace KestrinCore

extern "C" {

// New objects that the caller destroys; null only when one could not be made.
KESTRIN_CORE_API KestrinCore::GeoCoordinate* CreateGeoCoordinate(double latitude, double longitude);
// A location holding a clone of the coordinate.
KESTRIN_CORE_API KestrinCore::Location* CreateLocation(
    const KestrinCore::GeoCoordinate& coordinate);

// Shared instances that stay the library's.
KESTRIN_CORE_API const KestrinCore::GeoCoordinate* GetUnknownGeoCoordinate();
KESTRIN_CORE_API const KestrinCore::Location* GetUnknownLocation();
}
