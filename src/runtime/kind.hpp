// A kind of component: its full name with parameters ("quiz_slot:easy:s:3"), the kind it
// extends, its picture, and how to make a component of it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/geometry.hpp"
#include "runtime/picture.hpp"

namespace wg {

class Component;
class Kind;

using Factory = std::function<std::unique_ptr<Component>(const Kind&)>;

class Kind {
 public:
  Kind(std::string name, std::string family, const Kind* extends, Factory factory)
      : name_(std::move(name)),
        family_(std::move(family)),
        extends_(extends),
        factory_(std::move(factory)) {}

  const std::string& name() const { return name_; }
  // The kind's own name without parameters ("quiz_slot").
  const std::string& family() const { return family_; }
  const Kind* extends() const { return extends_; }
  const Picture& picture() const { return picture_; }
  void set_picture(Picture p) {
    picture_ = std::move(p);
    has_picture_ = true;
  }
  bool has_picture() const { return has_picture_; }

  // True for this kind and every kind that extends it.
  bool is_a(const Kind& other) const {
    for (const Kind* k = this; k; k = k->extends_) {
      if (k == &other) return true;
    }
    return false;
  }

  // The scenario runner's pattern: the name itself, the name followed by ':' and parameters,
  // or a kind that this one extends, by the same rule.
  bool matches(std::string_view pattern) const {
    for (const Kind* k = this; k; k = k->extends_) {
      const std::string& n = k->name_;
      if (n == pattern) return true;
      if (n.size() > pattern.size() && n.compare(0, pattern.size(), pattern) == 0 &&
          n[pattern.size()] == ':')
        return true;
    }
    return false;
  }

  std::unique_ptr<Component> make() const;

 private:
  std::string name_;
  std::string family_;
  const Kind* extends_;
  Factory factory_;
  Picture picture_;
  bool has_picture_ = false;
};

}  // namespace wg
