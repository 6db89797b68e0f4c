# Assembles the web page (cmake -P): the page's own files, the program, the
# licences, a service worker that keeps exactly these files,
# and build-info.js for the page, each text and the program also packed with
# brotli and gzip for a server to send as they are; and beside the site, the
# same page as one file that opens from a disk. Run by the number-race-site
# target.
#
# Every script of the page carries the hash of its bytes in its name, and only
# index.html names them: a page can then never run one build's page.js or
# program with another's, whatever a browser, a proxy or a half-copied server
# still holds. The program's two halves share one name, which build-info.js
# gives the page: it loads <name>.js and <name>.wasm.
foreach(variable IN ITEMS site single page program icon version fonts_copyright qt_source brotli gzip base64)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "assemble.cmake needs -D ${variable}=…")
    endif()
endforeach()

function(short_hash out)  # short_hash OUT FILE…: one hash of the files' bytes
    set(hashes)
    foreach(file IN LISTS ARGN)
        file(SHA256 ${file} hash)
        string(APPEND hashes "${hash}\n")
    endforeach()
    string(SHA256 hash "${hashes}")
    string(SUBSTRING ${hash} 0 12 hash)
    set(${out} ${hash} PARENT_SCOPE)
endfunction()

# page.js becomes page.<hash>.js; OUT is the new name.
function(rename_hashed name out)
    short_hash(hash ${site}/${name})
    string(REGEX REPLACE "\\.js$" ".${hash}.js" hashed ${name})
    file(RENAME ${site}/${name} ${site}/${hashed})
    set(${out} ${hashed} PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${site})
file(MAKE_DIRECTORY ${site})
file(COPY ${page}/page.js ${page}/manifest.webmanifest
          ${page}/icon-192.png ${page}/icon-512.png DESTINATION ${site})
file(COPY_FILE ${icon} ${site}/icon.svg)
short_hash(program_hash ${program}/number-race.js ${program}/number-race.wasm)
set(program_name number-race.${program_hash})
file(COPY_FILE ${program}/number-race.js ${site}/${program_name}.js)
file(COPY_FILE ${program}/number-race.wasm ${site}/${program_name}.wasm)

# Qt's platform plugin for the browser is offered under the GPL 3.0, so the
# page as a whole is too; the game's own code stays under its Expat licence,
# which allows that.
file(READ ${page}/LICENSE.txt.in licence)
file(READ /usr/share/common-licenses/GPL-3 gpl)
file(READ ${fonts_copyright} fonts_copyright)
string(CONFIGURE "${licence}" licence @ONLY)
file(WRITE ${site}/LICENSE.txt "${licence}")

