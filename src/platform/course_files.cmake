# The names of the course's files for the build, read from their one home, course_files.h:
#   ZEFT_LAUNCHER_PROGRAM, ZEFT_PART1_PROGRAM, ZEFT_PART2_PROGRAM   the programs (their targets)
#   ZEFT_PART1_DATA_FILES, ZEFT_PART2_DATA_FILES   frames, texts, hints and practice, in that order
#   ZEFT_LEARNER_FILE                              the learner file
# A header the patterns below no longer match stops the configuration, rather than leaving the build
# with names of its own.
set(course_files_header ${CMAKE_CURRENT_LIST_DIR}/course_files.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${course_files_header})
file(READ ${course_files_header} course_files_text)

function(zeft_course_file_name variable constant)
  if(NOT course_files_text MATCHES "constexpr const char\\* ${constant} = \"([^\"]+)\";")
    message(FATAL_ERROR "${course_files_header}: no name ${constant} = \"...\"; found")
  endif()
  set(${variable} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

zeft_course_file_name(ZEFT_LAUNCHER_PROGRAM launcher_program)
zeft_course_file_name(ZEFT_PART1_PROGRAM part1_program)
zeft_course_file_name(ZEFT_PART2_PROGRAM part2_program)
zeft_course_file_name(ZEFT_LEARNER_FILE learner_file_name)

if(NOT course_files_text MATCHES "DataSetFiles data_set_files\\[2\\] = {([^;]*)};")
  message(FATAL_ERROR "${course_files_header}: no data_set_files[2] = {...}; found")
endif()
string(REGEX MATCHALL "\"[^\"]+\"" data_files "${CMAKE_MATCH_1}")
string(REPLACE "\"" "" data_files "${data_files}")
list(LENGTH data_files data_file_count)
if(NOT data_file_count EQUAL 8)
  message(FATAL_ERROR "${course_files_header}: data_set_files names ${data_file_count} files, not 4 for each data set")
endif()
list(SUBLIST data_files 0 4 ZEFT_PART1_DATA_FILES)
list(SUBLIST data_files 4 4 ZEFT_PART2_DATA_FILES)
unset(data_files)
unset(data_file_count)
