# Writes a C++ source whose function returns the bytes of a text file, so a
# data file is compiled into the program (the web build has no files to open).
#   cmake -DINPUT=file -DOUTPUT=source.cpp -DFUNCTION=console::name -P embed_text.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "::[^:]*$" "" namespace "${FUNCTION}")
string(REGEX REPLACE "^.*::" "" name "${FUNCTION}")
file(WRITE "${OUTPUT}.new"
  "// Generated from ${INPUT}: do not edit.\n"
  "#include <string_view>\n"
  "namespace ${namespace} {\n"
  "std::string_view ${name}() {\n"
  "  static constexpr unsigned char kBytes[] = {${bytes}0};\n"
  "  return {reinterpret_cast<const char*>(kBytes), sizeof kBytes - 1};\n"
  "}\n"
  "}  // namespace ${namespace}\n")
configure_file("${OUTPUT}.new" "${OUTPUT}" COPYONLY)
file(REMOVE "${OUTPUT}.new")
