# The sample programs (a duty-night notice, the opening hours with the clock
# and temperature, a holiday greeting) are built by crossctl from their JSON
# descriptions in src/programs/samples into the build's share folder, in
# French and English and for every display family, and installed from
# there: "samples/<language>/<Data1|Data2>/<family>/<name>.db", the layout of
# the data folder's program folders, so OPEN offers the ones of the program
# and family being opened.
set(SAMPLE_PROGRAM_SOURCE_DIR "${CMAKE_SOURCE_DIR}/src/programs/samples")
set(SAMPLE_PROGRAM_WORK_DIR "${CMAKE_BINARY_DIR}/sample-programs")
set(SAMPLE_PROGRAM_DIR "${CROSSDESK_BUILD_SHARE_DIR}/samples")
set(SAMPLE_PROGRAM_STAMP "${CROSSDESK_BUILD_SHARE_DIR}/sample-programs.stamp")
# description | program folder | file name in French | in English
set(SAMPLE_PROGRAMS
    "duty-night|Data2|garde-de-nuit|duty-night"
    "opening-hours|Data1|horaires|opening-hours"
    "holiday-greeting|Data1|joyeuses-fetes|holiday-greeting")
set(SAMPLE_PROGRAM_FAMILIES FP GB HD BC)

set(sample_commands)
set(sample_descriptions)
foreach(sample IN LISTS SAMPLE_PROGRAMS)
    string(REPLACE "|" ";" fields "${sample}")
    list(GET fields 0 description)
    list(GET fields 1 kind_folder)
    set(kind_option)
    if(kind_folder STREQUAL "Data2")
        set(kind_option --duty)
    endif()
    foreach(language fr en)
        if(language STREQUAL "fr")
            list(GET fields 2 file_name)
        else()
            list(GET fields 3 file_name)
        endif()
        set(json "${SAMPLE_PROGRAM_SOURCE_DIR}/${description}.${language}.json")
        list(APPEND sample_descriptions ${json})
        foreach(family IN LISTS SAMPLE_PROGRAM_FAMILIES)
            set(folder "${SAMPLE_PROGRAM_DIR}/${language}/${kind_folder}/${family}")
            list(APPEND sample_commands
                 COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
                 COMMAND ${CMAKE_COMMAND} -E env CROSSDESK_SHARE=${CROSSDESK_SOURCE_SHARE_DIR}
                         QT_QPA_PLATFORM=offscreen $<TARGET_FILE:crossctl>
                         --data-dir ${SAMPLE_PROGRAM_WORK_DIR} program build ${json}
                         ${folder}/${file_name}.db --family ${family} ${kind_option})
        endforeach()
    endforeach()
endforeach()

file(GLOB SAMPLE_PROGRAM_BUILD_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/src/programs/*.cpp ${CMAKE_SOURCE_DIR}/src/programs/*.h
     ${CMAKE_SOURCE_DIR}/src/render/*.cpp ${CMAKE_SOURCE_DIR}/src/render/*.h)
add_custom_command(
    OUTPUT ${SAMPLE_PROGRAM_STAMP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${SAMPLE_PROGRAM_WORK_DIR} ${SAMPLE_PROGRAM_DIR}
    # A data folder of its own with the source tree's default settings.
    ${sample_commands}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${SAMPLE_PROGRAM_WORK_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${SAMPLE_PROGRAM_STAMP}
    DEPENDS ${sample_descriptions} ${SAMPLE_PROGRAM_BUILD_SOURCES}
            ${CROSSDESK_SOURCE_SHARE_DIR}/tiaoping.ini
    COMMENT "Building the sample programs into ${SAMPLE_PROGRAM_DIR}"
    VERBATIM)
add_custom_target(sample_programs ALL DEPENDS ${SAMPLE_PROGRAM_STAMP})
add_dependencies(sample_programs crossctl)
