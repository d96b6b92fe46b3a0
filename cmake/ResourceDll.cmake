# Builds a Windows resource library with the real GNU tools for Windows, as the installation's
# "ImageLoad.dll" is built: every entry "NAME=file" becomes the resource NAME of the type whose
# name is the text RT_RCDATA.
#   plenvo_resource_dll(<target> <output.dll> NAME=file ...)
find_program(MINGW_WINDRES x86_64-w64-mingw32-windres REQUIRED)
find_program(MINGW_LD x86_64-w64-mingw32-ld REQUIRED)

function(plenvo_resource_dll target output)
    get_filename_component(stem "${output}" NAME_WE)
    set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}.rc")
    set(obj "${CMAKE_CURRENT_BINARY_DIR}/${target}.res.o")
    set(lines "")
    set(inputs "")
    foreach(entry IN LISTS ARGN)
        string(REPLACE "=" ";" pair "${entry}")
        list(GET pair 0 name)
        list(GET pair 1 file)
        string(APPEND lines "${name} RT_RCDATA \"${file}\"\n")
        list(APPEND inputs "${file}")
    endforeach()
    file(GENERATE OUTPUT "${rc}" CONTENT "${lines}")
    add_custom_command(
        OUTPUT "${output}"
        COMMAND ${MINGW_WINDRES} --preprocessor=cat "${rc}" -O coff -o "${obj}"
        COMMAND ${MINGW_LD} --dll -e 0 -o "${output}" "${obj}"
        DEPENDS ${inputs} "${rc}"
        COMMENT "Resource library ${output}"
        VERBATIM)
    add_custom_target(${target} DEPENDS "${output}")
endfunction()
