// The exported creators of coordinates and locations. No exception leaves them.
#include "api/location.h"
#include "value_types/location_impl.h"

using namespace KestrinCore;

extern "C" {

GeoCoordinate* CreateGeoCoordinate(double latitude, double longitude) {
  try {
    return new GeoCoordinateImpl(latitude, longitude);
  } catch (...) {
    return nullptr;
  }
}

Location* CreateLocation(const GeoCoordinate* coordinate) {
  try {
    return new LocationImpl(coordinate ? *coordinate : UnknownGeoCoordinate());
  } catch (...) {
    return nullptr;
  }
}

const GeoCoordinate* GetUnknownGeoCoordinate() {
  try {
    return &UnknownGeoCoordinate();
  } catch (...) {
    return nullptr;
  }
}

const Location* GetUnknownLocation() {
  try {
    return &UnknownLocation();
  } catch (...) {
    return nullptr;
  }
}

}  // extern "C"
