# Builds the pictures under assets/ into the program: each JPEG file becomes a
# byte array in a generated source, so the program reads no files at run time.
file(GLOB DRIMO_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/*.jpg)
set(DRIMO_EMBEDDED_ASSETS ${CMAKE_CURRENT_BINARY_DIR}/generated/EmbeddedAssets.cpp)
add_custom_command(
  OUTPUT ${DRIMO_EMBEDDED_ASSETS}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${DRIMO_EMBEDDED_ASSETS}
          -DASSET_DIR=${CMAKE_CURRENT_SOURCE_DIR}/assets
          -DHEADERS_ONLY=${DRIMO_EMBED_HEADERS_ONLY}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/WriteEmbeddedAssets.cmake
  DEPENDS ${DRIMO_ASSET_FILES} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/WriteEmbeddedAssets.cmake
  COMMENT "Embedding pictures"
  VERBATIM)
