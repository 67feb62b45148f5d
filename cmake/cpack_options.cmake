# Read by cpack when it packs: the package's dependencies, worked out by
# dpkg-shlibdeps from the libraries the one executable needs.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_DEBIAN_PACKAGE_DEPENDS)
  set(work "${CPACK_KAVALUNA_EXECUTABLE}.shlibdeps")
  file(MAKE_DIRECTORY "${work}/debian")
  file(WRITE "${work}/debian/control" "Source: kavaluna\n\nPackage: kavaluna\nArchitecture: any\n")
  execute_process(
    COMMAND dpkg-shlibdeps -O "${CPACK_KAVALUNA_EXECUTABLE}"
    WORKING_DIRECTORY "${work}"
    OUTPUT_VARIABLE shlibdeps ERROR_VARIABLE shlibdeps_errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT shlibdeps MATCHES "shlibs:Depends=([^\n]*)")
    message(FATAL_ERROR "dpkg-shlibdeps could not work out the dependencies: ${shlibdeps_errors}")
  endif()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
  file(REMOVE_RECURSE "${work}")
endif()
