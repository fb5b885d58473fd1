# Where an installed product lives (the Debian package's layout). Read by the programs that
# need it at build time and by the install rules (cmake/VhPackage.cmake).
set(VH_PRODUCT kestravue)
set(VH_PACKAGE_NAME ${VH_PRODUCT})
set(VH_APP_ID com.varnholt.Kestravue.WebAccessConfig)
set(VH_POLKIT_ACTION com.varnholt.kestravue.iiscontrol)
set(VH_INSTALL_BIN_DIR /usr/bin)
set(VH_INSTALL_PROGRAM_DIR /usr/lib/${VH_PRODUCT})
set(VH_INSTALL_LIBEXEC_DIR /usr/libexec/${VH_PRODUCT})
set(VH_INSTALL_SHARE_DIR /usr/share/${VH_PRODUCT})
set(VH_INSTALL_HIVE_DIR /etc/${VH_PRODUCT})
set(VH_INSTALL_DATA_DIR /var/lib/${VH_PRODUCT})
