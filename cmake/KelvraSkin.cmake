# Packing skin folders into 7z archives, and turning files into linked bytes.

find_program(KELVRA_7ZZ 7zz REQUIRED)

# kelvra_pack_skin(<archive> <folder> [BLOCK_PER_FILE] [DEPENDS <file>...]):
# the folder's contents (not the folder itself) as one solid LZMA2 block (or a
# block per file) with a 1 MiB dictionary and an LZMA-compressed header. Times
# and attributes are left out and one thread compresses, so the same files
# always give the same bytes.
function(kelvra_pack_skin archive folder)
  cmake_parse_arguments(PACK "BLOCK_PER_FILE" "" "DEPENDS" ${ARGN})
  set(solid -ms=on)
  if(PACK_BLOCK_PER_FILE)
    set(solid -ms=off)
  endif()
  get_filename_component(archive_dir ${archive} DIRECTORY)
  add_custom_command(OUTPUT ${archive}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${archive_dir}
    # "a" adds to an existing archive, so start from none.
    COMMAND ${CMAKE_COMMAND} -E rm -f ${archive}
    # Names are read as UTF-8 whatever the calling environment says.
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 ${KELVRA_7ZZ} a -bd -bso0 -bsp0 -t7z -m0=lzma2 -md=1m ${solid} -mhc=on -mmt=1
            -mtm=off -mtc=off -mta=off -mtr=off ${archive} .
    WORKING_DIRECTORY ${folder}
    DEPENDS ${PACK_DEPENDS}
    COMMENT "Packing ${archive}" VERBATIM)
endfunction()

kelvra_host_tool(blob-source ${CMAKE_SOURCE_DIR}/tools/blob-source/blob_source.cpp)
# A custom command's output is only built for targets of its own directory;
# this target owns the tool for the whole tree.
add_custom_target(kelvra_blob_source_tool DEPENDS ${blob-source_EXECUTABLE})

# kelvra_blob_source(<input> <output.cpp> <namespace>)
function(kelvra_blob_source input output namespace)
  add_custom_command(OUTPUT ${output}
    COMMAND ${blob-source_EXECUTABLE} ${input} ${output} ${namespace}
    DEPENDS ${blob-source_EXECUTABLE} ${input} VERBATIM)
endfunction()

# The skin's pictures are drawn at build time by tools/skin-art, which writes
# the product name with the toolkit's own text engine (FreeType and fontconfig
# of the build machine, also in the cross build).
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=PKG_CONFIG_LIBDIR --unset=PKG_CONFIG_PATH --unset=PKG_CONFIG_SYSROOT_DIR
          pkg-config --cflags freetype2 fontconfig
  OUTPUT_VARIABLE skin_art_font_flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(skin_art_font_flags UNIX_COMMAND "${skin_art_font_flags}")
file(GLOB skin_art_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/skin-art/*.cpp)
file(GLOB skin_art_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/skin-art/*.h)
kelvra_host_tool(skin-art ${skin_art_sources} ${CMAKE_SOURCE_DIR}/tools/common/png_encode.cpp
                 ${CMAKE_SOURCE_DIR}/src/ui/render/text_engine.cpp
                 ${CMAKE_SOURCE_DIR}/src/ui/render/text_engine_posix.cpp
                 ${CMAKE_SOURCE_DIR}/src/ui/render/surface.cpp
                 ${CMAKE_SOURCE_DIR}/src/utils/text_convert_posix.cpp
                 FLAGS -I${CMAKE_SOURCE_DIR}/src ${skin_art_font_flags} LIBS z freetype fontconfig
                 DEPENDS ${skin_art_headers} ${CMAKE_SOURCE_DIR}/tools/common/png_encode.h
                         ${CMAKE_SOURCE_DIR}/src/ui/render/text_engine.h
                         ${CMAKE_SOURCE_DIR}/src/ui/render/surface.h)

# The installer's skin, staged in the build tree: the layouts of skin/ at the
# top level and the drawn pictures under res/. The contact sheet shows every
# picture for review.
set(KELVRA_SKIN_STAGE ${CMAKE_BINARY_DIR}/generated/skin)
set(KELVRA_SKIN_CONTACT_SHEET ${CMAKE_BINARY_DIR}/generated/skin-contact-sheet.png)
file(GLOB KELVRA_SKIN_LAYOUTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/skin/*.xml)
add_custom_command(OUTPUT ${KELVRA_SKIN_STAGE}.stamp ${KELVRA_SKIN_CONTACT_SHEET}
  COMMAND ${CMAKE_COMMAND} -DLAYOUTS=${CMAKE_SOURCE_DIR}/skin -DSTAGE=${KELVRA_SKIN_STAGE}
          -DSKIN_ART=${skin-art_EXECUTABLE} -DCONTACT_SHEET=${KELVRA_SKIN_CONTACT_SHEET}
          -P ${CMAKE_SOURCE_DIR}/cmake/StageSkin.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${KELVRA_SKIN_STAGE}.stamp
  DEPENDS ${skin-art_EXECUTABLE} ${KELVRA_SKIN_LAYOUTS} ${CMAKE_SOURCE_DIR}/cmake/StageSkin.cmake
  COMMENT "Drawing the skin's pictures" VERBATIM)

set(KELVRA_SKIN_ARCHIVE ${CMAKE_BINARY_DIR}/generated/skin.7z)
kelvra_pack_skin(${KELVRA_SKIN_ARCHIVE} ${KELVRA_SKIN_STAGE} DEPENDS ${KELVRA_SKIN_STAGE}.stamp)
add_custom_target(kelvra_skin_archive DEPENDS ${KELVRA_SKIN_ARCHIVE})
