# What a school's server gets, in dist/ of the build tree once the tests have
# passed (cmake -P, run by the dist target): the page's files with their
# packed copies, the one-file page for a disk, the game's source that the GPL
# asks for beside them, and all of it again in one ZIP.
#
# That source is what git archive packs: the commit. So the commit must be
# what was built: a checkout of git, its tracked files as committed.
foreach(variable IN ITEMS source git site single program build version)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "dist.cmake needs -D ${variable}=…")
    endif()
endforeach()

set(top "")
if(git)
    execute_process(COMMAND ${git} rev-parse --show-toplevel
        WORKING_DIRECTORY ${source} OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
file(REAL_PATH ${source} source)
if(NOT top STREQUAL source)
    message(FATAL_ERROR "${source} is not a git checkout (or git is missing), so no source archive "
        "can go beside the web build as its licence promises; build it from a clone.")
endif()
execute_process(COMMAND ${git} status --porcelain --untracked-files=no
    WORKING_DIRECTORY ${source} OUTPUT_VARIABLE changed COMMAND_ERROR_IS_FATAL ANY)
if(NOT changed STREQUAL "")
    message(FATAL_ERROR "These files differ from the last commit, so the source archive beside the "
        "web build would not match the program. Commit or stash them first, then build and test again:\n${changed}")
endif()
if(NOT EXISTS ${single} OR ${program} IS_NEWER_THAN ${single})
    message(FATAL_ERROR "${site} was assembled before ${program} was last built: "
        "build and test it first (cmake --build --preset web, then ctest --preset web)")
endif()

set(name number-race-${version})
set(dist ${build}/dist)
file(REMOVE_RECURSE ${dist})
file(MAKE_DIRECTORY ${dist})
file(COPY ${site}/ DESTINATION ${dist})
file(COPY_FILE ${single} ${dist}/number-race.html)
execute_process(COMMAND ${git} archive --format=tar.gz --prefix=${name}/ -o ${dist}/${name}-source.tar.gz HEAD
    WORKING_DIRECTORY ${source} COMMAND_ERROR_IS_FATAL ANY)
# The ZIP unpacks into a folder of its own.
file(REMOVE_RECURSE ${build}/${name}-web)
file(COPY ${dist}/ DESTINATION ${build}/${name}-web)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${dist}/${name}-web.zip --format=zip ${name}-web
    WORKING_DIRECTORY ${build} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${build}/${name}-web)
