#include "value_types/location_impl.h"
#include "api/object_deleter.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "api/location.h"

namespace KestrinCore {
namespace {

template <class T>
using Owned = DestroyingPtr<T>;

Owned<Location> MakeLocation(double latitude, double longitude) {
  Owned<GeoCoordinate> c(CreateGeoCoordinate(latitude, longitude));
  return Owned<Location>(CreateLocation(*c));
}

TEST(LocationTest, UnknownCoordinatesAndLocations) {
  Owned<GeoCoordinate> known(CreateGeoCoordinate(48.1, 11.5));
  EXPECT_FALSE(known->IsUnknown());
  EXPECT_DOUBLE_EQ(known->GetLatitude().GetValue(), 48.1);
  EXPECT_DOUBLE_EQ(known->GetLongitude().GetValue(), 11.5);

  const GeoCoordinate& unknown = *GetUnknownGeoCoordinate();
  EXPECT_TRUE(unknown.IsUnknown());
  EXPECT_EQ(GetUnknownGeoCoordinate(), &unknown);
  EXPECT_THROW(unknown.GetLatitude().GetValue(), std::runtime_error);
  EXPECT_EQ(unknown.GetLatitude().GetValueOr(7), 7);

  Owned<Location> fromUnknown(CreateLocation(unknown));
  EXPECT_TRUE(fromUnknown->IsUnknown());
  EXPECT_TRUE(GetUnknownLocation()->IsUnknown());
  EXPECT_EQ(GetUnknownLocation(), GetUnknownLocation());

  // Only one part absent is unknown as well.
  GeoCoordinateImpl half(Nullable<double>(1.0), Nullable<double>());
  EXPECT_TRUE(half.IsUnknown());
  EXPECT_TRUE(LocationImpl(half).IsUnknown());
}

TEST(LocationTest, EqualityNeedsTwoKnownEqualCoordinates) {
  const double nan = std::nan("");
  struct Case {
    double lat1, lon1, lat2, lon2;
    bool equal;
  };
  const Case cases[] = {
      {1.0, 2.0, 1.0, 2.0, true},  {1.0, 2.0, 1.0, 2.5, false},
      {1.0, 2.0, 1.5, 2.0, false}, {-0.0, 0.0, 0.0, -0.0, true},
      {nan, 2.0, nan, 2.0, false}, {1e300, -1e300, 1e300, -1e300, true},
  };
  for (const Case& c : cases) {
    Owned<GeoCoordinate> a(CreateGeoCoordinate(c.lat1, c.lon1));
    Owned<GeoCoordinate> b(CreateGeoCoordinate(c.lat2, c.lon2));
    EXPECT_EQ(a->Equals(*b), c.equal) << c.lat1 << "," << c.lon1;
    EXPECT_EQ(*a == *b, c.equal);
    EXPECT_EQ(*a != *b, !c.equal);
    EXPECT_EQ(MakeLocation(c.lat1, c.lon1)->Equals(*MakeLocation(c.lat2, c.lon2)), c.equal);
  }

  // An unknown coordinate or location equals nothing, not even itself.
  const GeoCoordinate& unknown = *GetUnknownGeoCoordinate();
  EXPECT_FALSE(unknown.Equals(unknown));
  EXPECT_FALSE(GetUnknownLocation()->Equals(*GetUnknownLocation()));
  Owned<GeoCoordinate> known(CreateGeoCoordinate(0, 0));
  EXPECT_FALSE(known->Equals(unknown));
  EXPECT_FALSE(unknown.Equals(*known));
}

TEST(LocationTest, ClonesAreIndependentCopies) {
  Owned<GeoCoordinate> c(CreateGeoCoordinate(-33.9, 151.2));
  Owned<Location> location(CreateLocation(*c));
  EXPECT_NE(&location->GetCoordinate(), c.get());
  c.reset();
  Owned<Location> clone(location->Clone());
  EXPECT_NE(&clone->GetCoordinate(), &location->GetCoordinate());
  EXPECT_TRUE(clone->Equals(*location));
  EXPECT_DOUBLE_EQ(clone->GetCoordinate().GetLatitude().GetValue(), -33.9);
  Owned<GeoCoordinate> unknownClone(GetUnknownGeoCoordinate()->Clone());
  EXPECT_TRUE(unknownClone->IsUnknown());
}

}  // namespace
}  // namespace KestrinCore
