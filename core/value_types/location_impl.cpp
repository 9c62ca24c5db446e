#include "value_types/location_impl.h"

namespace KestrinCore {

bool GeoCoordinateImpl::Equals(const GeoCoordinate& other) const {
  if (IsUnknown() || other.IsUnknown()) return false;
  return latitude_.GetValue() == other.GetLatitude().GetValue() &&
         longitude_.GetValue() == other.GetLongitude().GetValue();
}

bool LocationImpl::Equals(const Location& other) const {
  if (IsUnknown() || other.IsUnknown()) return false;
  return coordinate_->Equals(other.GetCoordinate());
}

const GeoCoordinateImpl& UnknownGeoCoordinate() {
  static const GeoCoordinateImpl* const instance = new GeoCoordinateImpl();
  return *instance;
}

const LocationImpl& UnknownLocation() {
  static const LocationImpl* const instance = new LocationImpl(UnknownGeoCoordinate());
  return *instance;
}

}  // namespace KestrinCore
