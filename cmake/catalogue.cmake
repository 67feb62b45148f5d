# Reads programs/catalogue.txt (the one list of the programs) at configure
# time, checks it, and writes what the code reads of it:
#   generated/catalogue/program_catalogue.h  the entries as plain data (any layer)
#   generated/catalogue/program_makers.inc   KAVALUNA_PROGRAM(name, maker) a program (programs/)
#   generated/catalogue/programs.js          the names, digits, on-screen keys and words (the page)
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
set(text_languages "")
set(js_demos "")
set(count 0)
foreach(line IN LISTS catalogue_lines)
  if(line MATCHES "^[ \t]*(#|$)")
    continue()
  endif()
  # A field may hold a ";", which is CMake's list separator: kept aside meanwhile.
  string(REPLACE ";" "<semicolon>" line "${line}")
  string(REPLACE "|" ";" fields "${line}")
  list(LENGTH fields field_count)
  set(values "")
  foreach(field IN LISTS fields)
    string(STRIP "${field}" field)
    list(APPEND values "${field}")
  endforeach()
  # The programs' words: the line heading their languages, then a text a line.
  list(GET values 0 first)
  if(first STREQUAL "text")
    list(SUBLIST values 1 -1 text_languages)
    continue()
  endif()
  if(text_languages)
    list(LENGTH text_languages language_count)
    math(EXPR wanted "${language_count} + 1")
    if(NOT field_count EQUAL wanted)
      message(FATAL_ERROR "${CATALOGUE_FILE}: a program's text in each language (${text_languages}): ${line}")
    endif()
    if(NOT first MATCHES "^([A-Z][A-Z0-9]*)\\.(what|button|demo:([a-z0-9_-]+))$")
      message(FATAL_ERROR "${CATALOGUE_FILE}: a program's text is NAME.what, NAME.button or NAME.demo:FILE: '${first}'")
    endif()
    set(text_program ${CMAKE_MATCH_1})
    set(text_kind ${CMAKE_MATCH_2})
    set(text_file ${CMAKE_MATCH_3})
    if(NOT text_program IN_LIST PROGRAM_NAMES)
      message(FATAL_ERROR "${CATALOGUE_FILE}: a text of ${text_program}, which the catalogue lacks")
    endif()
    set(texts "")
    set(index 1)
    foreach(language IN LISTS text_languages)
      list(GET values ${index} text)
      string(REPLACE "<semicolon>" ";" text "${text}")
      catalogue_quoted("${text}" text)
      string(APPEND texts "${language}: ${text}, ")
      math(EXPR index "${index} + 1")
    endforeach()
    if(text_file)
      string(APPEND js_demos "  {program: \"${text_program}\", file: \"${text_file}\", words: {${texts}}},\n")
    else()
      string(APPEND program_words_${text_program} "${text_kind}: {${texts}}, ")
    endif()
    continue()
  endif()
  if(NOT field_count EQUAL 9)
    message(FATAL_ERROR "${CATALOGUE_FILE}: nine fields a line (name | digit | folder | maker | starts | keys | about | caps | soak): ${line}")
  endif()
  list(GET values 0 name)
  list(GET values 1 digit)
  list(GET values 2 folder)
  list(GET values 3 maker)
  list(GET values 4 starts)
  list(GET values 5 keys)
  list(GET values 6 about)
  list(GET values 7 caps)
  list(GET values 8 soak)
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
  if(caps STREQUAL "caps")
    set(caps true)
  elseif(caps STREQUAL "-")
    set(caps false)
  else()
    message(FATAL_ERROR "${CATALOGUE_FILE}: ${name}'s caps is \"caps\" or -: '${caps}'")
  endif()
  list(APPEND PROGRAM_NAMES ${name})
  math(EXPR count "${count} + 1")
  catalogue_quoted("${about}" about_text)
  catalogue_quoted("${keys}" keys_text)
  catalogue_quoted("${soak}" soak_text)
  set(js_digit_${name} ${digit})
  set(js_keys_${name} "${keys_text}")
  set(js_caps_${name} ${caps})
  string(APPEND entries
         "    {\"${name}\", ${digit}, \"${folder}\", ${starts}, ${keys_text}, ${about_text}, ${caps}, ${soak_text}},\n")
  string(APPEND makers "KAVALUNA_PROGRAM(\"${name}\", ${maker})\n")
endforeach()
foreach(name IN LISTS PROGRAM_NAMES)
  string(APPEND js_entries "  {name: \"${name}\", digit: ${js_digit_${name}}, keys: ${js_keys_${name}}, caps: ${js_caps_${name}}, words: {${program_words_${name}}}},\n")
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
  bool wantsCaps;           // it wants Caps Lock on
  std::string_view soak;    // how the soak types at it (tools/soak/typist.h)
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
// words: its texts on the page by kind (what, button), each by language.
var KAVALUNA_PROGRAMS = [
${js_entries}];
// The demonstrations, in the order offered: the program, its file in demos/
// (demo-FILE.<language>.session beside the page) and its name in the list.
var KAVALUNA_DEMOS = [
${js_demos}];
" @ONLY)
