// Random advert notifications for the monkey: every "type" the service sends, and the odd
// ones a service might hand over: unknown or differently cased types, types that are not text,
// maps without "type", extra keys, text that is not valid UTF-8, and values that are no map.
#pragma once

#include <nlohmann/json.hpp>
#include <random>

namespace wg::monkey {

nlohmann::json random_notification(std::mt19937_64& rng);

}  // namespace wg::monkey
