# The .deb that ./dev.sh debian installs, plays and purges, alone in dist/ of
# the build tree (cmake -P, run by the dist target). CPack makes it in deb/,
# a folder of its own, so that no package of another version or release that
# lies in the build tree is taken for it.
foreach(variable IN ITEMS cpack build)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "dist.cmake needs -D ${variable}=…")
    endif()
endforeach()

file(REMOVE_RECURSE ${build}/deb ${build}/dist)
execute_process(COMMAND ${cpack} -G DEB -B deb
    WORKING_DIRECTORY ${build}
    OUTPUT_FILE ${build}/cpack.log ERROR_FILE ${build}/cpack.log
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    file(READ ${build}/cpack.log log)
    message(FATAL_ERROR "${log}cpack -G DEB failed (${status}); its output is above and in ${build}/cpack.log")
endif()
file(GLOB debs ${build}/deb/*.deb)
file(MAKE_DIRECTORY ${build}/dist)
foreach(deb IN LISTS debs)
    get_filename_component(name ${deb} NAME)
    file(COPY_FILE ${deb} ${build}/dist/${name})
endforeach()
