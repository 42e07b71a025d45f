// A small JSON reader for the lines of a teaching trace (one object a line).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace course {

struct JsonValue {
  enum class Kind { Null, Bool, Number, Text, List, Object } kind = Kind::Null;
  bool truth = false;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> fields;

  // The field of an object, or nullptr.
  const JsonValue* Field(std::string_view name) const;
};

// The value the whole text holds, or nullopt if it is not one well-formed JSON value.
std::optional<JsonValue> ParseJson(std::string_view text);

}  // namespace course
