# Precompiled headers: the Qt and standard headers most files include, parsed
# once per target instead of once per file. Only headers from outside the
# tree, so editing the project's own headers rebuilds no more than before.
option(CROSSDESK_PCH "Precompile the common Qt and standard headers" ON)

set(CROSSDESK_CORE_PCH
    <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QImage> <QList> <QLoggingCategory>
    <QObject> <QString> <QStringList> <algorithm> <array> <cstdint> <functional> <memory>
    <optional> <string_view> <vector>)
set(CROSSDESK_UI_PCH
    ${CROSSDESK_CORE_PCH} <QApplication> <QDialog> <QGridLayout> <QGroupBox> <QHBoxLayout>
    <QLabel> <QLineEdit> <QMessageBox> <QPushButton> <QVBoxLayout> <QWidget>)
set(CROSSDESK_TEST_PCH ${CROSSDESK_UI_PCH} <QTest> <gtest/gtest.h>)

# crossdesk_precompile(TARGET HEADERS...): the target's own precompiled header.
function(crossdesk_precompile target)
    if(CROSSDESK_PCH)
        target_precompile_headers(${target} PRIVATE ${ARGN})
    endif()
endfunction()

# crossdesk_reuse_precompiled(TARGET FROM): the precompiled header of FROM,
# whose compile options TARGET shares exactly.
function(crossdesk_reuse_precompiled target from)
    if(CROSSDESK_PCH)
        target_precompile_headers(${target} REUSE_FROM ${from})
    endif()
endfunction()
