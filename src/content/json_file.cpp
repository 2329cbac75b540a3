#include "content/json_file.hpp"

#include "content/file_fault.hpp"
#include "content/shown.hpp"

namespace wg {

std::string_view without_bom(std::string_view text) {
  constexpr std::string_view bom = "\xef\xbb\xbf";
  if (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());
  return text;
}

nlohmann::json parse_json_text(std::string_view text, const std::string& file) {
  try {
    return nlohmann::json::parse(without_bom(text));
  } catch (const nlohmann::json::exception& e) {
    // A syntax error, or a number beyond the range of a double (out_of_range). The library
    // quotes the token it stopped at, which may be long or hold any byte.
    throw LoadError(file + ": not valid JSON: " + shown(e.what()));
  }
}

std::string read_data_file(const Files& files, std::string_view path) {
  auto text = files.read(path);
  if (!text) throw LoadError(files.name(path) + ": " + unreadable(files, path));
  return std::move(*text);
}

nlohmann::json read_json_file(const Files& files, std::string_view path) {
  return parse_json_text(read_data_file(files, path), files.name(path));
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
