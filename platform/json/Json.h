#pragma once
// A parsed JSON document, read by paths of member names and array positions. The feeds read
// replies of web services with it; the JSON library (nlohmann-json) stays behind this header, so
// the system's code never sees its types or its exceptions.
//
// Reading never throws: a step that is missing, of the wrong kind or null gives nothing.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace json {

// One step of a path: a member of an object by name, or an element of an array by position.
using Step = std::variant<std::string_view, std::size_t>;

class Document {
 public:
  // The document in `text`, or nothing when `text` is not one whole JSON value (also when it
  // nests deeper than kMaxDepth, which no reply we read does).
  static std::optional<Document> Parse(std::string_view text);
  static constexpr int kMaxDepth = 64;

  bool IsObject() const;
  // The number at `path` (integers included), when it is one.
  std::optional<double> Number(std::initializer_list<Step> path) const;
  // The true/false at `path`, when it is one.
  std::optional<bool> Bool(std::initializer_list<Step> path) const;
  // The string at `path` (UTF-8), when it is one.
  std::optional<std::string> String(std::initializer_list<Step> path) const;
  // True when `path` leads to a value, null included.
  bool Has(std::initializer_list<Step> path) const;

 private:
  struct Tree;
  explicit Document(std::shared_ptr<const Tree> tree) : d(std::move(tree)) {}
  std::shared_ptr<const Tree> d;
};

}  // namespace json
