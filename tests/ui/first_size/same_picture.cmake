# Runs the program headless on the simulated receiver with a script that saves a picture of the
# window, and fails unless the picture has the size and every pixel of the expected one.
#   cmake -DPROGRAM=... -DSCENE=... -DSCRIPT=... -DPICTURE=NAME.png -DEXPECTED=... -DWORK=dir
#         -P same_picture.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
    COMMAND ${PROGRAM} --headless --demo --scene ${SCENE} --script ${SCRIPT}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "exit status ${status}\nout:\n${out}\nerr:\n${err}")
endif()
# ImageMagick's compare: the number of differing pixels; a different size is an error.
execute_process(
    COMMAND compare -metric AE ${EXPECTED} ${WORK}/${PICTURE} ${WORK}/difference.png
    RESULT_VARIABLE differs
    ERROR_VARIABLE count)
if(NOT differs EQUAL 0)
    message(FATAL_ERROR "the picture differs from ${EXPECTED} in ${count} pixels "
                        "(see ${WORK}/difference.png)")
endif()
