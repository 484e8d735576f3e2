# Stages the committed run-time root (SRC) into the one the game runs in (DST). DST also holds
# generated files, so it is not wiped: the files staged last time are listed in MANIFEST, and
# those no longer in SRC are removed before the copy. A file deleted from res/ thus leaves
# build/res too, and a generated file stays.
cmake_minimum_required(VERSION 3.25)

file(GLOB_RECURSE staged RELATIVE ${SRC} ${SRC}/*)
list(SORT staged)

if(EXISTS ${MANIFEST})
    file(STRINGS ${MANIFEST} previous)
    foreach(rel IN LISTS previous)
        if(rel AND NOT rel IN_LIST staged)
            file(REMOVE ${DST}/${rel})
        endif()
    endforeach()
endif()

file(MAKE_DIRECTORY ${DST})
foreach(rel IN LISTS staged)
    get_filename_component(dir ${DST}/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(COPY_FILE ${SRC}/${rel} ${DST}/${rel} ONLY_IF_DIFFERENT)
endforeach()

string(REPLACE ";" "\n" lines "${staged}")
file(WRITE ${MANIFEST} "${lines}\n")
