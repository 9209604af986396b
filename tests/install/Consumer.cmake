# Configures tests/consumer against the packages installed in PREFIX alone, builds it with the
# compiler and flags of the build, checks that none of the source tree is on its include path,
# and runs it to WORK/consumer.png. Then configures and runs its command-line part as a machine
# with only Qt Core's development files would: with Qt Gui hidden from find_package.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})

# Configures and builds the consumer into `folder` with the extra arguments.
function(build_consumer folder)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE}/tests/consumer -B ${folder} -G ${GENERATOR}
            -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} -DCMAKE_CXX_COMPILER=${COMPILER}
            -DCMAKE_CXX_FLAGS=${FLAGS} -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
            -DCMAKE_PREFIX_PATH=${PREFIX} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "configuring the consumer (${ARGN}) failed:\n${output}")
  endif()

  # Include folders may lie in the prefix or outside the tree, never in its sources.
  file(READ ${folder}/compile_commands.json commands)
  string(REGEX MATCHALL "(-I|-isystem )[^ \"]+" includes "${commands}")
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "^(-I|-isystem )" "" path "${include}")
    cmake_path(IS_PREFIX PREFIX "${path}" NORMALIZE inPrefix)
    cmake_path(IS_PREFIX SOURCE "${path}" NORMALIZE inTree)
    if(inTree AND NOT inPrefix)
      message(FATAL_ERROR "the consumer includes from the source tree: ${path}")
    endif()
  endforeach()

  execute_process(COMMAND ${CMAKE_COMMAND} --build ${folder} --parallel
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "building the consumer (${ARGN}) failed:\n${output}")
  endif()
endfunction()

function(run_consumer)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${ARGV0} failed (${result}):\n${output}")
  endif()
endfunction()

unset(ENV{LD_LIBRARY_PATH})
build_consumer(${WORK})
run_consumer(${WORK}/bin/consumer ${PREFIX} ${WORK}/consumer.png)
if(NOT EXISTS ${WORK}/consumer.png)
  message(FATAL_ERROR "the consumer wrote no picture")
endif()
run_consumer(${WORK}/bin/prefs-consumer)

build_consumer(${WORK}/core -DCONSUMER_CORE_ONLY=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Gui=ON)
run_consumer(${WORK}/core/bin/prefs-consumer)
