# Debian's hardening flags, as dpkg-buildflags gives them with every hardening feature on:
# _FORTIFY_SOURCE, the stack protector, format-string checks, read-only relocations bound at
# start (relro, bindnow). The Debian package is made from this build, so its binary carries them.
# The optimisation and debug levels stay those of the build type; file paths are left as they are
# (the package's binary is stripped). Sanitizer and fuzzing builds switch them off: the fortified
# C library calls would hide accesses from the sanitizers.
option(OMBRIX_HARDENING "Build with Debian's hardening flags (dpkg-buildflags, hardening=+all)" ON)
if(OMBRIX_FUZZ)
  set(OMBRIX_HARDENING OFF)
endif()
if(OMBRIX_HARDENING)
  find_program(OMBRIX_DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT OMBRIX_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "dpkg-buildflags not found (package dpkg-dev): run scripts/deps.sh, or configure with -DOMBRIX_HARDENING=OFF")
  endif()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${OMBRIX_DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE _flags OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE _status)
    if(NOT _status EQUAL 0)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
    endif()
    separate_arguments(_flags UNIX_COMMAND "${_flags}")
    list(FILTER _flags EXCLUDE REGEX "^-g[0-9]*$|^-O[0-9sgz]?$|^-f(file|debug|macro)-prefix-map=")
    # _FORTIFY_SOURCE needs optimisation: a Debug build leaves it out.
    if(CMAKE_BUILD_TYPE STREQUAL "Debug")
      list(FILTER _flags EXCLUDE REGEX "^-D_FORTIFY_SOURCE")
    endif()
    set(OMBRIX_HARDENING_${kind} ${_flags})
  endforeach()
  add_compile_options(${OMBRIX_HARDENING_CPPFLAGS} ${OMBRIX_HARDENING_CXXFLAGS})
  add_link_options(${OMBRIX_HARDENING_LDFLAGS})
  message(STATUS "Hardening flags: ${OMBRIX_HARDENING_CPPFLAGS} ${OMBRIX_HARDENING_CXXFLAGS} ${OMBRIX_HARDENING_LDFLAGS}")
endif()
