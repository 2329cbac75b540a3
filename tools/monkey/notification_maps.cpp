#include "notification_maps.hpp"

#include <array>
#include <string>
#include <string_view>

#include "runtime/ad_notifications.hpp"

namespace wg::monkey {

namespace {

constexpr std::array<std::string_view, 8> known_types{
    ad_notice::initialised,
    ad_notice::banner_loaded,
    ad_notice::banner_load_failed,
    ad_notice::interstitial_loaded,
    ad_notice::interstitial_load_failed,
    ad_notice::interstitial_shown,
    ad_notice::interstitial_show_failed,
    ad_notice::interstitial_dismissed,
};

// Near misses and strangers: another case, a blank, an empty name, a type of another service,
// bytes that are not UTF-8.
const std::array<std::string, 9> odd_types{
    "Initialised",
    "INTERSTITIAL_DISMISSED",
    "initialised ",
    "",
    "reward_earned",
    "banner_clicked",
    "interstitial_dismissed\n",
    std::string("\xff\xfe", 2),
    std::string("initi\xc3\x28lised", 12),
};

std::size_t pick(std::mt19937_64& rng, std::size_t n) {
  return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
}

nlohmann::json odd_value(std::mt19937_64& rng) {
  switch (pick(rng, 8)) {
    case 0:
      return nullptr;
    case 1:
      return 7;
    case 2:
      return -0.5;
    case 3:
      return true;
    case 4:
      return nlohmann::json::array({"initialised"});
    case 5:
      return {{"type", "initialised"}};
    case 6:
      return std::string("\x80", 1);
    default:
      return 1e300;
  }
}

// Keys a real service adds beside the type.
void add_extras(nlohmann::json& map, std::mt19937_64& rng) {
  const std::size_t n = pick(rng, 4);
  for (std::size_t i = 0; i < n; ++i) {
    switch (pick(rng, 5)) {
      case 0:
        map["reason"] = "no fill";
        break;
      case 1:
        map["code"] = static_cast<int>(pick(rng, 10)) - 3;
        break;
      case 2:
        map["extra"] = {{"n", nlohmann::json::array({1, 2.5})}};
        break;
      case 3:
        map[std::string("k\xe9y", 3)] = odd_value(rng);
        break;
      default:
        map["Type"] = "initialised";
        break;
    }
  }
}

}  // namespace

nlohmann::json random_notification(std::mt19937_64& rng) {
  nlohmann::json map = nlohmann::json::object();
  const std::size_t what = pick(rng, 20);
  if (what < 11) {
    map["type"] = known_types[pick(rng, known_types.size())];
  } else if (what < 14) {
    map["type"] = odd_types[pick(rng, odd_types.size())];
  } else if (what < 16) {
    map["type"] = odd_value(rng);
  } else if (what < 19) {
    // No "type" at all: nothing may come of it.
  } else {
    return odd_value(rng);
  }
  if (pick(rng, 3) == 0) add_extras(map, rng);
  return map;
}

}  // namespace wg::monkey
