# Install rules and the Debian package (CPack DEB) for the system locations of
# cmake/VhInstallLayout.cmake. Built by ./scripts/package with Debian's hardening flags.
include(GNUInstallDirs)

set(pkg ${VH_ROOT}/packaging)
set(gen ${PROJECT_BINARY_DIR}/packaging)
set(doc_dir /usr/share/doc/${VH_PACKAGE_NAME})
# The changelog's date is the release's, not the build's.
execute_process(COMMAND date -u -R -d "${VH_RELEASE_DATE}"
  OUTPUT_VARIABLE VH_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

foreach(file HKLM.reg HKCR.reg iiscontrol.policy webaccess-config.desktop
             webaccess-config.metainfo.xml changelog)
  configure_file(${pkg}/${file}.in ${gen}/${file} @ONLY)
endforeach()
foreach(script postinst postrm)
  configure_file(${pkg}/${script}.in ${gen}/control/${script} @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                     WORLD_READ WORLD_EXECUTE)
endforeach()

# Manual pages and the changelog compressed as Debian wants them (no name, no time stamp).
set(compressed)
foreach(page VhWeb20Cfg.1 kvcfg.1 VhIisControl.exe.8)
  configure_file(${pkg}/man/${page} ${gen}/man/${page} @ONLY)
  list(APPEND compressed ${gen}/man/${page})
endforeach()
list(APPEND compressed ${gen}/changelog)
set(gz_files)
foreach(file IN LISTS compressed)
  add_custom_command(OUTPUT ${file}.gz
    COMMAND gzip -9nkf ${file}
    DEPENDS ${file}
    VERBATIM)
  list(APPEND gz_files ${file}.gz)
endforeach()
add_custom_target(vh_package_files ALL DEPENDS ${gz_files})

# Programs on PATH; kvcfg finds the component in the program folder.
set_target_properties(kvcfg PROPERTIES INSTALL_RPATH "\$ORIGIN/../lib/${VH_PRODUCT}")
install(TARGETS VhWeb20Cfg kvcfg RUNTIME DESTINATION ${VH_INSTALL_BIN_DIR})
# The program folder as the registry names it: the component, Program/, Help/.
install(TARGETS VhKvCfg LIBRARY DESTINATION ${VH_INSTALL_PROGRAM_DIR})
install(TARGETS vhkvsecure LIBRARY DESTINATION ${VH_INSTALL_PROGRAM_DIR}/Program)
install(TARGETS VhIisLaunch RUNTIME DESTINATION ${VH_INSTALL_PROGRAM_DIR}/Program)
install(FILES ${VH_ROOT}/resources/help/manual.htm DESTINATION ${VH_INSTALL_PROGRAM_DIR}/Help)
# The control program itself, run as root only through its launcher.
install(TARGETS VhIisControl RUNTIME DESTINATION ${VH_INSTALL_LIBEXEC_DIR})
install(FILES ${gen}/iiscontrol.policy
  DESTINATION /usr/share/polkit-1/actions RENAME ${VH_POLKIT_ACTION}.policy)
# The machine hives, kept by dpkg as configuration files.
install(FILES ${gen}/HKLM.reg ${gen}/HKCR.reg DESTINATION ${VH_INSTALL_HIVE_DIR})
install(FILES ${pkg}/index.html DESTINATION ${VH_INSTALL_SHARE_DIR})
# Desktop integration.
install(FILES ${gen}/webaccess-config.desktop
  DESTINATION /usr/share/applications RENAME ${VH_APP_ID}.desktop)
install(FILES ${gen}/webaccess-config.metainfo.xml
  DESTINATION /usr/share/metainfo RENAME ${VH_APP_ID}.metainfo.xml)
install(FILES ${pkg}/webaccess-config.svg
  DESTINATION /usr/share/icons/hicolor/scalable/apps RENAME ${VH_APP_ID}.svg)
# Documentation.
install(FILES ${gen}/man/VhWeb20Cfg.1.gz ${gen}/man/kvcfg.1.gz DESTINATION /usr/share/man/man1)
install(FILES ${gen}/man/VhIisControl.exe.8.gz DESTINATION /usr/share/man/man8)
install(FILES ${gen}/changelog.gz ${pkg}/copyright DESTINATION ${doc_dir})
install(FILES ${VH_ROOT}/README.md DESTINATION ${doc_dir})

file(WRITE ${gen}/control/conffiles
  "${VH_INSTALL_HIVE_DIR}/HKLM.reg\n${VH_INSTALL_HIVE_DIR}/HKCR.reg\n")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${VH_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kestravue maintainers <kestravue@varnholt.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Web Access configuration tool of the Kestravue monitoring product")
set(CPACK_PACKAGE_DESCRIPTION
  "The Web Access configuration tool of the Kestravue monitoring product:\n"
  "switch Web Access on or off, set how often the engine refreshes the web\n"
  "data, host the web root on the machine's nginx and manage the Web Views.\n"
  "With it come the configuration database component, the security library,\n"
  "the web server control program (run as root through polkit) and kvcfg,\n"
  "the command-line tool over the configuration store.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_FILE_NAME "${VH_PACKAGE_NAME}_${PROJECT_VERSION}_amd64")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION admin)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.varnholt.com/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${VH_INSTALL_PROGRAM_DIR})
set(CPACK_DEBIAN_PACKAGE_DEPENDS "adduser, xdg-utils, pkexec | sudo")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "nginx, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  "${gen}/control/conffiles;${gen}/control/postinst;${gen}/control/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
if(NOT VH_PACKAGE_OUTPUT_DIR)
  set(VH_PACKAGE_OUTPUT_DIR ${PROJECT_BINARY_DIR}/out)
endif()
set(CPACK_PACKAGE_DIRECTORY ${VH_PACKAGE_OUTPUT_DIR})
include(CPack)
