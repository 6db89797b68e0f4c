# Makes the Windows Installer package (number-race.wxs) with wixl. CPack's
# External generator runs this script once it has staged the install tree in
# CPACK_TEMPORARY_DIRECTORY: the same stripped exe as in the NSIS installer
# and the ZIP.

# Fixed for the life of the game: Windows Installer takes a package with the
# same upgrade code and a higher version for a newer release of it.
set(upgrade_code 54DAFF39-B02C-497B-80A1-AF51A25CFD06)
# Each version is a product of its own, so that it replaces the one before; the
# same version always gets the same code, so a rebuilt package of it is not a
# second product beside the first.
string(UUID product_code NAMESPACE ${upgrade_code} NAME ${CPACK_PACKAGE_VERSION} TYPE SHA1 UPPER)

find_program(WIXL wixl REQUIRED)
find_program(MSIBUILD msibuild REQUIRED)
set(msi ${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.msi)
# wixl stores strings in the code page of the locale it runs in and marks
# none; WINDOWS_LANGUAGE picks Russian's, 1251, and msibuild then marks the
# database with it, which Windows needs to read the names right.
set(ENV{WINDOWS_LANGUAGE} ru)
# wixl finds files only by paths relative to the folder it runs in: there, the
# staged tree.
file(RELATIVE_PATH icon ${CPACK_TEMPORARY_DIRECTORY} ${CMAKE_CURRENT_LIST_DIR}/../number-race.ico)
execute_process(
    COMMAND ${WIXL} --arch x64 --output ${msi}
            -D Version=${CPACK_PACKAGE_VERSION}
            -D ProductCode=${product_code}
            -D UpgradeCode=${upgrade_code}
            -D Manufacturer=${CPACK_PACKAGE_VENDOR}
            -D Icon=${icon}
            ${CMAKE_CURRENT_LIST_DIR}/number-race.wxs
    WORKING_DIRECTORY ${CPACK_TEMPORARY_DIRECTORY}
    COMMAND_ERROR_IS_FATAL ANY)
file(WRITE ${CPACK_TOPLEVEL_DIRECTORY}/codepage/_ForceCodepage.idt "\r\n\r\n1251\t_ForceCodepage\r\n")
execute_process(
    COMMAND ${MSIBUILD} ${msi} -i ${CPACK_TOPLEVEL_DIRECTORY}/codepage/_ForceCodepage.idt
    COMMAND_ERROR_IS_FATAL ANY)
# LEVEL and RESULTS on the command line must be ones the game knows, or the Start menu
# entries would start a game that refuses its own arguments: the install
# stops before it changes anything, and says why. The message stays ASCII,
# since msibuild stores a query's text as it is, not in the database's code page.
execute_process(
    COMMAND ${MSIBUILD} ${msi} -q "INSERT INTO `LaunchCondition` (`Condition`, `Description`) VALUES ('Installed OR NOT LEVEL OR LEVEL = \"very-easy\" OR LEVEL = \"easy\" OR LEVEL = \"hard\"', 'LEVEL=[LEVEL] is not a level of the game: very-easy, easy or hard.')"
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(
    COMMAND ${MSIBUILD} ${msi} -q "INSERT INTO `LaunchCondition` (`Condition`, `Description`) VALUES ('Installed OR NOT RESULTS OR RESULTS = \"on\" OR RESULTS = \"off\"', 'RESULTS=[RESULTS] is not a setting of the game: on or off.')"
    COMMAND_ERROR_IS_FATAL ANY)

# CPack copies it beside the other packages.
set(CPACK_EXTERNAL_BUILT_PACKAGES ${msi})
