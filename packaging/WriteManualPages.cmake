# Writes the manual pages into OUT: crossctl's from its own help texts
# (`crossctl --help-man`), crossdesk's from the page in this folder; both
# compressed as Debian installs them. Run with -DCROSSCTL=... -DSOURCE=...
# -DOUT=... by the build.
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND "${CROSSCTL}" --help-man
                OUTPUT_FILE "${OUT}/crossctl.1"
                COMMAND_ERROR_IS_FATAL ANY)
file(COPY_FILE "${SOURCE}/crossdesk.1" "${OUT}/crossdesk.1")
foreach(page crossctl.1 crossdesk.1)
    # -n: no name or time stamp in the archive, so the same page gives the
    # same bytes.
    execute_process(COMMAND gzip -9nf "${OUT}/${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
