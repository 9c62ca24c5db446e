#pragma once

#include <memory>

#include "api/location.h"
#include "api/object_deleter.h"

namespace KestrinCore {

class GeoCoordinateImpl : public GeoCoordinate {
 public:
  // The unknown coordinate: both parts absent.
  GeoCoordinateImpl() = default;
  GeoCoordinateImpl(double latitude, double longitude)
      : latitude_(latitude), longitude_(longitude) {}
  GeoCoordinateImpl(Nullable<double> latitude, Nullable<double> longitude)
      : latitude_(latitude), longitude_(longitude) {}

  void Destroy() override { delete this; }
  Nullable<double> GetLatitude() const override { return latitude_; }
  Nullable<double> GetLongitude() const override { return longitude_; }
  bool IsUnknown() const override { return latitude_.IsNull() || longitude_.IsNull(); }

  GeoCoordinate* Clone() const override { return new GeoCoordinateImpl(latitude_, longitude_); }
  bool Equals(const GeoCoordinate& other) const override;

 private:
  Nullable<double> latitude_;
  Nullable<double> longitude_;
};

class LocationImpl : public Location {
 public:
  // Keeps a clone of the coordinate.
  explicit LocationImpl(const GeoCoordinate& coordinate) : coordinate_(coordinate.Clone()) {}

  void Destroy() override { delete this; }
  const GeoCoordinate& GetCoordinate() const override { return *coordinate_; }
  bool IsUnknown() const override { return coordinate_->IsUnknown(); }

  Location* Clone() const override { return new LocationImpl(*coordinate_); }
  bool Equals(const Location& other) const override;

 private:
  DestroyingPtr<GeoCoordinate> coordinate_;
};

// One of each per process, made on first use and kept until the library unloads.
const GeoCoordinateImpl& UnknownGeoCoordinate();
const LocationImpl& UnknownLocation();

}  // namespace KestrinCore
