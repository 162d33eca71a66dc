# Runs the checker on the game's resources with one fixture laid over them and expects it to
# fail with the fixture's expected line.
file(REMOVE_RECURSE ${WORK})
# Only what the checker reads: the assets, stats files, templates, scenes and language tables
# (sounds and pictures stay behind).
file(GLOB_RECURSE data RELATIVE ${RESOURCES} ${RESOURCES}/*.asset ${RESOURCES}/*.prefab ${RESOURCES}/*.scene
     ${RESOURCES}/Units/* ${RESOURCES}/Localization/*.json)
foreach(f ${data})
  get_filename_component(sub ${f} DIRECTORY)
  file(COPY ${RESOURCES}/${f} DESTINATION ${WORK}/${sub})
endforeach()
file(GLOB_RECURSE overlay RELATIVE ${FIXTURE} ${FIXTURE}/*)
foreach(f ${overlay})
  if(NOT f STREQUAL "expected.txt" AND NOT f STREQUAL "remove.txt")
    # Always replaced: file(COPY) would skip a file whose time stamp equals the original's.
    get_filename_component(sub ${f} DIRECTORY)
    file(MAKE_DIRECTORY ${WORK}/${sub})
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
