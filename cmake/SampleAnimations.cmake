# The sample animations (folders "video" and "video2G") are generated once
# per build by crossctl into the build's share folder, and installed from
# there: a new data folder finds them like every other shared asset, so the
# first start does not draw them. They are drawn again when the drawing code
# or the settings they follow (the default colour and language lists) change.
set(SAMPLE_WORK_DIR "${CMAKE_BINARY_DIR}/sample-animations")
set(SAMPLE_STAMP "${CROSSDESK_BUILD_SHARE_DIR}/sample-animations.stamp")
file(GLOB SAMPLE_DRAWING_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/src/render/*.cpp ${CMAKE_SOURCE_DIR}/src/render/*.h
     ${CMAKE_SOURCE_DIR}/src/settings/*.cpp ${CMAKE_SOURCE_DIR}/src/settings/*.h)
add_custom_command(
    OUTPUT ${SAMPLE_STAMP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${SAMPLE_WORK_DIR} ${CROSSDESK_BUILD_SHARE_DIR}/video
            ${CROSSDESK_BUILD_SHARE_DIR}/video2G
    # A data folder of its own with the source tree's default settings, so
    # neither an installed share folder nor the build's own is read.
    COMMAND ${CMAKE_COMMAND} -E env CROSSDESK_SHARE=${CROSSDESK_SOURCE_SHARE_DIR}
            QT_QPA_PLATFORM=offscreen $<TARGET_FILE:crossctl> --data-dir ${SAMPLE_WORK_DIR}
            animations generate
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${SAMPLE_WORK_DIR}/video
            ${CROSSDESK_BUILD_SHARE_DIR}/video
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${SAMPLE_WORK_DIR}/video2G
            ${CROSSDESK_BUILD_SHARE_DIR}/video2G
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${SAMPLE_WORK_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${SAMPLE_STAMP}
    DEPENDS ${SAMPLE_DRAWING_SOURCES} ${CROSSDESK_SOURCE_SHARE_DIR}/tiaoping.ini
    COMMENT "Drawing the sample animations into ${CROSSDESK_BUILD_SHARE_DIR}"
    VERBATIM)
add_custom_target(sample_animations ALL DEPENDS ${SAMPLE_STAMP})
# Only the order: relinking crossctl alone does not draw them again.
add_dependencies(sample_animations crossctl)
