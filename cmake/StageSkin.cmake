# cmake -DLAYOUTS=<folder> -DSTAGE=<folder> -DSKIN_ART=<program>
#       -DCONTACT_SHEET=<file.png> -P StageSkin.cmake
# The skin as packed: the layouts (the .xml files of the skin folder) at the
# top level, the pictures skin-art draws under res/. Made afresh each time, so
# nothing removed from the sources lingers in the archive.
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
file(GLOB layouts ${LAYOUTS}/*.xml)
if(layouts)
  file(COPY ${layouts} DESTINATION ${STAGE})
endif()
execute_process(COMMAND ${SKIN_ART} ${STAGE} ${CONTACT_SHEET} COMMAND_ERROR_IS_FATAL ANY)
