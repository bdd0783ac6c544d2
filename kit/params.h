#pragma once
// Behaviour params read with the package table reader, so a kind's bad params
// fail the load as every table does: "file: classes.X.params: field: reason".
// A kind writes one reader for its params; the same reader checks them at
// load time and gives them to the binder.
#include <functional>

#include <nlohmann/json.hpp>

#include "runtime/behaviour_registry.h"
#include "runtime/table_reader.h"

namespace kit {

// The reader a kind's params are read with (its faults name the params' own fields).
const rt::TableReader& paramsReader();

// "field: reason" of a fault raised by paramsReader().
std::string problemOf(const rt::PackageError& e);

// A load-time check that runs the kind's reader and keeps what it finds wrong.
template <class Read>
rt::BehaviourRegistry::ParamsCheck paramsCheck(Read read) {
  return [read](const nlohmann::json& params) -> std::string {
    try {
      read(paramsReader(), params);
    } catch (const rt::PackageError& e) {
      return problemOf(e);
    }
    return {};
  };
}

}  // namespace kit
