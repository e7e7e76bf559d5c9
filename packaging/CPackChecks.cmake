# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack before it packs. The dependencies of the Debian package are found by
# dpkg-shlibdeps, which is part of dpkg-dev.
if(CPACK_GENERATOR STREQUAL "DEB")
  # Looked up on PATH alone, as the shell would find it.
  find_program(KESTRIN_DPKG_SHLIBDEPS dpkg-shlibdeps NO_CACHE NO_CMAKE_SYSTEM_PATH)
  if(NOT KESTRIN_DPKG_SHLIBDEPS)
    message(FATAL_ERROR "The Debian package needs dpkg-shlibdeps to find its dependencies, "
      "and this machine has none: install the dpkg-dev package "
      "(\"apt-get install dpkg-dev\", or run scripts/setup) and run cpack again.")
  endif()
endif()
