#include "content/json_file.hpp"

namespace wg {

nlohmann::json parse_json_text(const std::string& text, const std::string& file) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // A syntax error, or a number beyond the range of a double (out_of_range).
    throw LoadError(file + ": not valid JSON: " + e.what());
  }
}

nlohmann::json read_json_file(const Files& files, std::string_view path) {
  const auto text = files.read(path);
  if (!text) throw LoadError(files.name(path) + ": cannot be read");
  return parse_json_text(*text, files.name(path));
}

const nlohmann::json& field(const nlohmann::json& obj, const char* key, const std::string& where) {
  if (!obj.is_object()) throw LoadError(where + ": expected an object");
  auto it = obj.find(key);
  if (it == obj.end()) throw LoadError(where + ": missing field '" + key + "'");
  return *it;
}

std::string string_field(const nlohmann::json& obj, const char* key, const std::string& where) {
  const auto& v = field(obj, key, where);
  if (!v.is_string()) throw LoadError(where + ": field '" + key + "' must be a string");
  return v.get<std::string>();
}

double number_field(const nlohmann::json& obj, const char* key, const std::string& where) {
  const auto& v = field(obj, key, where);
  if (!v.is_number()) throw LoadError(where + ": field '" + key + "' must be a number");
  return v.get<double>();
}

const nlohmann::json& array_field(const nlohmann::json& obj, const char* key,
                                  const std::string& where) {
  const auto& v = field(obj, key, where);
  if (!v.is_array()) throw LoadError(where + ": field '" + key + "' must be an array");
  return v;
}

const nlohmann::json& object_field(const nlohmann::json& obj, const char* key,
                                   const std::string& where) {
  const auto& v = field(obj, key, where);
  if (!v.is_object()) throw LoadError(where + ": field '" + key + "' must be an object");
  return v;
}

}  // namespace wg
