# Stages a small root twice: a file deleted from the committed root leaves the staged one, a
# changed file is copied again, and a file the tools generated into the staged root stays.
cmake_minimum_required(VERSION 3.25)

set(work ${CMAKE_CURRENT_BINARY_DIR}/stage_res_test)
file(REMOVE_RECURSE ${work})
set(src ${work}/res)
set(dst ${work}/staged)
set(manifest ${work}/staged.txt)
file(WRITE ${src}/keep.txt "keep")
file(WRITE ${src}/deep/gone.txt "gone")
file(WRITE ${src}/deep/changed.txt "old")

function(stage)
    execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${src} -DDST=${dst} -DMANIFEST=${manifest}
                            -P ${STAGE_SCRIPT} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "staging failed: ${rc}")
    endif()
endfunction()

stage()
file(WRITE ${dst}/generated.png "made by a tool")
file(REMOVE ${src}/deep/gone.txt)
file(WRITE ${src}/deep/changed.txt "new")
stage()

if(EXISTS ${dst}/deep/gone.txt)
    message(FATAL_ERROR "a file deleted from the committed root is still staged")
endif()
if(NOT EXISTS ${dst}/keep.txt OR NOT EXISTS ${dst}/generated.png)
    message(FATAL_ERROR "a kept or generated file went missing")
endif()
file(READ ${dst}/deep/changed.txt changed)
if(NOT changed STREQUAL "new")
    message(FATAL_ERROR "a changed file was not staged again: ${changed}")
endif()
file(REMOVE_RECURSE ${work})
