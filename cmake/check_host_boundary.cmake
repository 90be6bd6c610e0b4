# Checks that the add-on, the framework and the GDL extension reach the stand-in host only through
# the platform's interfaces: run with cmake -P.
#
#   -DROOT=<source root>           include lines naming "dir/file.h" are looked up from here
#   -DPLATFORM=<dir>               the platform's include root (host/platform), the one allowed part
#   -DHOST=<dir>                   the stand-in host; every other file in it is off limits
#   -DINTERNAL=<dir>               the stand-in's internal include root, looked up for clear messages
#   -DDIRS=<dir,dir...>            the folders whose sources and headers are checked (relative to ROOT)
#   -DSTAMP=<file>                 written when the check passes (optional)
#
# An include is resolved as the compiler would (beside the including file for quoted names, then
# the source root and the platform root) and, failing that, in the internal root. Whatever it
# resolves to inside HOST but outside PLATFORM is reported, and so is any use of the stand-in's own
# namespace `vqhost::` outside the platform headers. Any report fails the check.
foreach(var ROOT PLATFORM HOST INTERNAL DIRS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_host_boundary: ${var} is not set")
  endif()
endforeach()

string(REPLACE "," ";" DIRS "${DIRS}")
get_filename_component(root "${ROOT}" REALPATH)
get_filename_component(platform "${PLATFORM}" REALPATH)
get_filename_component(host "${HOST}" REALPATH)
get_filename_component(internal "${INTERNAL}" REALPATH)

function(inside path dir out)
  string(LENGTH "${dir}/" n)
  string(SUBSTRING "${path}" 0 ${n} head)
  if(head STREQUAL "${dir}/")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

set(reports "")
foreach(d IN LISTS DIRS)
  if(IS_ABSOLUTE "${d}")
    set(dir "${d}")
  else()
    set(dir "${root}/${d}")
  endif()
  inside("${dir}/x" "${platform}" checking_platform)
  file(GLOB_RECURSE files LIST_DIRECTORIES false "${dir}/*.h" "${dir}/*.hpp" "${dir}/*.cpp" "${dir}/*.cc"
       "${dir}/*.inc")
  list(SORT files)
  foreach(f IN LISTS files)
    get_filename_component(here "${f}" DIRECTORY)
    file(RELATIVE_PATH shown "${root}" "${f}")
    file(STRINGS "${f}" lines REGEX "#[ \t]*include|vqhost::")
    foreach(line IN LISTS lines)
      # What follows // is a comment.
      string(REGEX REPLACE "//.*$" "" code "${line}")
      if(code MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
        set(kind "${CMAKE_MATCH_1}")
        set(name "${CMAKE_MATCH_2}")
        set(candidates "")
        if(kind STREQUAL "\"")
          list(APPEND candidates "${here}/${name}")
        endif()
        list(APPEND candidates "${root}/${name}" "${platform}/${name}" "${internal}/${name}")
        foreach(c IN LISTS candidates)
          if(EXISTS "${c}" AND NOT IS_DIRECTORY "${c}")
            get_filename_component(resolved "${c}" REALPATH)
            inside("${resolved}" "${host}" in_host)
            inside("${resolved}" "${platform}" in_platform)
            if(in_host AND NOT in_platform)
              file(RELATIVE_PATH target "${root}" "${resolved}")
              list(APPEND reports
                   "${shown}: includes \"${name}\" (${target}), which is not a platform interface")
            endif()
            break()
          endif()
        endforeach()
      elseif(NOT checking_platform AND code MATCHES "vqhost::")
        list(APPEND reports "${shown}: uses the stand-in host's own namespace vqhost::")
      endif()
    endforeach()
  endforeach()
endforeach()

if(reports)
  list(JOIN reports "\n  " text)
  message(FATAL_ERROR "The add-on, the framework and the GDL extension may use only the platform's "
                      "interfaces of the stand-in host (${PLATFORM}):\n  ${text}")
endif()
if(DEFINED STAMP)
  file(WRITE "${STAMP}" "")
endif()