# The build's version: everything the site is made from, so that any change
# of it makes a new version and a new set of kept files.
file(GLOB names RELATIVE ${site} ${site}/*)
list(SORT names)
set(made_of "${version}\n")
foreach(file IN LISTS names ITEMS ${page}/index.html ${page}/sw.js.in ${CMAKE_CURRENT_LIST_FILE})
    if(NOT IS_ABSOLUTE ${file})
        set(file ${site}/${file})
    endif()
    file(SHA256 ${file} hash)
    get_filename_component(name ${file} NAME)
    string(APPEND made_of "${name} ${hash}\n")
endforeach()
string(SHA256 site_version "${made_of}")
string(SUBSTRING ${site_version} 0 16 site_version)

file(WRITE ${site}/build-info.js
    "// Written by the build: what the page needs to know of the program.\n"
    "const numberRaceBuild = { version: '${version}+${site_version}', program: '${program_name}' };\n")

# index.html names the page's scripts by their hashed names.
file(READ ${page}/index.html index)
set(page_scripts)
foreach(name IN ITEMS build-info.js page.js)
    rename_hashed(${name} hashed)
    string(FIND "${index}" "<script src=\"${name}\">" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "index.html has no <script src=\"${name}\">")
    endif()
    string(REPLACE "<script src=\"${name}\">" "<script src=\"${hashed}\">" index "${index}")
    string(APPEND page_scripts ", '${hashed}'")
endforeach()
file(WRITE ${site}/index.html "${index}")

# The service worker keeps the page's address ('./') and every file but itself.
file(GLOB names RELATIVE ${site} ${site}/*)
list(SORT names)
set(NUMBER_RACE_SITE_FILES "'./'")
foreach(name IN LISTS names)
    string(APPEND NUMBER_RACE_SITE_FILES ", '${name}'")
endforeach()
string(SUBSTRING "${page_scripts}" 2 -1 NUMBER_RACE_PAGE_SCRIPTS)
set(NUMBER_RACE_SITE_VERSION ${site_version})
configure_file(${page}/sw.js.in ${site}/sw.js @ONLY)

# Packed copies for the server to send as they are (nginx's gzip_static and
# brotli_static, or Apache's rewrite to them): name.br and name.gz beside
# name. Browsers take brotli over https and on localhost, gzip anywhere.
file(GLOB packable RELATIVE ${site} ${site}/*.wasm ${site}/*.js ${site}/*.html ${site}/*.svg
     ${site}/*.webmanifest ${site}/*.txt)
foreach(name IN LISTS packable)
    execute_process(COMMAND ${brotli} --best --force --keep ${name}
                    COMMAND_ERROR_IS_FATAL ANY WORKING_DIRECTORY ${site})
    execute_process(COMMAND ${gzip} --best --force --keep --no-name ${name}
                    COMMAND_ERROR_IS_FATAL ANY WORKING_DIRECTORY ${site})
endforeach()

# The one-file page: index.html with its scripts inside, the program's two
# files inside as base64 (page.js starts them from there), the icon and the
# licence as data addresses, and nothing that needs a server: no manifest.
function(base64_of file out)
    execute_process(COMMAND ${base64} --wrap=0 ${file} OUTPUT_VARIABLE encoded COMMAND_ERROR_IS_FATAL ANY)
    set(${out} "${encoded}" PARENT_SCOPE)
endfunction()
function(inline_script name out)
    file(READ ${site}/${name} text)
    string(TOLOWER "${text}" lower)
    string(FIND "${lower}" "</script" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "${name} holds \"</script\", which would end it inside the page")
    endif()
    set(${out} "<script>\n${text}</script>" PARENT_SCOPE)
endfunction()
string(FIND "${index}" "<script src=\"" scripts_at)
string(SUBSTRING "${index}" 0 ${scripts_at} head)
string(SUBSTRING "${index}" ${scripts_at} -1 tail)
string(REGEX REPLACE "<link rel=\"(manifest|apple-touch-icon)\"[^>]*>\n" "" head "${head}")
base64_of(${site}/icon.svg icon64)
string(REPLACE "href=\"icon.svg\"" "href=\"data:image/svg+xml;base64,${icon64}\"" head "${head}")
base64_of(${site}/LICENSE.txt licence64)
string(REPLACE "href=\"LICENSE.txt\""
       "download=\"LICENSE.txt\" href=\"data:text/plain;charset=utf-8;base64,${licence64}\"" head "${head}")
file(WRITE ${single} "${head}")
base64_of(${site}/${program_name}.wasm program64)
file(APPEND ${single} "<script type=\"application/octet-stream\" id=\"program-wasm\">${program64}</script>\n")
base64_of(${site}/${program_name}.js program64)
file(APPEND ${single} "<script type=\"application/octet-stream\" id=\"program-js\">${program64}</script>\n")
string(REGEX MATCHALL "<script src=\"[^\"]+\"></script>" sources "${tail}")
foreach(source IN LISTS sources)
    string(REGEX REPLACE "<script src=\"([^\"]+)\"></script>" "\\1" name "${source}")
    inline_script(${name} inline)
    string(REPLACE "${source}" "${inline}" tail "${tail}")
endforeach()
file(APPEND ${single} "${tail}")
