# Writes the bytes of INPUT as a C++ array into OUTPUT (see StringTableJson.h).
file(READ ${INPUT} text)
string(JSON entries ERROR_VARIABLE problem LENGTH "${text}")
if(problem)
  message(FATAL_ERROR "${INPUT} is not a valid string table: ${problem}")
endif()
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}; do not edit.\n"
  "#include \"ui/texts/StringTableJson.h\"\n\n"
  "extern const unsigned char g_stringTableJson[] = {\n${bytes}0x00};\n"
  "extern const std::size_t g_stringTableJsonSize = ${size};\n")
