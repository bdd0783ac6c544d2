# One activity or game kind: the .cpp files of its folder (activities/<kind>/ or
# games/<kind>/: its engine, its table reader, its register.h/.cpp) make one
# library, course_<family>_<kind>, which the application links. A kind
# folder's CMakeLists.txt is the one line `course_kind()`, with the extra
# libraries it needs, if any, as arguments.
function(course_kind)
  get_filename_component(kind "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  get_filename_component(parent "${CMAKE_CURRENT_SOURCE_DIR}" DIRECTORY)
  get_filename_component(family "${parent}" NAME)
  set(target "course_${family}_${kind}")
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC course_player course_platform course_runtime ${ARGN})
  set_property(GLOBAL APPEND PROPERTY COURSE_KIND_LIBRARIES ${target})
endfunction()

# Adds every kind folder below the current one that has a CMakeLists.txt.
function(course_kind_folders)
  file(GLOB entries LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/*")
  foreach(entry ${entries})
    if(IS_DIRECTORY "${entry}" AND EXISTS "${entry}/CMakeLists.txt")
      add_subdirectory("${entry}")
    endif()
  endforeach()
endfunction()
