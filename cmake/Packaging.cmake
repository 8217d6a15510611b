# Installing on Linux. `cmake --install` lays out the desktop program and the command line, the
# desktop entry and the program's icon under the prefix; `cpack` makes Debian packages of them:
# `kelvarn`, and `kelvarn-tour`, the screenshot tour, which checks an installed program end to end.
# Everything else the program reads (pictures, style sheet, server tables, word list, seed
# dictionaries, agreement text) is compiled in as Qt resources; at run time it needs only Qt's
# own Chinese texts and the CJK font from the system.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR NOT KELVARN_WITH_WIDGETS)
    return()
endif()
include(GNUInstallDirs)

# Installed binaries keep no RPATH (CMake removes the build tree's on install, as
# CMAKE_INSTALL_RPATH is empty): they load the system's libraries only. scripts/package checks
# that with readelf.
install(TARGETS kelvarn kelvarn-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT kelvarn)
install(FILES ${CMAKE_SOURCE_DIR}/assets/kelvarn.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT kelvarn)

# The icon theme's kelvarn.png at each size, drawn by kelvarn-icons into a folder of its own (the
# application module's pictures are drawn into another, which its resources are read from while
# this runs).
set(app_icon_sides 16 32 48 64 128 256)
set(app_icon_dir ${CMAKE_BINARY_DIR}/assets/app-icon)
set(app_icon_files "")
foreach(side IN LISTS app_icon_sides)
    set(file ${app_icon_dir}/app-icon-${side}.png)
    list(APPEND app_icon_files ${file})
    install(FILES ${file} RENAME kelvarn.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps COMPONENT kelvarn)
endforeach()
add_custom_command(
    OUTPUT ${app_icon_files}
    COMMAND kelvarn-icons ${app_icon_dir}
    DEPENDS kelvarn-icons
    COMMENT "Drawing the program's icon")
add_custom_target(kelvarn-app-icon ALL DEPENDS ${app_icon_files})

# The tour is a program for checking, not for users: off the PATH, in a package of its own.
set(packaged_components kelvarn)
if(TARGET kelvarn-tour)
    install(TARGETS kelvarn-tour RUNTIME DESTINATION lib/kelvarn COMPONENT tour)
    list(APPEND packaged_components tour)
endif()

set(KELVARN_PACKAGE_MAINTAINER "Kelvarn maintainers <packages@kelvarn.invalid>" CACHE STRING
    "Maintainer field of the Debian packages")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvarn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_COMPONENTS_ALL ${packaged_components})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KELVARN_PACKAGE_MAINTAINER})
# dpkg-shlibdeps turns the libraries the binaries link into Depends; debug info stays out.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_KELVARN_PACKAGE_NAME kelvarn)
set(CPACK_DEBIAN_KELVARN_PACKAGE_SECTION net)
# Loaded at run time, so no linker sees them: Qt's own Chinese texts (qtbase_zh_CN.qm) and the
# font the look falls back to. The platform plugins come with libqt6gui6, a linked library.
set(CPACK_DEBIAN_KELVARN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-noto-cjk")
set(CPACK_DEBIAN_KELVARN_DESCRIPTION
    "domain-name availability sweeps over WHOIS and RDAP / 域名批量查询
A desktop tool for domain-name investors: generate candidate names from word
dictionaries and suffixes, sweep them for availability against the registries'
WHOIS and RDAP services, then filter, export and watch the results. The
interface is in Simplified Chinese. Includes the command line kelvarn-cli.

域名投资者的桌面工具：用词库和后缀生成候选域名，通过 WHOIS 和 RDAP 批量查询注册状态，
筛选、导出并关注结果。附命令行程序 kelvarn-cli。")

set(CPACK_DEBIAN_TOUR_PACKAGE_NAME kelvarn-tour)
set(CPACK_DEBIAN_TOUR_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_TOUR_PACKAGE_DEPENDS "kelvarn (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_TOUR_DESCRIPTION
    "screenshot tour of the installed kelvarn / kelvarn 截图巡检
/usr/lib/kelvarn/kelvarn-tour DIR drives the installed program offscreen through
every screen state, against a built-in stand-in backend and WHOIS server, and
writes one PNG per state into DIR.

在屏幕外逐一走过已安装程序的每个界面状态，每个状态截一张图。")

include(CPack)
