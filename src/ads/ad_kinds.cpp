#include "ads/ad_kinds.hpp"

namespace wg {

void define_ad_kinds(const KindContext&) {}

}  // namespace wg
