# Brings the course data files of the native build BUILD_DIR up to date (its target
# course_data), configuring it first with the release preset when it is the release preset's
# folder and has not been configured yet. Run by the web build: cmake -DSOURCE_DIR=... -DBUILD_DIR=...
# -P native_course_data.cmake
if(NOT EXISTS "${BUILD_DIR}/CMakeCache.txt")
  if(NOT BUILD_DIR STREQUAL "${SOURCE_DIR}/build/release")
    message(FATAL_ERROR "${BUILD_DIR} is not configured: configure it as a native build of the course first")
  endif()
  message(STATUS "Configuring the native build ${BUILD_DIR} for the course data (cmake --preset release)")
  execute_process(COMMAND ${CMAKE_COMMAND} --preset release WORKING_DIRECTORY ${SOURCE_DIR}
                  RESULT_VARIABLE configured)
  if(NOT configured EQUAL 0)
    message(FATAL_ERROR "The native build ${BUILD_DIR} could not be configured")
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target course_data RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "The course data files could not be made in ${BUILD_DIR}")
endif()
