// What the kind definitions of each subsystem may capture: data that lives as long as the app.
#pragma once

#include <filesystem>

#include "app/settings.hpp"
#include "learn/learn_content.hpp"
#include "learn/learn_tables.hpp"
#include "runtime/kind_registry.hpp"
#include "runtime/screen.hpp"
#include "screens/catalogue.hpp"

namespace wg {

struct KindContext {
  const std::filesystem::path& assets;
  KindRegistry& kinds;
  const ScreenList& screens;  // filled after the kinds are defined; read only by factories
  const Catalogue& catalogue;
  const LearnContent& learn;
  const LearnTables& learn_tables;
  const Settings& settings;
};

}  // namespace wg
