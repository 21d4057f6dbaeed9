# Tavrix.exe: the installer's Windows sources (*_win.cpp), its neutral library and resources.
include(${PROJECT_SOURCE_DIR}/cmake/WindowsProgram.cmake)

# tavrix_installer_program(NAME): the installer program under the name NAME, without its
# "ZIP_RES" resources (tests build one with a skin of their own).
function(tavrix_installer_program name)
  set(dir ${PROJECT_SOURCE_DIR}/installer)
  tavrix_windows_program(${name}
    SOURCES ${dir}/entry_win.cpp ${dir}/folder_chooser_win.cpp ${dir}/install_dialog_win.cpp
    LIBS tavrix_installer tavrix_setup_win tavrix_ui tavrix_archive tavrix_platform_win32
    RESOURCES ${dir}/res/Tavrix.rc
    RESOURCE_FILES ${dir}/res/Tavrix.ico ${dir}/res/Tavrix.manifest)
endfunction()

tavrix_installer_program(Tavrix)
# Signed after every resource, the driver package among them, is linked in.
tavrix_signed_program(Tavrix "NuVARO USB Driver Setup")

# "ZIP_RES" resources: ID=FILE pairs, e.g. "109=<skin archive>;111=<driver package>". Folders
# configured later (skins, package) call tavrix_add_zip_resource(Tavrix ID FILE DEPENDS target)
# instead, since this list is read now.
set(TAVRIX_INSTALLER_ZIP_RESOURCES "${TAVRIX_INSTALLER_ZIP_RESOURCES}" CACHE STRING
    "Extra ZIP_RES resources of Tavrix.exe as ID=FILE pairs")
tavrix_add_zip_resources(Tavrix TAVRIX_INSTALLER_ZIP_RESOURCES)
