#pragma once
// The records the platform's answers carry, read by child position.
//
// Every answer is walked the same way: the document's root element, its child
// 0, that child's child 0, and that child's child 0 is the operation's return
// element; its children are the record's fields, counted from 0. Names and
// namespaces are never looked at. Comments, processing instructions and text
// that is only white space are no children.
//
// A field is a `Value`: the text of the node at that position, or no value at
// all when the position is missing. Flags and numbers stay text and are tested
// as numbers with isOne / isZero.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A field of an answer: std::nullopt when the element was not there.
using Value = std::optional<std::string>;

// On: the text reads as the number 1 ("1", "1.0", " 1 "). Off for "", "0", a
// word, and for a missing field.
bool isOne(const Value& v);
// The text reads as 0; the empty text reads as 0. A missing field is not 0,
// and neither is a text that is no number.
bool isZero(const Value& v);
// Exact comparison with a fixed text; a missing field equals no text, not even "".
bool equalsText(const Value& v, std::string_view text);
// The text, or "" when the field is missing (for display and copying).
std::string textOr(const Value& v, std::string_view fallback = "");

struct AnswerTree;

// One node of an answer as the parser kept it: an element, or a text (plain or
// character data) with content. Nodes belong to their answer: they are reached
// from SoapAnswer::returnElement, live as long as that answer or a copy of it,
// and are never copied out of it.
class AnswerNode {
 public:
  AnswerNode(const AnswerNode&) = delete;
  AnswerNode& operator=(const AnswerNode&) = delete;

  bool element() const { return kind() == kElement; }
  // A text node's text. An element's value: the text it holds; an element
  // that holds elements has its own markup as value, which reads as no number
  // and no page number. Put together when asked for, never kept.
  std::string value() const;
  std::size_t childCount() const { return bits_ & kCountBits; }
  const AnswerNode* child(std::size_t i) const { return i < childCount() ? first_ + i : nullptr; }
  std::span<const AnswerNode> children() const { return {first_, childCount()}; }
  // The value of child i, or no value when there is no such child.
  Value field(std::size_t i) const;

 private:
  friend struct AnswerTree;
  enum Kind : std::uint32_t { kElement, kText, kCharacterData };
  static constexpr std::uint32_t kCountBits = (1u << 29) - 1, kEscaped = 1u << 31;
  AnswerNode(const char* written, const AnswerNode* first, std::uint32_t size, std::uint32_t bits)
      : written_(written), first_(first), size_(size), bits_(bits) {}
  Kind kind() const { return static_cast<Kind>((bits_ >> 29) & 3); }
  bool escaped() const { return bits_ & kEscaped; }

  // A text: its characters as written. An element: its markup as written,
  // from its start tag to its end tag.
  const char* written_;
  const AnswerNode* first_;  // an element's children lie side by side
  std::uint32_t size_;       // of what is written
  // An element's children (29 bits), the kind (2), whether a text has
  // references or carriage returns to replace (1).
  std::uint32_t bits_;
};

// The return element of `login`.
struct LoginRecord {
  Value valida;   // 0: acceptance flag, 1 = accepted
  Value mensaje;  // 1: the child's platform id when accepted, the platform's message when refused
  // 2: the child's data, read only when the login was accepted.
  Value nombreApellido;    // 2.0 first and last name
  Value colegio;           // 2.1 the school's name
  Value mensajeFlag;       // 2.2 1 = a platform message waits
  Value contenidoMensaje;  // 2.3 the message, HTML text
  Value vozFlag;           // 2.4 1 = offer the voice link
  Value vozUrl;            // 2.5 the voice link's address

  bool accepted() const { return isOne(valida); }
};

// One module of the unit's module list: ten children read by position.
struct ModuleRecord {
  Value cod_modulo;              // 0 module code
  Value id_modulo;               // 1 module id, handed to the movie that plays it
  Value id_unidad_modulo;        // 2 unit-module id, handed to the movie that plays it
  Value tipo_modulo;             // 3 module type
  Value cursar_modulo;           // 4 1: to be taken now
  Value modulo_cursado;          // 5 1: taken
  Value modulo_puntaje_usuario;  // 6 the child's score
  Value modulo_puntaje_total;    // 7 the module's total score
  Value modulo_aprobado;         // 8 1: passed
  Value modulo_pasos;            // 9 the lesson's step list; may be missing
};

// The return element of `obtieneDatosModulo`.
struct UnitRecord {
  Value curso;              // 0 course id; present and "" means no course
  Value id_unidad;          // 1 unit id
  Value unidad_libre;       // 2 0: modules open one after the other
  Value cursar_unidad;      // 3 1: the child may take the unit
  Value aprueba_post_test;  // 4 carried; nothing decides on it
  // 5: every module of the unit in the platform's order; nullopt when the list
  // is missing (callers treat that as they need: the menus as an unreadable answer).
  std::optional<std::vector<ModuleRecord>> modulos;

  // true when `curso` is present and its text is empty.
  bool cursoEmpty() const { return equalsText(curso, ""); }
};

// Readers from the return element. The login reader gives nullopt (unreadable)
// when the login was accepted but the group of the child's data is missing.
std::optional<LoginRecord> readLoginRecord(const AnswerNode& ret);
UnitRecord readUnitRecord(const AnswerNode& ret);
ModuleRecord readModuleRecord(const AnswerNode& module);
// The `registraTiempo` answer: child 1 of the return element, the lesson's new
// step list; "" when there is no child 1.
std::string readStepListAnswer(const AnswerNode& ret);

// The pages of one lesson already done: page numbers joined by commas, "0" for none.
namespace StepList {
// The menu's count: 0 for a missing list or exactly "0"; otherwise the number
// of pieces between commas, empty pieces and repeats included ("" counts 1,
// "1,2," counts 3).
unsigned count(const Value& list);
// The text a module's step list is taken as: its text, or "0" when missing.
std::string text(const Value& list);
// Whether page (1 to 12) is marked: some piece, read as a number, equals it
// ("1, 2" marks 1 and 2; "03" marks 3; "13", "" and words mark nothing).
bool marks(std::string_view list, int page);
}  // namespace StepList

}  // namespace platform
