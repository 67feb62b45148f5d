# Reads programs/catalogue.txt (the one list of the programs) at configure
# time, checks it, and writes what the code reads of it:
#   generated/catalogue/program_catalogue.h  the entries as plain data (any layer)
#   generated/catalogue/program_makers.inc   KAVALUNA_PROGRAM(name, maker) a program (programs/)
#   generated/catalogue/programs.js          the names, digits and on-screen keys (the page)
# and sets PROGRAM_NAMES (and PROGRAM_STARTERS, those marked "starts"). Editing the catalogue configures again.
set(CATALOGUE_FILE ${CMAKE_SOURCE_DIR}/programs/catalogue.txt)
set(CATALOGUE_DIR ${CMAKE_BINARY_DIR}/generated/catalogue)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CATALOGUE_FILE})

# A C++ or JavaScript string literal of plain text.
function(catalogue_quoted text out_var)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out_var} "\"${text}\"" PARENT_SCOPE)
endfunction()

file(STRINGS ${CATALOGUE_FILE} catalogue_lines ENCODING UTF-8)
set(PROGRAM_NAMES "")
set(PROGRAM_STARTERS "")
set(entries "")
set(makers "")
set(js_entries "")
set(count 0)
foreach(line IN LISTS catalogue_lines)
  if(line MATCHES "^[ \t]*(#|$)")
    continue()
  endif()
  # A field may hold a ";", which is CMake's list separator: kept aside meanwhile.
  string(REPLACE ";" "<semicolon>" line "${line}")
  string(REPLACE "|" ";" fields "${line}")
  list(LENGTH fields field_count)
  if(NOT field_count EQUAL 7)
    message(FATAL_ERROR "${CATALOGUE_FILE}: seven fields a line (name | digit | folder | maker | starts | keys | about): ${line}")
  endif()
  set(values "")
  foreach(field IN LISTS fields)
    string(STRIP "${field}" field)
    list(APPEND values "${field}")
  endforeach()
  list(GET values 0 name)
  list(GET values 1 digit)
  list(GET values 2 folder)
  list(GET values 3 maker)
  list(GET values 4 starts)
  list(GET values 5 keys)
  list(GET values 6 about)
  string(REPLACE "<semicolon>" ";" about "${about}")
  string(REPLACE "<semicolon>" ";" keys "${keys}")
  if(NOT name MATCHES "^[A-Z][A-Z0-9]*$")
    message(FATAL_ERROR "${CATALOGUE_FILE}: a name is capitals and digits: '${name}'")
  endif()
  if(name IN_LIST PROGRAM_NAMES)
    message(FATAL_ERROR "${CATALOGUE_FILE}: ${name} is there twice")
  endif()
  if(digit STREQUAL "-")
    set(digit 0)
  elseif(NOT digit MATCHES "^[1-9]$")
    message(FATAL_ERROR "${CATALOGUE_FILE}: ${name}'s digit is 1 to 9 or -: '${digit}'")
  endif()
  if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/programs/${folder})
    message(FATAL_ERROR "${CATALOGUE_FILE}: ${name}'s folder programs/${folder} is missing")
  endif()
  if(NOT maker MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "${CATALOGUE_FILE}: ${name}'s maker is a function's name: '${maker}'")
  endif()
  if(starts STREQUAL "starts")
    set(starts true)
    list(APPEND PROGRAM_STARTERS ${name})
  elseif(starts STREQUAL "-")
    set(starts false)
  else()
    message(FATAL_ERROR "${CATALOGUE_FILE}: ${name}'s starts is \"starts\" or -: '${starts}'")
  endif()
  list(APPEND PROGRAM_NAMES ${name})
  math(EXPR count "${count} + 1")
  catalogue_quoted("${about}" about_text)
  catalogue_quoted("${keys}" keys_text)
  string(APPEND entries "    {\"${name}\", ${digit}, \"${folder}\", ${starts}, ${keys_text}, ${about_text}},\n")
  string(APPEND makers "KAVALUNA_PROGRAM(\"${name}\", ${maker})\n")
  string(APPEND js_entries "  {name: \"${name}\", digit: ${digit}, keys: ${keys_text}},\n")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${CATALOGUE_FILE} names no program")
endif()

file(CONFIGURE OUTPUT ${CATALOGUE_DIR}/program_catalogue.h CONTENT
"// Generated from programs/catalogue.txt: do not edit.
#pragma once

#include <array>
#include <string_view>

namespace catalogue {

struct Program {
  std::string_view name;    // in capitals
  int menuDigit;            // the menu's digit that starts it, 0 for none
  std::string_view folder;  // under programs/
  bool startsOthers;        // nearly every key of its starts another program
  std::string_view keys;    // the page's on-screen keys, rows between \"/\"
  std::string_view about;   // what it is, for --help
};

inline constexpr std::array<Program, ${count}> kPrograms = {{
${entries}}};

// The entry of `name` (in capitals), or nullptr.
constexpr const Program* programNamed(std::string_view name) {
  for (const Program& program : kPrograms)
    if (program.name == name) return &program;
  return nullptr;
}

}  // namespace catalogue
" @ONLY)
file(CONFIGURE OUTPUT ${CATALOGUE_DIR}/program_makers.inc CONTENT
"// Generated from programs/catalogue.txt: do not edit. One line a program:
// KAVALUNA_PROGRAM(name, maker), for the includer to define.
${makers}" @ONLY)
file(CONFIGURE OUTPUT ${CATALOGUE_DIR}/programs.js CONTENT
"// Generated from programs/catalogue.txt: do not edit.
var KAVALUNA_PROGRAMS = [
${js_entries}];
" @ONLY)
