# cmake -DQX_SOURCE_DIR=... -DQX_DATATREE=... -DWORK=... -P DataTreeRebuild.cmake
# Builds a tiny copy of the data rules, then checks that a rebuild runs no
# writer and that a changed source rebuilds only its output.
file(REMOVE_RECURSE ${WORK})
file(COPY ${QX_SOURCE_DIR}/tests/data/rebuild/CMakeLists.txt DESTINATION ${WORK}/project)
file(WRITE ${WORK}/project/src/fsroot/joystick.ini "{}\n")
file(WRITE ${WORK}/project/src/fsroot/common/app_info.rson "{\"version\": \"1\"}\n")
file(WRITE ${WORK}/project/src/gen/a.png.json
     "{\"kind\": \"image\", \"width\": 2, \"height\": 2, \"fill\": \"flat\", \"colour\": \"FFFFFFFF\"}\n")

function(build expected)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build RESULT_VARIABLE failed OUTPUT_VARIABLE log
                  ERROR_VARIABLE log)
  if(failed)
    message(FATAL_ERROR "the build failed:\n${log}")
  endif()
  string(REGEX MATCHALL "Data [^\r\n]+" ran "${log}")
  list(SORT ran)
  if(NOT "${ran}" STREQUAL "${expected}")
    message(FATAL_ERROR "writers run: \"${ran}\", expected \"${expected}\"")
  endif()
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/project -B ${WORK}/build -DQX_SOURCE_DIR=${QX_SOURCE_DIR}
                        -DQX_DATATREE=${QX_DATATREE} RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "the tiny project does not configure")
endif()
build("Data a.png;Data common/app_info.rson;Data joystick.ini")
build("")
# A later time than the outputs', whatever the file system's resolution.
execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1)
file(WRITE ${WORK}/project/src/fsroot/common/app_info.rson "{\"version\": \"2\"}\n")
build("Data common/app_info.rson")
file(READ ${WORK}/build/fsroot/common/app_info.rson rebuilt)
if(NOT rebuilt STREQUAL "{\"version\": \"2\"}\n")
  message(FATAL_ERROR "the changed source's output holds \"${rebuilt}\"")
endif()
build("")
