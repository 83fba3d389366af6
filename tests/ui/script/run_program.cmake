# Runs the program headless on the simulated receiver with a script and checks its exit status
# and, when given, what it says on the error stream.
#   cmake -DPROGRAM=... -DSCENE=... -DSCRIPT=... -DEXIT=n [-DERROR=regex] -P run_program.cmake
execute_process(
    COMMAND ${PROGRAM} --headless --demo --scene ${SCENE} --script ${SCRIPT}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
if(NOT status STREQUAL EXIT)
    message(FATAL_ERROR "exit status ${status}, expected ${EXIT}\nout:\n${out}\nerr:\n${err}")
endif()
if(DEFINED ERROR AND NOT err MATCHES "${ERROR}")
    message(FATAL_ERROR "the error stream does not say \"${ERROR}\":\n${err}")
endif()
