# Runs the compiler on compile_checks/msgbox_question.cpp for each case and checks what it gives: the
# question with its default builds (so that the snippet itself is sound), the others fail, and the one
# without a default fails on the deleted style, not on something else.
# Arguments: -DCOMPILER=... -DSOURCE_DIR=<src> -DINCLUDES=<dir|dir|...> -DSNIPPET=<file>
string(REPLACE "|" ";" include_list "${INCLUDES}")
set(flags -std=c++20 -fPIC -fsyntax-only "-I${SOURCE_DIR}")
foreach(dir IN LISTS include_list)
  list(APPEND flags "-I${dir}")
endforeach()

function(compile case result output)
  execute_process(COMMAND "${COMPILER}" ${flags} -D${case} "${SNIPPET}"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} "${code}" PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

compile(QUESTION_WITH_DEFAULT code out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "A question with its default button does not build:\n${out}")
endif()

compile(QUESTION_WITHOUT_DEFAULT code out)
if(code EQUAL 0)
  message(FATAL_ERROR "A question without its default button builds.")
endif()
if(NOT out MATCHES "MsgBoxButtons")
  message(FATAL_ERROR "A question without its default button fails for another reason:\n${out}")
endif()

foreach(case QUESTION_AS_NUMBER QUESTION_DEFAULT_ALONE)
  compile(${case} code out)
  if(code EQUAL 0)
    message(FATAL_ERROR "${case} builds.")
  endif()
endforeach()
message(STATUS "A question builds only with the button it opens on.")
