# Warnings are set per target so that every target the project builds gets the same set and a
# target taken from elsewhere gets none. CI turns them into errors (VELKIN_WERROR); a local build
# keeps them as warnings so that a newer compiler does not stop it.
option(VELKIN_WERROR "Treat compiler warnings as errors" OFF)

set(VELKIN_WARNINGS
    -Wall
    -Wextra
    -Wshadow
    -Wnon-virtual-dtor
    -Woverloaded-virtual
    -Wold-style-cast)

function(velkin_warnings target)
    target_compile_options(${target} PRIVATE
        $<$<COMPILE_LANGUAGE:CXX>:${VELKIN_WARNINGS}>
        $<$<BOOL:${VELKIN_WERROR}>:-Werror>)
endfunction()
