/*
 * Turns the children of an answer's return element into records by position, and tests field texts
 * as flags, numbers or step lists. The record readers keep a missing child as no value, distinct
 * from an empty text, since the tests treat the two differently; the step-list answer folds a
 * missing child into empty text. Flags and page numbers go through the runtime's reading of text
 * as a number, so "1.0" and "1" agree.
 */
#include "platform/records.h"

#include <iterator>

#include "runtime/value.h"

namespace platform {

bool isOne(const Value& v) { return v && rt::isOn(*v); }

bool isZero(const Value& v) { return v && rt::readsAs(*v, 0.0); }

bool equalsText(const Value& v, std::string_view text) { return v && *v == text; }

std::string textOr(const Value& v, std::string_view fallback) { return v ? *v : std::string(fallback); }

Value AnswerNode::field(std::size_t i) const {
  if (const AnswerNode* c = child(i)) return c->value();
  return std::nullopt;
}

std::optional<LoginRecord> readLoginRecord(const AnswerNode& ret) {
  LoginRecord r;
  r.valida = ret.field(0);
  r.mensaje = ret.field(1);
  // A refused login still gives a record, carrying the message and leaving the data fields without
  // value.
  if (!r.accepted()) return r;
  const AnswerNode* datos = ret.child(2);
  if (!datos) return std::nullopt;  // the group whose children are read is missing
  r.nombreApellido = datos->field(0);
  r.colegio = datos->field(1);
  r.mensajeFlag = datos->field(2);
  r.contenidoMensaje = datos->field(3);
  r.vozFlag = datos->field(4);
  r.vozUrl = datos->field(5);
  return r;
}

namespace {

// Fills a record where it lies: a unit's list may hold thousands.
void fillModuleRecord(ModuleRecord& r, const AnswerNode& m) {
  // The array order is the child position, 0 to 9: moving an entry would fill that field from
  // another child.
  Value* fields[] = {&r.cod_modulo,     &r.id_modulo,      &r.id_unidad_modulo,       &r.tipo_modulo,
                     &r.cursar_modulo,  &r.modulo_cursado, &r.modulo_puntaje_usuario, &r.modulo_puntaje_total,
                     &r.modulo_aprobado, &r.modulo_pasos};
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    if (const AnswerNode* c = m.child(i)) fields[i]->emplace(c->value());
  }
}

}  // namespace

ModuleRecord readModuleRecord(const AnswerNode& m) {
  ModuleRecord r;
  fillModuleRecord(r, m);
  return r;
}

UnitRecord readUnitRecord(const AnswerNode& ret) {
  UnitRecord r;
  r.curso = ret.field(0);
  r.id_unidad = ret.field(1);
  r.unidad_libre = ret.field(2);
  r.cursar_unidad = ret.field(3);
  r.aprueba_post_test = ret.field(4);
  if (const AnswerNode* list = ret.child(5)) {
    // A list without children still gives a present, empty vector. Index i stays below
    // childCount(), so child(i) is not null here.
    std::vector<ModuleRecord>& mods = r.modulos.emplace(list->childCount());
    for (std::size_t i = 0; i < mods.size(); ++i) fillModuleRecord(mods[i], *list->child(i));
  }
  return r;
}

std::string readStepListAnswer(const AnswerNode& ret) { return textOr(ret.field(1)); }

namespace StepList {

unsigned count(const Value& list) {
  if (!list || *list == "0") return 0;
  // Pieces are one more than commas: "1,2,5" has two commas and counts 3.
  unsigned n = 1;
  for (char c : *list) {
    if (c == ',') ++n;
  }
  return n;
}

std::string text(const Value& list) { return list ? *list : std::string("0"); }

bool marks(std::string_view list, int page) {
  // Without the lower bound, page 0 would match an empty piece.
  if (page < 1 || page > 12) return false;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = list.find(',', start);
    std::string_view piece = list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    // An empty piece reads as 0 and so marks no page.
    if (rt::readsAs(piece, static_cast<double>(page))) return true;
    if (comma == std::string_view::npos) return false;
    start = comma + 1;
  }
}

}  // namespace StepList

}  // namespace platform
