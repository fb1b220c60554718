/*
 * Parses JSON text into a JsonValue tree using json-glib. Before parsing, the nesting depth is
 * measured on the raw text, so deeply nested input is rejected without reaching the parser. A
 * parsed document is converted node by node into JsonValue, recursing into arrays and objects.
 * Failures return nullopt with a message in error.
 */
#include "platform/json_document.h"

#include <json-glib/json-glib.h>

namespace platform {

namespace {

// How deep the text nests arrays and objects, outside its strings. The parser
// descends recursively, so a hostile text is measured before it is parsed.
int NestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  // Brackets inside strings are skipped, escaped quotes included: ["[[\"]"] nests only 1 deep.
  // Unbalanced closers can make depth negative, but only the deepest point counts.
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

JsonValue Convert(JsonNode* node) {
  JsonValue value;
  switch (json_node_get_node_type(node)) {
    case JSON_NODE_NULL: break;
    case JSON_NODE_VALUE: {
      const GType type = json_node_get_value_type(node);
      if (type == G_TYPE_BOOLEAN) {
        value.kind = JsonValue::Kind::Boolean;
        value.boolean = json_node_get_boolean(node);
      } else if (type == G_TYPE_STRING) {
        value.kind = JsonValue::Kind::Text;
        value.text = json_node_get_string(node);
      } else {
        // Every value that is neither boolean nor string, integers included, is read as a double.
        value.kind = JsonValue::Kind::Number;
        value.number = json_node_get_double(node);
      }
      break;
    }
    case JSON_NODE_ARRAY: {
      value.kind = JsonValue::Kind::Array;
      JsonArray* array = json_node_get_array(node);
      for (guint i = 0; i < json_array_get_length(array); ++i)
        value.items.push_back(Convert(json_array_get_element(array, i)));
      break;
    }
    case JSON_NODE_OBJECT: {
      value.kind = JsonValue::Kind::Object;
      JsonObjectIter iter;
      const gchar* name = nullptr;
      JsonNode* member = nullptr;
      json_object_iter_init(&iter, json_node_get_object(node));
      while (json_object_iter_next(&iter, &name, &member)) value.members[name] = Convert(member);
      break;
    }
  }
  return value;
}

}  // namespace

const JsonValue* JsonValue::Member(std::string_view name) const {
  const auto found = members.find(std::string(name));
  // The pointer is valid only while members is left unchanged.
  return found == members.end() ? nullptr : &found->second;
}

std::optional<JsonValue> ParseJson(std::string_view text, std::string& error, int maxDepth) {
  if (NestingDepth(text) > maxDepth) {
    error = "nested deeper than " + std::to_string(maxDepth) + " levels";
    return std::nullopt;
  }
  JsonParser* parser = json_parser_new_immutable();
  GError* failure = nullptr;
  std::optional<JsonValue> value;
  if (json_parser_load_from_data(parser, text.data(), static_cast<gssize>(text.size()), &failure)) {
    JsonNode* root = json_parser_get_root(parser);
    // A successful load without a root, as with empty text, is reported as "empty".
    if (root != nullptr) value = Convert(root);
    else error = "empty";
  } else {
    error = failure != nullptr ? failure->message : "no JSON";
    g_clear_error(&failure);
  }
  // Released only after Convert has copied everything out of the nodes the parser owns.
  g_object_unref(parser);
  return value;
}

}  // namespace platform
