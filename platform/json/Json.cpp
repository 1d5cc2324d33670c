// Document over nlohmann-json, parsed without exceptions. Before the parser sees the text, one
// pass measures how deep its brackets nest, so a reply of a million "[" is turned away at once
// instead of building a million levels.
#include "platform/json/Json.h"

#include <nlohmann/json.hpp>

namespace json {

struct Document::Tree {
  nlohmann::json value;
};

namespace {

// How deep the arrays and objects of `text` nest, strings skipped (a bracket in a string counts
// for nothing); stops counting past `limit`.
int NestingDepth(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest && (deepest = depth) > limit) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

const nlohmann::json* Walk(const nlohmann::json& root, std::initializer_list<Step> path) {
  const nlohmann::json* at = &root;
  for (const Step& step : path) {
    if (const auto* name = std::get_if<std::string_view>(&step)) {
      if (!at->is_object()) return nullptr;
      const auto it = at->find(*name);
      if (it == at->end()) return nullptr;
      at = &*it;
    } else {
      const std::size_t index = std::get<std::size_t>(step);
      if (!at->is_array() || index >= at->size()) return nullptr;
      at = &(*at)[index];
    }
  }
  return at;
}

}  // namespace

std::optional<Document> Document::Parse(std::string_view text) {
  if (NestingDepth(text, kMaxDepth) > kMaxDepth) return std::nullopt;
  auto tree = std::make_shared<Tree>();
  tree->value = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (tree->value.is_discarded()) return std::nullopt;
  return Document(std::move(tree));
}

bool Document::IsObject() const {
  return d->value.is_object();
}

std::optional<double> Document::Number(std::initializer_list<Step> path) const {
  const nlohmann::json* v = Walk(d->value, path);
  if (!v || !v->is_number()) return std::nullopt;
  return v->get<double>();
}

std::optional<bool> Document::Bool(std::initializer_list<Step> path) const {
  const nlohmann::json* v = Walk(d->value, path);
  if (!v || !v->is_boolean()) return std::nullopt;
  return v->get<bool>();
}

std::optional<std::string> Document::String(std::initializer_list<Step> path) const {
  const nlohmann::json* v = Walk(d->value, path);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

bool Document::Has(std::initializer_list<Step> path) const {
  return Walk(d->value, path) != nullptr;
}

}  // namespace json
