# The one list of activity and game kinds. A kind folder (activities/<kind>/ or
# games/<kind>/) holds its engine, its table reader, its clip kinds and a
# register.h/.cpp whose <kind>::registerKind adds them to the registries (the
# namespace is the folder's name). Its CMakeLists.txt is one call:
#
#   course_kind(ACTIVITY pickOne PLAY makePickOnePlay LISTEN listenPickOnePlay LIBRARIES course_kit)
#
# ACTIVITY is the name a page's row gives in `activity` (left out by a kind that
# only adds clip kinds), PLAY the scripted child's maker for such a page, LISTEN
# the maker of the child who plays it by what it hears (left out where the
# kind's play reads no right answer, so the same play serves), and LIBRARIES
# what else the kind links. The call makes the library
# course_<family>_<kind> and appends the kind to the list from which the build
# writes the application's registration and the scripted child's plays and takes
# the test programs' sources (tests/<family>/<kind>/*_test.cpp) and link lines.
function(course_kind)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "ACTIVITY;PLAY;LISTEN" "LIBRARIES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "course_kind: unknown arguments ${arg_UNPARSED_ARGUMENTS} in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  if(arg_ACTIVITY AND NOT arg_PLAY)
    message(FATAL_ERROR "course_kind: ${CMAKE_CURRENT_SOURCE_DIR} names the activity ${arg_ACTIVITY} "
                        "but no PLAY for the scripted child")
  endif()
  _course_kind_library("${arg_LIBRARIES}")
  if(NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/register.h")
    message(FATAL_ERROR "course_kind: ${CMAKE_CURRENT_SOURCE_DIR} has no register.h")
  endif()
  set(id "${family}/${kind}")
  set_property(GLOBAL APPEND PROPERTY COURSE_KINDS "${id}")
  set_property(GLOBAL APPEND PROPERTY COURSE_KINDS_${family} "${id}")
  set_property(GLOBAL PROPERTY COURSE_KIND_ACTIVITY_${family}_${kind} "${arg_ACTIVITY}")
  set_property(GLOBAL PROPERTY COURSE_KIND_PLAY_${family}_${kind} "${arg_PLAY}")
  set_property(GLOBAL PROPERTY COURSE_KIND_LISTEN_${family}_${kind} "${arg_LISTEN}")
  set(tests_dir "${CMAKE_SOURCE_DIR}/tests/${family}/${kind}")
  file(GLOB tests CONFIGURE_DEPENDS "${tests_dir}/*_test.cpp")
  file(GLOB plays CONFIGURE_DEPENDS "${tests_dir}/*_play.cpp")
  set_property(GLOBAL APPEND PROPERTY COURSE_KIND_TESTS_${family} ${tests})
  set_property(GLOBAL APPEND PROPERTY COURSE_KIND_PLAY_SOURCES ${plays})
endfunction()

# What several kinds of a family share and no page names (the star rounds of
# four games): a library the kinds link, in the list of folders but not of kinds.
function(course_kind_part)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "LIBRARIES")
  _course_kind_library("${arg_LIBRARIES}")
  set_property(GLOBAL APPEND PROPERTY COURSE_KIND_PARTS "${family}/${kind}")
endfunction()

# The library of the current kind folder; sets kind and family in the caller.
macro(_course_kind_library libraries)
  get_filename_component(kind "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  get_filename_component(parent "${CMAKE_CURRENT_SOURCE_DIR}" DIRECTORY)
  get_filename_component(family "${parent}" NAME)
  set(target "course_${family}_${kind}")
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC course_player course_platform course_runtime ${libraries})
  set_property(GLOBAL APPEND PROPERTY COURSE_KIND_LIBRARIES ${target})
endmacro()

# Adds every kind folder below the current one; a folder that declares itself
# neither a kind nor a kind part stops the configuration, so no kind is built
# and left out of the list.
function(course_kind_folders)
  get_filename_component(family "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  file(GLOB entries LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/*")
  foreach(entry ${entries})
    if(NOT IS_DIRECTORY "${entry}")
      continue()
    endif()
    get_filename_component(kind "${entry}" NAME)
    if(NOT EXISTS "${entry}/CMakeLists.txt")
      message(FATAL_ERROR "${family}/${kind} has no CMakeLists.txt calling course_kind()")
    endif()
    add_subdirectory("${entry}")
    get_property(kinds GLOBAL PROPERTY COURSE_KINDS)
    get_property(parts GLOBAL PROPERTY COURSE_KIND_PARTS)
    if(NOT "${family}/${kind}" IN_LIST kinds AND NOT "${family}/${kind}" IN_LIST parts)
      message(FATAL_ERROR "${family}/${kind}/CMakeLists.txt calls neither course_kind() nor course_kind_part()")
    endif()
  endforeach()
