# What a Windows user gets, in dist/ of the build tree once the tests have
# passed (cmake -P, run by the dist target): the program alone, stripped, and
# the installer, the ZIP and the MSI for school IT that the package target
# made of it. They are this version's, whatever older packages lie beside
# them, and packed from the program as it is now built.
foreach(variable IN ITEMS exe strip package dist)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "dist.cmake needs -D ${variable}=…")
    endif()
endforeach()

foreach(suffix IN ITEMS exe zip msi)
    set(file ${package}.${suffix})
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "${file} is not there: pack the program and test the packages first "
            "(cmake --build --preset windows --target package, then ctest --preset windows)")
    elseif(${exe} IS_NEWER_THAN ${file})
        message(FATAL_ERROR "${file} was packed before ${exe} was last built: pack it again and test it "
            "(cmake --build --preset windows --target package, then ctest --preset windows)")
    endif()
endforeach()

file(REMOVE_RECURSE ${dist})
file(MAKE_DIRECTORY ${dist})
execute_process(COMMAND ${strip} -o ${dist}/number-race.exe ${exe} COMMAND_ERROR_IS_FATAL ANY)
foreach(suffix IN ITEMS exe zip msi)
    get_filename_component(name ${package}.${suffix} NAME)
    file(COPY_FILE ${package}.${suffix} ${dist}/${name})
endforeach()
