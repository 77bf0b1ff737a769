# Writes OUTPUT: one array per assets/*.jpg and a table of (name, bytes),
# sorted by name. Used as a script: cmake -DOUTPUT=… -DASSET_DIR=… -P this.
# The double-size pictures (name@2x.jpg) come after all the others, so that
# reading the pictures every start needs touches none of their pages.
# With -DHEADERS_ONLY=ON (the browser build, whose page loads the pictures
# itself) each array holds the picture's header only, up to the frame
# header that gives its size.
file(GLOB files ${ASSET_DIR}/*.jpg)

# The hex digits of a JPEG file up to the end of its frame header (SOFn).
function(jpeg_header hex out)
  string(LENGTH "${hex}" total)
  set(at 4)  # past the start-of-image marker
  while(at LESS total)
    string(SUBSTRING "${hex}" ${at} 4 marker)
    math(EXPR lengthAt "${at} + 4")
    string(SUBSTRING "${hex}" ${lengthAt} 4 lengthHex)
    math(EXPR length "0x${lengthHex}")
    math(EXPR next "${at} + 4 + 2 * ${length}")
    if(marker MATCHES "^ffc[0-35-79abd-f]$")
      string(SUBSTRING "${hex}" 0 ${next} header)
      set(${out} "${header}" PARENT_SCOPE)
      return()
    endif()
    set(at ${next})
  endwhile()
  message(FATAL_ERROR "no frame header in a picture of assets/")
endfunction()

list(SORT files)
set(body "// Generated from assets/*.jpg; do not edit.\n#include \"app/EmbeddedAssets.h\"\n\nnamespace app {\nnamespace {\n")
set(table "")
foreach(pass normal double)
  set(index 0)
  foreach(f IN LISTS files)
    get_filename_component(name ${f} NAME_WE)
    if(name MATCHES "@2x$")
      set(kind double)
    else()
      set(kind normal)
    endif()
    if(kind STREQUAL pass)
      file(READ ${f} hex HEX)
      if(HEADERS_ONLY)
        jpeg_header("${hex}" hex)
      endif()
      string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
      string(APPEND body "const unsigned char asset${index}[] = {${bytes}};\n")
    endif()
    if(pass STREQUAL double)
      string(APPEND table "    {\"${name}\", {asset${index}, sizeof asset${index}}},\n")
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
endforeach()
string(APPEND body "}  // namespace\n\nstd::span<const EmbeddedAsset> embeddedAssets() {\n  static const EmbeddedAsset assets[] = {\n${table}    {nullptr, {}}};\n  return {assets, sizeof assets / sizeof assets[0] - 1};\n}\n\n}  // namespace app\n")
file(WRITE ${OUTPUT}.tmp "${body}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