endfunction()

# Every folder of tests/<family>/ belongs to a kind of that family, so a kind's
# tests are never left out of its family's test program.
function(course_kind_check_test_folders family)
  get_property(kinds GLOBAL PROPERTY COURSE_KINDS_${family})
  get_property(parts GLOBAL PROPERTY COURSE_KIND_PARTS)
  file(GLOB entries LIST_DIRECTORIES true "${CMAKE_SOURCE_DIR}/tests/${family}/*")
  foreach(entry ${entries})
    get_filename_component(kind "${entry}" NAME)
    if(IS_DIRECTORY "${entry}" AND NOT "${family}/${kind}" IN_LIST kinds AND NOT "${family}/${kind}" IN_LIST parts)
      message(FATAL_ERROR "tests/${family}/${kind} is the tests of no kind: ${family}/${kind} does not call course_kind()")
    endif()
  endforeach()
endfunction()

# One entry of the list ("activities/pick_one"): sets kind, activity, play and
# listen (the listening child's play, the kind's own play where it names none) in the caller.
macro(_course_kind_entry id)
  string(REPLACE "/" ";" parts "${id}")
  list(GET parts 0 family)
  list(GET parts 1 kind)
  get_property(activity GLOBAL PROPERTY COURSE_KIND_ACTIVITY_${family}_${kind})
  get_property(play GLOBAL PROPERTY COURSE_KIND_PLAY_${family}_${kind})
  get_property(listen GLOBAL PROPERTY COURSE_KIND_LISTEN_${family}_${kind})
  if(NOT listen)
    set(listen "${play}")
  endif()
endmacro()

# Writes <output>: registerKinds(), which calls every kind's <kind>::registerKind,
# and courseKinds(), the list itself, for the checks that each page's activity
# has its kind.
function(course_kind_write_registration output)
  get_property(kinds GLOBAL PROPERTY COURSE_KINDS)
  set(includes "")
  set(calls "")
  set(entries "")
  foreach(id ${kinds})
    _course_kind_entry("${id}")
    string(APPEND includes "#include \"${id}/register.h\"\n")
    string(APPEND calls "  ${kind}::registerKind(behaviours, activities, context);\n")
    string(APPEND entries "      {\"${id}\", \"${activity}\"},\n")
  endforeach()
  file(CONFIGURE OUTPUT "${output}" @ONLY CONTENT [[
// Written by the build from the kind folders' course_kind() calls (cmake/course_kind.cmake).
#include "app/register_all.h"

@includes@
namespace app {

void registerKinds(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities,
                   platform::Context& context) {
@calls@}

const std::vector<CourseKind>& courseKinds() {
  static const std::vector<CourseKind> kinds = {
@entries@  };
  return kinds;
}

}  // namespace app
]])
endfunction()

# Writes <output>: the scripted child's play makers for each kind's activity,
# the knowing child's and the listening child's.
function(course_kind_write_plays output)
  get_property(kinds GLOBAL PROPERTY COURSE_KINDS)
  set(declarations "")
  set(entries "")
  set(listening "")
  foreach(id ${kinds})
    _course_kind_entry("${id}")
    if(activity)
      string(APPEND declarations "std::unique_ptr<Play> ${play}(const nlohmann::json& tables);\n")
      if(NOT listen STREQUAL play)
        string(APPEND declarations "std::unique_ptr<Play> ${listen}(const nlohmann::json& tables);\n")
      endif()
      string(APPEND entries "      {\"${activity}\", ${play}},\n")
      string(APPEND listening "      {\"${activity}\", ${listen}},\n")
    endif()
  endforeach()
  file(CONFIGURE OUTPUT "${output}" @ONLY CONTENT [[
// Written by the build from the kind folders' course_kind() calls (cmake/course_kind.cmake).
#include "tests/child/scripted_child.h"

namespace child {

@declarations@
std::map<std::string, PlayMaker> kindPlays() {
  return {
@entries@  };
}

std::map<std::string, PlayMaker> kindListeningPlays() {
  return {
@listening@  };
}

}  // namespace child
]])
endfunction()
