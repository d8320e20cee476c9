# Run as a script: joins the resource text files INPUTS (a ;-list) into one C++ source OUTPUT that
# defines SYMBOL_data and SYMBOL_size, exported so the host finds them in the loaded module.
set(text "")
foreach(input IN LISTS INPUTS)
  file(READ ${input} part)
  string(APPEND text "# from ${input}\n${part}\n")
endforeach()
string(LENGTH "${text}" size)
file(WRITE ${OUTPUT}.tmp "${text}")
file(READ ${OUTPUT}.tmp hex HEX)
file(REMOVE ${OUTPUT}.tmp)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
file(WRITE ${OUTPUT} "// Made by the build from the resource text files; do not edit.\n#include <cstddef>\n"
  "extern \"C\" __attribute__((visibility(\"default\"))) const unsigned char ${SYMBOL}_data[] = {${bytes}0x00};\n"
  "extern \"C\" __attribute__((visibility(\"default\"))) const std::size_t ${SYMBOL}_size = ${size};\n")
