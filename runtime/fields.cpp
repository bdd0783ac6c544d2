/*
 * Converts a stored field to the form a caller asks for, and keeps the fields by name. Where the
 * stored form differs, number() and list() go through text(), so formatting and joining happen in
 * one place.
 */
#include "runtime/fields.h"

#include <cmath>

#include "runtime/debug.h"
#include "runtime/value.h"

namespace rt {

std::string FieldValue::text() const {
  if (const auto* s = std::get_if<std::string>(&v_)) return *s;
  if (const auto* n = std::get_if<double>(&v_)) return formatNumber(*n);
  if (const auto* l = std::get_if<std::vector<std::string>>(&v_)) {
    std::string out;
    // The comma goes before each entry but the first: "a" and "b" give "a,b".
    for (std::size_t i = 0; i < l->size(); ++i) out += (i ? "," : "") + (*l)[i];
    return out;
  }
  return {};
}

double FieldValue::number() const {
  if (const auto* n = std::get_if<double>(&v_)) return *n;
  if (!isSet()) return 0;
  auto n = toNumber(text());
  return n ? *n : std::nan("");
}

std::vector<std::string> FieldValue::list() const {
  if (const auto* l = std::get_if<std::vector<std::string>>(&v_)) return *l;
  if (!isSet()) return {};
  return {text()};
}

FieldValue FieldStore::get(const std::string& name) const {
  auto it = values_.find(name);
  if (it != values_.end()) return it->second;
  debugLine(name, "unset");
  return {};
}

void FieldStore::set(const std::string& name, FieldValue value) {
  // Storing an unset value removes the name, so has() and names() report only fields that hold
  // something.
  if (!value.isSet()) {
    values_.erase(name);
    return;
  }
  values_[name] = std::move(value);
}

std::vector<std::string> FieldStore::names() const {
  std::vector<std::string> out;
  out.reserve(values_.size());
  for (const auto& [name, value] : values_) out.push_back(name);
  return out;
}

}  // namespace rt
