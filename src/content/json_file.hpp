// Reading JSON data files with errors that name the file and the entry.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "content/load_error.hpp"
#include "runtime/files.hpp"

namespace wg {

// The whole file at `path` of `files`; throws LoadError naming it when it is missing or cannot
// be read (with the system's reason).
std::string read_data_file(const Files& files, std::string_view path);
// Parses the file at `path` of `files`; a missing file or a syntax error throws LoadError
// naming it as `files` names it.
nlohmann::json read_json_file(const Files& files, std::string_view path);
// A UTF-8 byte order mark at the start is taken as no part of the text, in every data file.
nlohmann::json parse_json_text(std::string_view text, const std::string& file);
std::string_view without_bom(std::string_view text);

// Typed field access: throws LoadError "FILE: WHERE: field 'KEY' ..." when missing or ill-typed.
const nlohmann::json& field(const nlohmann::json& obj, const char* key, const std::string& where);
std::string string_field(const nlohmann::json& obj, const char* key, const std::string& where);
double number_field(const nlohmann::json& obj, const char* key, const std::string& where);
const nlohmann::json& array_field(const nlohmann::json& obj, const char* key,
                                  const std::string& where);
const nlohmann::json& object_field(const nlohmann::json& obj, const char* key,
                                   const std::string& where);

}  // namespace wg
