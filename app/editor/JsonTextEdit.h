#pragma once
// Edits a value inside a JSON text in place: only the bytes of the changed value change, so a file authored
// by hand keeps its key order, spacing and line breaks. Arrays of the same length are edited element by
// element (a position [x, y, z] written over three lines keeps its lines).
#include <string>

#include <nlohmann/json.hpp>

namespace App {

// Sets the value at `pointer` (a JSON pointer such as "/children/3/components/0/speed"). When only the last
// key is missing, it is added at the end of its object, indented like the key before it. False with
// `error` set when the text is not valid JSON or the path does not lead into it.
bool SetJsonValue(std::string& text, const std::string& pointer, const nlohmann::json& value,
                  std::string& error);

// Floats written as the shortest decimal that reads back as the same float ("0.1", not
// "0.10000000149011612"), for values that come from float fields.
nlohmann::json ShortFloats(const nlohmann::json& value);

} // namespace App
