# Tavrix.exe: the installer's Windows sources (*_win.cpp), its neutral library and resources.
include(${PROJECT_SOURCE_DIR}/cmake/WindowsProgram.cmake)

file(GLOB installer_win_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_win.cpp)
tavrix_windows_program(Tavrix
  SOURCES ${installer_win_sources}
  LIBS tavrix_installer tavrix_ui tavrix_archive tavrix_platform_win32
  RESOURCES ${CMAKE_CURRENT_SOURCE_DIR}/res/Tavrix.rc
  RESOURCE_FILES ${CMAKE_CURRENT_SOURCE_DIR}/res/Tavrix.ico
                 ${CMAKE_CURRENT_SOURCE_DIR}/res/Tavrix.manifest)

# "ZIP_RES" resources: ID=FILE pairs, e.g. "109=<skin archive>;111=<driver package>". Folders
# configured later (skins, package) call tavrix_add_zip_resource(Tavrix ID FILE DEPENDS target)
# instead, since this list is read now.
set(TAVRIX_INSTALLER_ZIP_RESOURCES "${TAVRIX_INSTALLER_ZIP_RESOURCES}" CACHE STRING
    "Extra ZIP_RES resources of Tavrix.exe as ID=FILE pairs")
tavrix_add_zip_resources(Tavrix TAVRIX_INSTALLER_ZIP_RESOURCES)
