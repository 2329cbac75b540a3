# Run by CPack on the staged files before it packs them: removes the compiler's .comment and
# the plain .note section from the app, as Debian's dh_strip does.
file(GLOB_RECURSE WG_STAGED_APP ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/wordgarden)
if(NOT WG_STAGED_APP)
  message(FATAL_ERROR "no staged app under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(app ${WG_STAGED_APP})
  execute_process(COMMAND ${CPACK_WG_STRIP} --remove-section=.comment --remove-section=.note ${app}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
