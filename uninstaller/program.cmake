# UnInstall.exe: the uninstaller's Windows sources (*_win.cpp), its neutral library and resources.
include(${PROJECT_SOURCE_DIR}/cmake/WindowsProgram.cmake)

tavrix_windows_program(UnInstall
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/entry_win.cpp ${CMAKE_CURRENT_SOURCE_DIR}/uninstall_dialog_win.cpp
  LIBS tavrix_uninstaller tavrix_setup_win tavrix_ui tavrix_archive tavrix_platform_win32
  RESOURCES ${CMAKE_CURRENT_SOURCE_DIR}/res/UnInstall.rc
  RESOURCE_FILES ${CMAKE_CURRENT_SOURCE_DIR}/res/UnInstall.ico
                 ${CMAKE_CURRENT_SOURCE_DIR}/res/UnInstall.manifest)
tavrix_signed_program(UnInstall "NuVARO USB Driver Uninstall")

# "ZIP_RES" resources: ID=FILE pairs, e.g. "102=<skin archive>". Folders configured later (skins)
# call tavrix_add_zip_resource(UnInstall ID FILE DEPENDS target) instead.
set(TAVRIX_UNINSTALLER_ZIP_RESOURCES "${TAVRIX_UNINSTALLER_ZIP_RESOURCES}" CACHE STRING
    "Extra ZIP_RES resources of UnInstall.exe as ID=FILE pairs")
tavrix_add_zip_resources(UnInstall TAVRIX_UNINSTALLER_ZIP_RESOURCES)
