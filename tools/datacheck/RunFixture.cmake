# Runs the checker on the game's resources with one fixture laid over them and expects it to
# fail with the fixture's expected line.
file(REMOVE_RECURSE ${WORK})
# The game's resources as links (a copy where links cannot be made): what the templates and scenes
# load is all there, pictures included.
execute_process(COMMAND cp -al ${RESOURCES} ${WORK} RESULT_VARIABLE linked)
if(NOT linked EQUAL 0)
  file(REMOVE_RECURSE ${WORK})
  file(COPY ${RESOURCES}/ DESTINATION ${WORK})
endif()
file(GLOB_RECURSE overlay RELATIVE ${FIXTURE} ${FIXTURE}/*)
foreach(f ${overlay})
  if(NOT f STREQUAL "expected.txt" AND NOT f STREQUAL "remove.txt")
    # Always replaced: file(COPY) would skip a file whose time stamp equals the original's.
    get_filename_component(sub ${f} DIRECTORY)
    file(MAKE_DIRECTORY ${WORK}/${sub})
    # The link goes first, so the game's own file is never written through it.
    file(REMOVE ${WORK}/${f})
    file(COPY_FILE ${FIXTURE}/${f} ${WORK}/${f})
  endif()
endforeach()
if(EXISTS ${FIXTURE}/remove.txt)
  file(STRINGS ${FIXTURE}/remove.txt removed)
  foreach(f ${removed})
    file(REMOVE ${WORK}/${f})
  endforeach()
endif()
file(READ ${FIXTURE}/expected.txt expected)
string(STRIP "${expected}" expected)

execute_process(COMMAND ${CHECKER} --root ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE ${WORK})
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "the checker should fail with exit code 1, got ${rc}:\n${out}${err}")
endif()
if(NOT out MATCHES "${expected}")
  message(FATAL_ERROR "the checker's report lacks \"${expected}\":\n${out}${err}")
endif()
message(STATUS "rejected as expected:\n${out}")
