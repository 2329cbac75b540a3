// The pixel sizes pictures are rasterised at. A size is rounded up to the next bucket, at most
// about 6 % larger (4 px steps below 128), so a component that wiggles or grows reuses a few
// rasters instead of making a new one every frame; the raster is drawn scaled down the rest.
// Every raster also keeps within a budget of pixels, whatever size a layer is drawn at.
#pragma once

namespace wg {

// The bucket for a size of `pixels` (fractions round up); 0 for nothing to draw.
int size_bucket(double pixels);

// The most a raster may hold: pixels on its longer side, and pixels in all.
struct RasterBudget {
  int side = 0;
  double pixels = 0;
};

struct RasterSize {
  int w = 0, h = 0;
  bool operator==(const RasterSize&) const = default;
};

// Whether a raster of w x h pixels keeps within the budget.
bool fits(double w, double h, const RasterBudget& budget);
// A raster size for w x h pixels: whole pixels, at least 1 a side, the sides rounded up when
// that fits the budget, else both made smaller by one factor until they fit. Sizes that are
// not finite numbers above 0 give 0 x 0.
RasterSize within(double w, double h, const RasterBudget& budget);

}  // namespace wg
