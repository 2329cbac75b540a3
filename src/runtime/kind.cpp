#include "runtime/kind.hpp"

#include "runtime/component.hpp"

namespace wg {

std::unique_ptr<Component> Kind::make() const {
  return factory_(*this);
}

}  // namespace wg
