#include "ads/banner_loader.hpp"

#include "runtime/runtime.hpp"

namespace wg {

void banner_loader::on_create(Runtime& rt) {
  rt.ads().banner_create(banner_type, second);
}

}  // namespace wg
