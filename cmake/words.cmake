# The front ends' word table (data/words.txt): compiled into frontend_common
# as text (WORDS_CPP, read by common::WordTable), and written at configure
# time as a script for the page (WORDS_JS: KAVALUNA_WORDS, a key's texts by
# language code). Editing the table configures again.
set(WORDS_FILE ${CMAKE_SOURCE_DIR}/data/words.txt)
set(WORDS_CPP ${CMAKE_BINARY_DIR}/generated/word_table.cpp)
set(WORDS_JS ${CMAKE_BINARY_DIR}/generated/words.js)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${WORDS_FILE})
add_custom_command(
  OUTPUT ${WORDS_CPP}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${WORDS_FILE} -DOUTPUT=${WORDS_CPP}
          -DFUNCTION=common::wordTableText -P ${CMAKE_SOURCE_DIR}/cmake/embed_text.cmake
  DEPENDS ${WORDS_FILE} ${CMAKE_SOURCE_DIR}/cmake/embed_text.cmake
  COMMENT "Compiling in the front ends' words")

file(STRINGS ${WORDS_FILE} word_lines ENCODING UTF-8)
set(word_languages "")
set(js_rows "")
foreach(line IN LISTS word_lines)
  if(line MATCHES "^[ \t]*(#|$)")
    continue()
  endif()
  string(REPLACE ";" "<semicolon>" line "${line}")
  string(REPLACE "\\" "\\\\" line "${line}")
  string(REPLACE "\"" "\\\"" line "${line}")
  string(REPLACE "|" ";" fields "${line}")
  set(values "")
  foreach(field IN LISTS fields)
    string(STRIP "${field}" field)
    string(REPLACE "<semicolon>" ";" field "${field}")
    list(APPEND values "${field}")
  endforeach()
  list(POP_FRONT values key)
  if(NOT word_languages)
    # The header line; the C++ reader and tests/words_test.cpp judge the rest.
    set(word_languages ${values})
    continue()
  endif()
  set(texts "")
  set(index 0)
  foreach(language IN LISTS word_languages)
    list(LENGTH values count)
    if(index LESS count)
      list(GET values ${index} text)
      string(APPEND texts "${language}: \"${text}\", ")
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  string(APPEND js_rows "  \"${key}\": {${texts}},\n")
endforeach()
list(JOIN word_languages "\", \"" language_list)
file(CONFIGURE OUTPUT ${WORDS_JS} CONTENT
"// Generated from data/words.txt: do not edit.
var KAVALUNA_LANGUAGES = [\"${language_list}\"];
var KAVALUNA_WORDS = {
${js_rows}};
" @ONLY)
