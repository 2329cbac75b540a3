#include "runtime/ad_service.hpp"

#include <nlohmann/json.hpp>

namespace wg {

std::vector<nlohmann::json> AdService::take_notifications() {
  return {};
}

}  // namespace wg
