# Assembles the web page (cmake -P): the page's own files, the program and
# Qt's loader, the licences, a service worker that keeps exactly these files,
# and build-info.js for the page. Run by the number-race-site target.
foreach(variable IN ITEMS site page program icon version fonts_copyright qt_source)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "assemble.cmake needs -D ${variable}=…")
    endif()
endforeach()

file(REMOVE_RECURSE ${site})
file(MAKE_DIRECTORY ${site})
file(COPY ${page}/index.html ${page}/page.js ${page}/manifest.webmanifest
          ${page}/icon-192.png ${page}/icon-512.png
          ${program}/number-race.js ${program}/number-race.wasm ${program}/qtloader.js
     DESTINATION ${site})
file(COPY_FILE ${icon} ${site}/icon.svg)

# Qt's platform plugin for the browser is offered under the GPL 3.0, so the
# page as a whole is too; the game's own code stays under its Expat licence,
# which allows that.
file(READ ${page}/LICENSE.txt.in licence)
file(READ /usr/share/common-licenses/GPL-3 gpl)
file(READ ${fonts_copyright} fonts_copyright)
string(CONFIGURE "${licence}" licence @ONLY)
file(WRITE ${site}/LICENSE.txt "${licence}")

file(SIZE ${site}/number-race.wasm wasm_bytes)
set(files)
file(GLOB names RELATIVE ${site} ${site}/*)
list(SORT names)
set(hashes)
foreach(name IN LISTS names)
    file(SHA256 ${site}/${name} hash)
    string(APPEND hashes "${name} ${hash}\n")
endforeach()
string(SHA256 site_version "${hashes}")
string(SUBSTRING ${site_version} 0 16 site_version)
file(WRITE ${site}/build-info.js
    "// Written by the build: what the page needs to know of the program.\n"
    "const numberRaceBuild = { version: '${version}+${site_version}', wasmBytes: ${wasm_bytes} };\n")
list(APPEND names build-info.js)

# The service worker keeps the page's address ('./') and every file but itself.
set(NUMBER_RACE_SITE_FILES "'./'")
foreach(name IN LISTS names)
    string(APPEND NUMBER_RACE_SITE_FILES ", '${name}'")
endforeach()
set(NUMBER_RACE_SITE_VERSION ${site_version})
configure_file(${page}/sw.js.in ${site}/sw.js @ONLY)
