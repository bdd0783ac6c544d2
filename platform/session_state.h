#pragma once
#include <string>

namespace platform {

// The shell's session fields that loaded movies read; all text. Owned by the
// shell for the whole run; a lesson page writes back only the step list.
struct SessionState {
  std::string idUsuarioApp;                // the child's platform id
  std::string v_cursoApp;                  // course id
  std::string v_id_unidadApp;              // unit id
  std::string v_id_moduloApp;              // module id of the lesson or quiz being played
  std::string v_id_unidad_moduloApp;       // unit-module id
  std::string urlIxoSoapApp;               // the child's platform endpoint
  std::string v_modulo_pasosLeccionesApp;  // the current lesson's step list

  void clear() { *this = SessionState{}; }
};

}  // namespace platform
