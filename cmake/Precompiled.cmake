# Precompiled headers: nearly every file of the project parses some 100,000 lines of the standard library's
# and Qt's headers before its own first line; each target parses them once instead.
# takumo_precompile(target CORE|WIDGETS [TESTS])
#   CORE     the standard and Qt Core headers (the targets that do not see Qt Widgets)
#   WIDGETS  those and Qt Gui's and Qt Widgets'
#   TESTS    GoogleTest's and GoogleMock's too
option(TAKUMO_PCH "Precompile the common standard and Qt headers of each target" ON)

set(TAKUMO_PCH_CORE
  <algorithm> <functional> <map> <memory> <optional> <stdexcept> <string> <utility> <vector>
  <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap> <QObject> <QString>
  <QStringList> <QVariant>)
set(TAKUMO_PCH_WIDGETS <QApplication> <QKeyEvent> <QTimer> <QWidget>)
set(TAKUMO_PCH_TESTS <gtest/gtest.h> <gmock/gmock.h>)

function(takumo_precompile target kind)
  if(NOT TAKUMO_PCH)
    return()
  endif()
  set(headers ${TAKUMO_PCH_CORE})
  if(kind STREQUAL "WIDGETS")
    list(APPEND headers ${TAKUMO_PCH_WIDGETS})
  endif()
  if("TESTS" IN_LIST ARGN)
    list(APPEND headers ${TAKUMO_PCH_TESTS})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
