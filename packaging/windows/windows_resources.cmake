# Windows resources of an executable: version information, and for the
# window program the icon (made from the SVG at build time) and the manifest.

set(MARLOWEN_WINDOWS_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

function(marlowen_windows_resources target description window)
    set(MARLOWEN_RC_FILE_NAME "${target}.exe")
    set(MARLOWEN_RC_DESCRIPTION "${description}")
    set(MARLOWEN_RC_ICON "")
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    if(window)
        find_program(RSVG_CONVERT_EXECUTABLE rsvg-convert REQUIRED)
        find_program(IMAGEMAGICK_CONVERT_EXECUTABLE convert REQUIRED)
        set(svg ${CMAKE_SOURCE_DIR}/packaging/icons/marlowen.svg)
        set(ico ${CMAKE_CURRENT_BINARY_DIR}/marlowen.ico)
        set(pngs)
        set(render_commands)
        foreach(size 16 24 32 48 64 256)
            set(png ${CMAKE_CURRENT_BINARY_DIR}/icon/marlowen-${size}.png)
            list(APPEND pngs ${png})
            list(APPEND render_commands COMMAND ${RSVG_CONVERT_EXECUTABLE} -w ${size} -h ${size}
                 -o ${png} ${svg})
        endforeach()
        add_custom_command(
            OUTPUT ${ico}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icon
            ${render_commands}
            COMMAND ${IMAGEMAGICK_CONVERT_EXECUTABLE} ${pngs} ${ico}
            DEPENDS ${svg}
            COMMENT "Making the Windows icon from marlowen.svg"
            VERBATIM)
        set(MARLOWEN_RC_ICON ${ico})
        set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ico})
        set(MARLOWEN_RC_WINDOW 1)
    else()
        set(MARLOWEN_RC_WINDOW 0)
    endif()
    configure_file(${MARLOWEN_WINDOWS_PACKAGING_DIR}/marlowen.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    if(window)
        add_custom_target(${target}_icon DEPENDS ${ico})
        add_dependencies(${target} ${target}_icon)
    endif()
endfunction()
