# SPDX-License-Identifier: GPL-3.0-or-later
# Manual pages, shell completion and the Debian package.
#
# The manual pages and the completion are made from the programs' --help at build time
# (HelpPages.cmake), so they say what the programs just built say. "cpack -G DEB" in the
# build folder packs the install rules into kestrin_<version>_<arch>.deb.

set(KESTRIN_HELP_OUT ${CMAKE_BINARY_DIR}/help-pages)
set(KESTRIN_MAN_PAGES
  ${KESTRIN_HELP_OUT}/man/man1/kestrin.1 ${KESTRIN_HELP_OUT}/man/man1/kestrin-cli.1
  ${KESTRIN_HELP_OUT}/man/ja/man1/kestrin.1 ${KESTRIN_HELP_OUT}/man/ja/man1/kestrin-cli.1)
set(KESTRIN_HELP_OUTPUTS ${KESTRIN_HELP_OUT}/bash-completion/kestrin-cli)
foreach(page ${KESTRIN_MAN_PAGES})
  list(APPEND KESTRIN_HELP_OUTPUTS ${page} ${page}.gz)
endforeach()
file(GLOB KESTRIN_HELP_TEMPLATES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/man/*.in ${CMAKE_CURRENT_LIST_DIR}/*.bash.in)
add_custom_command(OUTPUT ${KESTRIN_HELP_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -DGUI=$<TARGET_FILE:kestrin> -DCLI=$<TARGET_FILE:kestrin-cli>
    -DTEMPLATES=${CMAKE_CURRENT_LIST_DIR} -DOUT=${KESTRIN_HELP_OUT} -DVERSION=${PROJECT_VERSION}
    -P ${CMAKE_CURRENT_LIST_DIR}/HelpPages.cmake
  DEPENDS kestrin kestrin-cli ${CMAKE_CURRENT_LIST_DIR}/HelpPages.cmake ${KESTRIN_HELP_TEMPLATES}
  COMMENT "Making the manual pages and the bash completion from --help" VERBATIM)

# The package's documentation: the copyright notice and a changelog, as every package has.
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9 -n -k -f ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog VERBATIM)
add_custom_target(kestrin_help_pages ALL
  DEPENDS ${KESTRIN_HELP_OUTPUTS} ${CMAKE_BINARY_DIR}/packaging/changelog.gz)

install(FILES ${KESTRIN_HELP_OUT}/man/man1/kestrin.1.gz ${KESTRIN_HELP_OUT}/man/man1/kestrin-cli.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${KESTRIN_HELP_OUT}/man/ja/man1/kestrin.1.gz ${KESTRIN_HELP_OUT}/man/ja/man1/kestrin-cli.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)
install(FILES ${KESTRIN_HELP_OUT}/bash-completion/kestrin-cli
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestrin)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrin)
set(CPACK_PACKAGE_VENDOR "Kestrin developers")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CONTACT "Kestrin developers <kestrin@kestrin.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What dpkg-shlibdeps cannot see: the faces the program draws with, the PulseAudio client
# Qt Multimedia plays through, the CUPS client library printing uses and the toolkit's
# display plugins.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-ipafont-gothic, fonts-ipafont-mincho, libpulse0, libcups2, qt6-qpa-plugins")
# Wayland desktops: without it the program runs through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "offline manager of BBS file-library catalogues")
# The summary is the first line of the package's description, this its extended part.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Kestrin manages and searches, offline, the file-library catalogues of
Japanese dial-up BBS nets (NIFTY-Serve, PC-VAN, YuiNET, Tokyo BBS, People
and nets the user defines). It reads the communication logs a terminal
program captured and merges the listed files into each library's catalogue
(.DAT, Shift-JIS), where the files to download are marked. The package holds
the desktop program kestrin and its batch front end kestrin-cli.
.
パソコン通信のファイルライブラリの目録をオフラインで管理し検索します。
通信ソフトが記録したログを読み、一覧の項目を各ライブラリの目録（.DAT、
シフトJIS）にまとめ、ダウンロードする項目にマークを付けます。デスクトップ
版 kestrin と一括処理用の kestrin-cli を含みます。")
# Checked when cpack runs, where the package is made.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackChecks.cmake)
include(CPack)
