// Every kind the app knows, by full name. A family ("letter_tile") turns its parameters
// ("a") into a component factory; the kind "letter_tile:a" is made on first request and
// lives as long as the registry.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/kind.hpp"

namespace wg {

class KindRegistry {
 public:
  // A factory for valid parameters, or an error text saying what is wrong with them.
  struct Made {
    Factory factory;
    std::string error;
  };
  using Maker = std::function<Made(const std::vector<std::string>& params)>;

  // Defines a family. `extends` is the full name of a kind that this family extends, or empty.
  void define(const std::string& family, const std::string& extends, Maker maker);

  // The kind with this full name, or nullptr with a reason in `error`.
  Kind* get(std::string_view name, std::string* error = nullptr);

  // Every kind made so far, by name.
  const std::unordered_map<std::string, std::unique_ptr<Kind>>& made() const { return kinds_; }

 private:
  struct Family {
    std::string extends;
    Maker maker;
  };
  std::map<std::string, Family, std::less<>> families_;
  std::unordered_map<std::string, std::unique_ptr<Kind>> kinds_;
};

}  // namespace wg
