# A Debian package of the installed tree, built with `cpack -G DEB` from a build tree
# configured with CMAKE_INSTALL_PREFIX=/usr (tools/package-deb does all of it).
#
# The Debian copyright and changelog files belong to the package alone: they sit in the
# `debian` component, which a plain `cmake --install` leaves out and CPack installs on top
# of the default one.

set(pigmora_debian_dir ${CMAKE_CURRENT_LIST_DIR}/debian)
set(pigmora_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/pigmora)

# The newest changelog entry must name the version being packaged.
file(STRINGS ${pigmora_debian_dir}/changelog pigmora_changelog_head LIMIT_COUNT 1)
if(NOT pigmora_changelog_head MATCHES "^pigmora \\(${PROJECT_VERSION}\\) ")
  message(WARNING "cmake/debian/changelog does not start with an entry for "
                  "${PROJECT_VERSION}: add one before packaging")
endif()

# Debian wants the changelog compressed at the highest level and without a time stamp.
find_program(PIGMORA_GZIP gzip)
set(pigmora_changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz)
if(PIGMORA_GZIP)
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/debian)
  execute_process(COMMAND ${PIGMORA_GZIP} -9nc ${pigmora_debian_dir}/changelog
                  OUTPUT_FILE ${pigmora_changelog_gz} RESULT_VARIABLE pigmora_gzip_result)
  if(NOT pigmora_gzip_result EQUAL 0)
    message(FATAL_ERROR "gzip could not compress cmake/debian/changelog")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                         ${pigmora_debian_dir}/changelog)
  install(FILES ${pigmora_changelog_gz} DESTINATION ${pigmora_docdir} COMPONENT debian
          EXCLUDE_FROM_ALL)
endif()
install(FILES ${pigmora_debian_dir}/copyright DESTINATION ${pigmora_docdir} COMPONENT debian
        EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PACKAGE_NAME pigmora)
set(CPACK_PACKAGE_VENDOR "The Pigmora authors")
set(CPACK_PACKAGE_CONTACT "The Pigmora authors <pigmora@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small, fast colour picker for web pages")
set(CPACK_PACKAGE_DESCRIPTION
    "Pigmora composes one colour with three sliders in HSV, RGB, HSL, CMY or YCbCr,
shows it in a preview that simulates a display gamma, and copies its #RRGGBB
code to the clipboard.

A sample window shows text in one colour on a background of another and copies
the pair as an HTML BODY tag; a palette offers the sixteen basic HTML colours.
Pigmora reads and writes no files and uses no network.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripping and compressing the manual pages happen in the staged tree, the Debian way.
set(CPACK_PRE_BUILD_SCRIPTS ${pigmora_debian_dir}/prebuild.cmake)
set(CPACK_PIGMORA_STRIP ${CMAKE_STRIP})
set(CPACK_PIGMORA_GZIP ${PIGMORA_GZIP})
# The default projects' install, then the package's own Debian files.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its display plugins at run time, where dpkg-shlibdeps cannot see them; the
# windows use the IPA Gothic fonts when they are there.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-ipafont-gothic)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
