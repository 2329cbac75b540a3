// The pixel sizes pictures are rasterised at. A size is rounded up to the next bucket, at most
// about 6 % larger (4 px steps below 128), so a component that wiggles or grows reuses a few
// rasters instead of making a new one every frame; the raster is drawn scaled down the rest.
#pragma once

namespace wg {

// The bucket for a size of `pixels` (fractions round up); 0 for nothing to draw.
int size_bucket(double pixels);

}  // namespace wg
