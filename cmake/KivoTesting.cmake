# SPDX-License-Identifier: GPL-3.0-or-later
# kivo_add_session_test(<target> [X11] [ACTIVITIES] [NO_ACTIVATION] [ARGS ...])
# Registers an already built test executable with ctest so that it runs in a
# session of its own (tests/session-run.sh): a temporary home, a private
# session bus, and on request an X server (Xvfb), the activity manager, or a
# bus that starts no services on demand.
function(kivo_add_session_test target)
    cmake_parse_arguments(ARG "X11;ACTIVITIES;NO_ACTIVATION" "" "ARGS" ${ARGN})
    set(options)
    if(ARG_X11)
        list(APPEND options --x11)
    endif()
    if(ARG_ACTIVITIES)
        list(APPEND options --activities)
    endif()
    if(ARG_NO_ACTIVATION)
        list(APPEND options --no-activation)
    endif()
    add_test(NAME ${target}
        COMMAND ${PROJECT_SOURCE_DIR}/tests/session-run.sh ${options} -- $<TARGET_FILE:${target}> ${ARG_ARGS})
endfunction()

# kivo_add_test(<source> [X11] [ACTIVITIES] [NO_ACTIVATION] [LINK_LIBRARIES ...])
# Builds a QtTest from one source file, linked with the backend and its search
# models, and runs it
# in a session of its own.
function(kivo_add_test source)
    cmake_parse_arguments(ARG "X11;ACTIVITIES;NO_ACTIVATION" "" "LINK_LIBRARIES" ${ARGN})
    get_filename_component(target ${source} NAME_WE)
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE KivoStartMenuBackend KivoStartMenuSearch Qt5::Test ${ARG_LINK_LIBRARIES})
    # Loaded at run time by the program fallbacks.
    add_dependencies(${target} KivoProgramFallbacks)
    set(flags)
    if(ARG_X11)
        list(APPEND flags X11)
    endif()
    if(ARG_ACTIVITIES)
        list(APPEND flags ACTIVITIES)
    endif()
    if(ARG_NO_ACTIVATION)
        list(APPEND flags NO_ACTIVATION)
    endif()
    kivo_add_session_test(${target} ${flags})
endfunction()
