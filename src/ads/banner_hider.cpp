#include "ads/banner_hider.hpp"

#include "runtime/runtime.hpp"

namespace wg {

void banner_hider::on_create(Runtime& rt) {
  rt.ads().banner_hide();
}

}  // namespace wg
