# cmake -DOUTPUT_CPP=<file.cpp> -DOUTPUT_H=<file.h> -DHEADER_NAME=<file.h> -DNAMESPACE=<ns> -DFILES=<a|b|...> -P EmbedFiles.cmake
#
# Writes every file as a byte array <name>_<ext> with its size <name>_<ext>Size
# (the array carries one extra 0, so texts can be read as C strings).
string(REPLACE "|" ";" files "${FILES}")
set(header "#pragma once\n\nnamespace ${NAMESPACE}\n{\n")
set(source "#include \"${HEADER_NAME}\"\n\nnamespace ${NAMESPACE}\n{\n")
foreach(file IN LISTS files)
    get_filename_component(name "${file}" NAME)
    string(MAKE_C_IDENTIFIER "${name}" symbol)
    file(READ "${file}" hex HEX)
    string(LENGTH "${hex}" hexLength)
    math(EXPR size "${hexLength} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND header "extern const char* const ${symbol};\nconst int ${symbol}Size = ${size};\n")
    string(APPEND source "static const unsigned char ${symbol}Data[] = { ${bytes} 0x00 };\n"
                         "const char* const ${symbol} = reinterpret_cast<const char*> (${symbol}Data);\n")
endforeach()
string(APPEND header "} // namespace ${NAMESPACE}\n")
string(APPEND source "} // namespace ${NAMESPACE}\n")
file(WRITE "${OUTPUT_H}" "${header}")
file(WRITE "${OUTPUT_CPP}" "${source}")
