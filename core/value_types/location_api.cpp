// The exported creators of coordinates and locations. No exception leaves them.
#include "api/location.h"
#include "base/boundary_guard.h"
#include "value_types/location_impl.h"

using namespace KestrinCore;

extern "C" {

GeoCoordinate* CreateGeoCoordinate(double latitude, double longitude) {
  return Guard("CreateGeoCoordinate", nullptr,
               [&]() -> GeoCoordinate* { return new GeoCoordinateImpl(latitude, longitude); });
}

Location* CreateLocation(const GeoCoordinate& coordinate) {
  return Guard("CreateLocation", nullptr,
               [&]() -> Location* { return new LocationImpl(coordinate); });
}

const GeoCoordinate* GetUnknownGeoCoordinate() {
  return Guard("GetUnknownGeoCoordinate", nullptr,
               [&]() -> const GeoCoordinate* { return &UnknownGeoCoordinate(); });
}

const Location* GetUnknownLocation() {
  return Guard("GetUnknownLocation", nullptr,
               [&]() -> const Location* { return &UnknownLocation(); });
}

}  // extern "C"
